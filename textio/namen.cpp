#include "textio/namen.h"

#include "basis/fehlschlag.h"
#include "textio/fehler.h"
#include "textio/textfile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

bool IstUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t laenge = Utf8Laenge(text, i);
        if (laenge == 0)
            return false;
        i += laenge;
    }
    return true;
}

namespace {

void Utf8Anhaengen(std::string& text, char32_t zeichen)
{
    if (zeichen < 0x80) {
        text += static_cast<char>(zeichen);
    } else if (zeichen < 0x800) {
        text += static_cast<char>(0xC0 | (zeichen >> 6));
        text += static_cast<char>(0x80 | (zeichen & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (zeichen >> 12));
        text += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (zeichen & 0x3F));
    }
}

// Windows-1252 bytes 0x80 to 0x9F; the five that the code page leaves unused
// become the replacement character, so that no control character slips in.
constexpr char32_t kCp1252Hoch[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

std::string Cp1252NachUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        Utf8Anhaengen(text, byte >= 0x80 && byte < 0xA0 ? kCp1252Hoch[byte - 0x80] : char32_t{byte});
    }
    return text;
}

namespace {

// The lines of text, split at CR LF, LF and a lone CR; a line end at the very
// end opens no further line.
std::vector<std::string_view> Zeilen(std::string_view text)
{
    std::vector<std::string_view> zeilen;
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        zeilen.push_back(text.substr(anfang, i - anfang));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < text.size())
        zeilen.push_back(text.substr(anfang));
    return zeilen;
}

// Blanks, tabs and U+FEFF trimmed: the byte order mark is invisible, and files
// pasted together carry it in the middle too.
std::string_view Gestutzt(std::string_view zeile)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const std::string_view rand : {std::string_view(" "), std::string_view("\t"), kBom}) {
            for (; zeile.starts_with(rand); weiter = true)
                zeile.remove_prefix(rand.size());
            for (; zeile.ends_with(rand); weiter = true)
                zeile.remove_suffix(rand.size());
        }
    }
    return zeile;
}

// C0 controls other than the tab, DEL and the C1 controls (U+0080 to U+009F).
bool HatSteuerzeichen(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

[[noreturn]] void ZeileFalsch(std::string_view datei, std::size_t zeile, std::string_view warum)
{
    Fail(std::string(datei) + ", Zeile " + std::to_string(zeile) + ": " + std::string(warum));
}

// The file's bytes; none when it is not there and need not be.
std::optional<std::string> DateiLesen(const std::string& datei, bool pflicht)
{
    namespace fs = std::filesystem;
    std::error_code fehler;
    const fs::file_status status = fs::status(datei, fehler);
    if (status.type() == fs::file_type::not_found && !pflicht)
        return std::nullopt;
    const auto scheitern = [&](int code) { Fail(datei + ": " + IoMessage(IoCodeOf(code))); };
    if (status.type() == fs::file_type::not_found)
        scheitern(ENOENT);
    if (fehler)
        scheitern(fehler.value());
    if (fs::is_directory(status))
        scheitern(EISDIR);
    errno = 0;
    std::ifstream ein(datei, std::ios::binary);
    if (!ein)
        scheitern(errno != 0 ? errno : EACCES);
    std::string bytes{std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    if (ein.bad())
        scheitern(EIO);
    return bytes;
}

}  // namespace

std::size_t Utf8Laenge(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t laenge = 0;
    unsigned untere = 0x80;
    unsigned obere = 0xBF;  // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        laenge = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        laenge = 3;
        untere = lead == 0xE0 ? 0xA0 : 0x80;
        obere = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        laenge = 4;
        untere = lead == 0xF0 ? 0x90 : 0x80;
        obere = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(i + 1) < untere || byte(i + 1) > obere)
        return 0;
    for (std::size_t k = 2; k < laenge; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return laenge;
}

std::size_t Utf8Zeichenzahl(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> NamenAusText(std::string_view bytes, std::string_view datei)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        Fail(std::string(datei) + " ist als UTF-16 gespeichert; bitte als UTF-8 speichern");
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::string text = IstUtf8(bytes) ? std::string(bytes) : Cp1252NachUtf8(bytes);

    std::vector<std::string_view> zeilen = Zeilen(text);
    while (!zeilen.empty() && Gestutzt(zeilen.back()).empty())
        zeilen.pop_back();
    std::vector<std::string> namen;
    namen.reserve(zeilen.size());
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const std::string_view name = Gestutzt(zeilen[i]);
        if (name.empty())
            ZeileFalsch(datei, i + 1, "der Name ist leer");
        if (HatSteuerzeichen(name))
            ZeileFalsch(datei, i + 1, "der Name enthält ein Steuerzeichen");
        namen.emplace_back(name);
    }
    return namen;
}

std::optional<std::int32_t> PersonenZaehlen(const std::string& eingabe)
{
    // The same reading as the run's, so that both count the same numbers; a
    // failure here is the run's to report.
    std::size_t anzahl = 0;
    try {
        OpenInput(eingabe);
        CheckResult();
        ReadEachInteger([&](std::int32_t) { ++anzahl; });
    } catch (const Failure&) {
        CloseText(InputRecord());
        return std::nullopt;
    }
    CloseText(InputRecord());
    const std::int64_t seite = SquareSide(anzahl);
    if (seite == 0)
        return std::nullopt;
    return static_cast<std::int32_t>(seite);
}

void NamenAnzahlPruefen(const std::vector<std::string>& namen, std::int32_t personen, std::string_view datei)
{
    if (namen.size() == static_cast<std::size_t>(personen))
        return;
    Fail(std::string(datei) + " enthält " + std::to_string(namen.size()) + " Namen, die Matrix aber " +
         std::to_string(personen) + (personen == 1 ? " Person" : " Personen"));
}

std::vector<std::string> NamenLesen(const std::string& datei)
{
    const std::string name = datei.empty() ? std::string(kNamensdatei) : datei;
    const std::optional<std::string> bytes = DateiLesen(name, !datei.empty());
    if (!bytes)
        return {};
    std::vector<std::string> namen = NamenAusText(*bytes, name);
    if (const std::optional<std::int32_t> personen = PersonenZaehlen("in.txt"))
        NamenAnzahlPruefen(namen, *personen, name);
    return namen;
}
