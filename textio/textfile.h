#pragma once
// The buffered text-file layer: in.txt is read and out.txt is written through
// 128-byte buffers (larger in WebAssembly, where no file can fail). A failing
// file operation leaves a pending I/O code that CheckResult turns into a
// failure after the statement.

#include "basis/erweitert.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

// A file of the layer: its handle, buffer and position stay inside textfile.cpp.
struct TextRecord;

// The one input and the one report record of the program, to be handed to CloseText.
TextRecord& InputRecord();
TextRecord& ReportRecord();

// The pending I/O code: 0 when none is pending.
int PendingIoCode();

// For as long as it lives, the input that OpenInput opens is the text matrix
// and the names file is the text namen, both in memory: no file is opened. A
// questionnaire gives them, and the run reads them as it reads the files.
class Eingabetexte {
public:
    Eingabetexte(std::string matrix, std::string namen);
    ~Eingabetexte();
    Eingabetexte(const Eingabetexte&) = delete;
    Eingabetexte& operator=(const Eingabetexte&) = delete;
    const std::string& matrix() const { return matrix_; }
    const std::string& namen() const { return namen_; }

private:
    std::string matrix_;
    std::string namen_;
    const Eingabetexte* vorige_;
};

// The names text of the Eingabetexte that live; none when none do.
const std::string* EingabeNamenstext();

void OpenInput(std::string_view name);
// Opens the report empty, under an exclusive lock; anything but a regular file
// is refused as a folder is ("Dateizugriff verweigert"), without waiting for
// a pipe's reader.
void OpenReport(std::string_view name);

// One run at a time in a folder: while a Laufsperre lives, the lock that
// OpenReport takes on the report outlasts CloseText and ends with the
// Laufsperre, so that the files written beside the report (and the removal of
// old ones) belong to the run that wrote it. With warten, OpenReport waits
// for another holder's lock (the window); without, it fails at once with
// EWOULDBLOCK's code (the command line).
class Laufsperre {
public:
    explicit Laufsperre(bool warten);
    ~Laufsperre();
    Laufsperre(const Laufsperre&) = delete;
    Laufsperre& operator=(const Laufsperre&) = delete;
};
bool AtEnd();
std::int32_t ReadInteger();

// The side of the square matrix that count numbers fill; 0 when count is not
// a square.
std::int64_t SquareSide(std::size_t count);

// Writing takes UTF-8 texts and stores Windows-1252 bytes; a character that
// Windows-1252 cannot hold is written as "?".
void WriteText(std::string_view text);
void WriteChar(char c);
void WriteInteger(std::int32_t value);
void WriteFixed(erweitert value, int width, int decimals);
void WriteReal(erweitert value);
void EndLine();

void CheckResult();

// Hands every whole number of the open input to use, in order, each read
// checked: the run and the check of a names file count the same numbers.
template <class Verwendung>
void ReadEachInteger(Verwendung&& use)
{
    for (;;) {
        const bool ende = AtEnd();
        CheckResult();
        if (ende)
            return;
        const std::int32_t zahl = ReadInteger();
        CheckResult();
        use(zahl);
    }
}

// Hands the report's remaining bytes to the system and closes the handle.
// Returns the operating system's code of a failure there, 0 when all went well.
int CloseText(TextRecord& record);

// What a file of this mode is, in words ("ein Ordner", "eine benannte Pipe",
// ...), for the messages that refuse it; "" for a regular file.
std::string_view Dateiart(mode_t modus);
