#pragma once
// Failures of a run: one exception type carrying the German message.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// A failure ends the run where it is raised. The message is UTF-8, exactly as
// the message tables give it, without the point that the display adds.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& message);

// Codes from here on carry an operating-system error (errno + kSystemfehler)
// that the message table has no text for; it is shown as "E/A-Fehler <errno>".
inline constexpr int kSystemfehler = 1 << 16;

// The message of a pending I/O code.
std::string IoMessage(int code);

// The text the user sees: a "." is appended when the message's last character
// lies above "." (so "Datei nicht gefunden" becomes "Datei nicht gefunden.").
std::string DisplayText(std::string_view message);

// The title of the failure display, from the executable's path: the file name
// without folder and without everything from its first ".", the letters after
// the first one in lower case.
std::string ProgramTitle(std::string_view executablePath);

// The message of any exception that ends a run: a Failure's own, "Zu wenig
// Arbeitsspeicher" for exhausted memory, and a German text of its own for
// anything else, so that no failure reaches the user unexplained or in English.
std::string MessageOf(const std::exception_ptr& error);
