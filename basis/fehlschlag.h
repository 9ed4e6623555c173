#pragma once
// Failures of a run: one exception type carrying the German message.

#include <stdexcept>
#include <string>

// A failure ends the run where it is raised. The message is UTF-8, exactly as
// the message tables give it, without the point that the display adds.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& message);

// The three floating-point faults that end a run, each with its message.
[[noreturn]] void FailOverflow();
[[noreturn]] void FailDivisionByZero();
[[noreturn]] void FailInvalidOperation();

// The text of exhausted memory, wherever a run meets it.
inline constexpr const char* kZuWenigSpeicher = "Zu wenig Arbeitsspeicher";
