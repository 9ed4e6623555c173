#include "textio/textfile.h"

#include "textio/eingaberegeln.h"
#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/umwandlung.h"
#include "textio/zahlformat.h"
#include "textio/zeichensatz.h"
#include "basis/erweitert.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

enum class FileMode { Closed, Reading, Writing };

// A failing device takes a file's bytes in these blocks. In WebAssembly the
// file is in memory and cannot fail, every block is a call out of the module,
// and every path closes the report with its last bytes: larger blocks leave
// the same bytes there.
#ifdef __wasm__
constexpr std::size_t kBlock = 65536;
#else
constexpr std::size_t kBlock = 128;
#endif

struct TextRecord {
    std::string name;
    FileMode mode = FileMode::Closed;
    int handle = -1;
    std::array<char, kBlock> buffer{};
    std::size_t position = 0;  // next byte to read or write
    std::size_t fill = 0;      // valid bytes when reading
    bool physicalEnd = false;  // reading: the operating system has no more bytes
    std::optional<std::string_view> memory;  // reading Eingabetexte: the bytes not yet in the buffer
};

namespace {

TextRecord inputRecord;
TextRecord reportRecord;
int pendingCode = 0;
const Eingabetexte* eingabetexte = nullptr;

// The span of a Laufsperre: whether one lives, whether OpenReport waits for
// another run's lock, and the second handle that keeps the report's lock.
bool laufsperreAktiv = false;
bool aufSperreWarten = false;
int gehalteneSperre = -1;

void SetPending(int error)
{
    if (pendingCode == 0)
        pendingCode = IoCodeOf(error);
}

void CloseHandle(TextRecord& record)
{
    if (record.handle >= 0)
        ::close(record.handle);
    record.handle = -1;
    record.mode = FileMode::Closed;
    record.position = 0;
    record.fill = 0;
    record.physicalEnd = false;
    record.memory.reset();
}

// Takes the advisory lock that stands for the sharing mode; without LOCK_NB
// it waits for as long as the other holder keeps it.
bool Sperren(int handle, int lock)
{
    int ergebnis;
    do {
        ergebnis = ::flock(handle, lock);
    } while (ergebnis != 0 && errno == EINTR);
    return ergebnis == 0;
}

// A report is a regular file: writing to a named pipe waits for a reader, and
// a device takes the bytes without keeping them. Its handle was opened
// without blocking, so a pipe with no reader fails at once (ENXIO).
bool KeineDatei(int handle)
{
    struct stat info {};
    return handle < 0 ? errno == ENXIO : ::fstat(handle, &info) == 0 && !S_ISREG(info.st_mode);
}

// Opens name with flags and takes the lock; the record stays closed on
// failure. nurDatei refuses anything but a regular file, as a folder is.
void Open(TextRecord& record, std::string_view name, int flags, int lock, FileMode mode, bool nurDatei)
{
    if (record.mode != FileMode::Closed)
        CloseHandle(record);
    record.name = std::string(name);
    const int handle = ::open(record.name.c_str(), flags | O_CLOEXEC, 0666);
    if (nurDatei && KeineDatei(handle)) {
        SetPending(EISDIR);
        if (handle >= 0)
            ::close(handle);
        return;
    }
    if (handle < 0) {
        SetPending(errno);
        return;
    }
    if (!Sperren(handle, lock)) {
        SetPending(errno);
        ::close(handle);
        return;
    }
    record.handle = handle;
    record.mode = mode;
    record.position = 0;
    record.fill = 0;
    record.physicalEnd = false;
}

// Makes sure a byte is in the input buffer unless the file is at its end.
bool FillInput()
{
    TextRecord& in = inputRecord;
    if (in.position < in.fill)
        return true;
    if (in.mode != FileMode::Reading || in.physicalEnd || pendingCode != 0)
        return false;
    ssize_t got;
    if (in.memory) {
        got = static_cast<ssize_t>(std::min(in.memory->size(), in.buffer.size()));
        std::memcpy(in.buffer.data(), in.memory->data(), static_cast<std::size_t>(got));
        in.memory->remove_prefix(static_cast<std::size_t>(got));
    } else {
        do {
            got = ::read(in.handle, in.buffer.data(), in.buffer.size());
        } while (got < 0 && errno == EINTR);
    }
    if (got < 0) {
        SetPending(errno);
        return false;
    }
    in.position = 0;
    in.fill = static_cast<std::size_t>(got);
    if (got == 0) {
        in.physicalEnd = true;
        return false;
    }
    return true;
}

// The next byte, or -1 at the physical end or at a Ctrl-Z, which is never consumed.
int PeekByte()
{
    if (!FillInput())
        return -1;
    return Eingabebyte(inputRecord.buffer[inputRecord.position]);
}

bool HandOver(TextRecord& out)
{
    std::size_t done = 0;
    while (done < out.position) {
        const ssize_t put = ::write(out.handle, out.buffer.data() + done, out.position - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            SetPending(errno);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    out.position = 0;
    return true;
}

bool Writable()
{
    SurfacePendingFault();
    if (pendingCode != 0)
        return false;
    if (reportRecord.mode != FileMode::Writing) {
        pendingCode = kNichtZumSchreibenGeoeffnet;
        return false;
    }
    return true;
}

void PutByte(char c)
{
    TextRecord& out = reportRecord;
    out.buffer[out.position++] = c;
    if (out.position == out.buffer.size())
        HandOver(out);
}

void PutBytes(std::string_view bytes)
{
    TextRecord& out = reportRecord;
    while (!bytes.empty() && pendingCode == 0) {
        const std::size_t stueck = std::min(bytes.size(), out.buffer.size() - out.position);
        std::memcpy(out.buffer.data() + out.position, bytes.data(), stueck);
        out.position += stueck;
        bytes.remove_prefix(stueck);
        if (out.position == out.buffer.size())
            HandOver(out);
    }
}

}  // namespace

TextRecord& InputRecord() { return inputRecord; }
TextRecord& ReportRecord() { return reportRecord; }
int PendingIoCode() { return pendingCode; }

Eingabetexte::Eingabetexte(std::string matrix, std::string namen)
    : matrix_(std::move(matrix)), namen_(std::move(namen)), vorige_(eingabetexte)
{
    eingabetexte = this;
}

Eingabetexte::~Eingabetexte() { eingabetexte = vorige_; }

const std::string* EingabeNamenstext() { return eingabetexte ? &eingabetexte->namen() : nullptr; }

void OpenInput(std::string_view name)
{
    if (eingabetexte) {
        CloseHandle(inputRecord);
        inputRecord.name = std::string(name);
        inputRecord.mode = FileMode::Reading;
        inputRecord.memory = eingabetexte->matrix();
        return;
    }
    Open(inputRecord, name, O_RDONLY, LOCK_SH | LOCK_NB, FileMode::Reading, false);
    // Linux opens a folder for reading and fails only at the first read, after
    // out.txt has been emptied; a folder is no file to read, so it fails here.
    struct stat info {};
    if (inputRecord.mode == FileMode::Reading && ::fstat(inputRecord.handle, &info) == 0 && S_ISDIR(info.st_mode)) {
        SetPending(EISDIR);
        CloseHandle(inputRecord);
    }
}

void OpenReport(std::string_view name)
{
    // The lock comes before emptying the file, so that a second instance never
    // empties a report that the first is still writing. O_NONBLOCK only keeps
    // the opening of a pipe from waiting; a regular file's writes ignore it.
    Open(reportRecord, name, O_WRONLY | O_CREAT | O_NONBLOCK, aufSperreWarten ? LOCK_EX : LOCK_EX | LOCK_NB,
         FileMode::Writing, true);
    if (reportRecord.mode != FileMode::Writing)
        return;
    if (::ftruncate(reportRecord.handle, 0) != 0) {
        SetPending(errno);
        CloseHandle(reportRecord);
        return;
    }
    if (!laufsperreAktiv)
        return;
    // A second handle of the same open file shares its lock and keeps it.
    if (gehalteneSperre >= 0)
        ::close(gehalteneSperre);
    gehalteneSperre = ::fcntl(reportRecord.handle, F_DUPFD_CLOEXEC, 0);
    if (gehalteneSperre < 0) {
        SetPending(errno);
        CloseHandle(reportRecord);
    }
}

Laufsperre::Laufsperre(bool warten)
{
    laufsperreAktiv = true;
    aufSperreWarten = warten;
}

Laufsperre::~Laufsperre()
{
    if (gehalteneSperre >= 0)
        ::close(gehalteneSperre);
    gehalteneSperre = -1;
    laufsperreAktiv = false;
    aufSperreWarten = false;
}

bool AtEnd()
{
    if (inputRecord.mode != FileMode::Reading) {
        if (pendingCode == 0)
            pendingCode = kNichtZumLesenGeoeffnet;
        return true;
    }
    return PeekByte() < 0;
}

std::int32_t ReadInteger()
{
    if (inputRecord.mode != FileMode::Reading) {
        if (pendingCode == 0)
            pendingCode = kNichtZumLesenGeoeffnet;
        return 0;
    }
    std::array<char, kTokenHoechstlaenge> token;
    const std::size_t length = NaechstesToken(PeekByte, [] { ++inputRecord.position; }, token);
    if (length == 0)
        return 0;
    const auto value = ParseInteger(std::string_view(token.data(), length));
    if (!value) {
        if (pendingCode == 0)
            pendingCode = kUngueltigeZahl;
        return 0;
    }
    return *value;
}

void WriteText(std::string_view text)
{
    if (!Writable())
        return;
    std::size_t i = 0;
    while (i < text.size() && pendingCode == 0) {
        std::size_t ascii = i;
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80)
            ++ascii;
        PutBytes(text.substr(i, ascii - i));
        i = ascii;
        if (i < text.size() && pendingCode == 0)
            PutByte(Cp1252Byte(Utf8Zeichen(text, i)));
    }
}

void WriteChar(char c)
{
    if (Writable())
        PutByte(c);
}

void WriteInteger(std::int32_t value)
{
    if (!Writable())
        return;
    char digits[12];
    std::size_t length = 0;
    // Built on the unsigned magnitude so that -2147483648 needs no special case.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        digits[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        PutByte('-');
    while (length > 0 && pendingCode == 0)
        PutByte(digits[--length]);
}

void WriteFixed(erweitert value, int width, int decimals)
{
    if (!Writable())
        return;
    std::string text;
    AppendFixed(text, value, width, decimals);
    PutBytes(text);
}

void WriteReal(erweitert value)
{
    if (!Writable())
        return;
    std::string text;
    AppendReal(text, value);
    PutBytes(text);
}

void EndLine()
{
    if (!Writable())
        return;
    PutByte('\r');
    if (pendingCode == 0)
        PutByte('\n');
}

void CheckResult()
{
    SurfacePendingFault();
    if (pendingCode == 0)
        return;
    const int code = pendingCode;
    pendingCode = 0;
    Fail(IoMessage(code));
}

int CloseText(TextRecord& record)
{
    int failure = 0;
    if (record.mode == FileMode::Writing && record.position > 0) {
        const int before = pendingCode;
        pendingCode = 0;
        if (!HandOver(record))
            failure = pendingCode;
        pendingCode = before;
    }
    CloseHandle(record);
    return failure;
}

std::int64_t SquareSide(std::size_t count)
{
    const auto anzahl = static_cast<std::int64_t>(count);
    std::int64_t p = 1;
    for (;;) {
        if (p * p == anzahl)
            return p;
        ++p;
        if (p * p > anzahl)
            return 0;
    }
}
