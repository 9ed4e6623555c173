#pragma once
// The messages of failures: the I/O message table, the display of a message
// and the message of any exception that ends a run.

#include "basis/fehlschlag.h"

#include <exception>
#include <string>
#include <string_view>

// Codes from here on carry an operating-system error (errno + kSystemfehler)
// that the message table has no text for; it is shown as "E/A-Fehler <errno>".
inline constexpr int kSystemfehler = 1 << 16;

// The code of the message table for an errno value.
int IoCodeOf(int error);

// The message of a pending I/O code.
std::string IoMessage(int code);

// Fails with the message of the system error in errno.
[[noreturn]] void FailSystemError();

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
