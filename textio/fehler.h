#pragma once
// The messages of failures: the I/O message table, the display of a message
// and the message of any exception that ends a run.

#include "basis/fehlschlag.h"

#include <exception>
#include <string>
#include <string_view>

// The codes of the message table. The file layer's own faults are among them:
// reading or writing a file that is not open that way (no text: shown as
// "E/A-Fehler 104" and "E/A-Fehler 105"), and a token of in.txt that is no
// whole number.
inline constexpr int kDateiNichtGefunden = 2;
inline constexpr int kUngueltigerDateiname = 3;
inline constexpr int kZuVieleDateien = 4;
inline constexpr int kZugriffVerweigert = 5;
inline constexpr int kNichtZumLesenGeoeffnet = 104;
inline constexpr int kNichtZumSchreibenGeoeffnet = 105;
inline constexpr int kUngueltigeZahl = 106;

// Codes from here on carry an operating-system error (errno + kSystemfehler)
// that the message table has no text for; it is shown as "E/A-Fehler <errno>".
inline constexpr int kSystemfehler = 1 << 16;

// The code of the message table for an errno value.
int IoCodeOf(int error);

// The message of a pending I/O code.
std::string IoMessage(int code);

// Fails with the message of the system error in errno.
[[noreturn]] void FailSystemError();

// The text of a failure as the front ends show it: when it is a message
// "E/A-Fehler <errno>" (with or without the "." of DisplayText, after a
// file's name too), a second line in German says what that number commonly
// means and what helps: a full disk, a file-size limit, out.txt held by
// another run. Any other text, and the numbers that the message table's own
// codes print, stay as they are.
std::string MitErklaerung(std::string_view text);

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
