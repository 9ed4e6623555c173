#include "textio/textfile.h"

#include "textio/eingaberegeln.h"
#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/umwandlung.h"
#include "textio/zahlformat.h"
#include "basis/erweitert.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Linux errno values that mean what the message table's codes mean; any other
// keeps its own number, clear of the table's codes (EIO is 5, as is the code
// of "Dateizugriff verweigert").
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
};

namespace {

TextRecord inputRecord;
TextRecord reportRecord;
int pendingCode = 0;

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
}

// Opens name with flags and takes the advisory lock that stands for the
// sharing mode; the record stays closed on failure.
void Open(TextRecord& record, std::string_view name, int flags, int lock, FileMode mode)
{
    if (record.mode != FileMode::Closed)
        CloseHandle(record);
    record.name = std::string(name);
    const int handle = ::open(record.name.c_str(), flags | O_CLOEXEC, 0666);
    if (handle < 0) {
        SetPending(errno);
        return;
    }
    if (::flock(handle, lock | LOCK_NB) != 0) {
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
    do {
        got = ::read(in.handle, in.buffer.data(), in.buffer.size());
    } while (got < 0 && errno == EINTR);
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
        pendingCode = 105;  // file not open for output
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

// Windows-1252 bytes 0x80 to 0x9F hold these characters; 0 marks the unused ones.
constexpr char32_t kHighCp1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char Cp1252Of(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (int i = 0; i < 32; ++i)
        if (kHighCp1252[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes one UTF-8 character at text[i]; a malformed byte counts as one
// character that cannot be held.
char32_t NextCharacter(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2; code = lead & 0x1F; minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3; code = lead & 0x0F; minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4; code = lead & 0x07; minimum = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return code;
}

}  // namespace

TextRecord& InputRecord() { return inputRecord; }
TextRecord& ReportRecord() { return reportRecord; }
int PendingIoCode() { return pendingCode; }

void OpenInput(std::string_view name)
{
    Open(inputRecord, name, O_RDONLY, LOCK_SH, FileMode::Reading);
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
    // empties a report that the first is still writing.
    Open(reportRecord, name, O_WRONLY | O_CREAT, LOCK_EX, FileMode::Writing);
    if (reportRecord.mode != FileMode::Writing)
        return;
    struct stat info {};
    if (::fstat(reportRecord.handle, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(reportRecord.handle, 0) != 0) {
        SetPending(errno);
        CloseHandle(reportRecord);
    }
}

bool AtEnd()
{
    if (inputRecord.mode != FileMode::Reading) {
        if (pendingCode == 0)
            pendingCode = 104;  // file not open for input
        return true;
    }
    return PeekByte() < 0;
}

std::int32_t ReadInteger()
{
    if (inputRecord.mode != FileMode::Reading) {
        if (pendingCode == 0)
            pendingCode = 104;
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
            PutByte(Cp1252Of(NextCharacter(text, i)));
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
