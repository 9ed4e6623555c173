/*
 * Checks, decodes and writes UTF-8 and converts from and to Windows-1252. Utf8Laenge holds the
 * rules of well-formed UTF-8, on which both the check of a whole text and the decoding rest, while
 * Utf8Anhaengen does the encoding for both directions that produce UTF-8. TextAlsUtf8 uses the
 * check to decide how a file's bytes are read. The conversions do not stop at a character they
 * cannot represent but put U+FFFD or "?" in its place.
 */
#include "textio/zeichensatz.h"

#include <algorithm>

namespace {

// Windows-1252 bytes 0x80 to 0x9F hold these characters; 0 marks the unused ones.
constexpr char32_t kCp1252Hoch[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char32_t kErsatz = 0xFFFD;

}  // namespace

std::size_t Utf8Laenge(std::string_view text, std::size_t i)
{
    // Past the end this reads 0, which is no continuation byte, so a character cut off at the end
    // fails the ordinary checks below.
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t laenge = 0;
    unsigned untere = 0x80;
    unsigned obere = 0xBF;  // the bounds of the second byte
    // 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        laenge = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        laenge = 3;
        // After 0xE0 a smaller second byte would be an overlong form of something below U+0800;
        // after 0xED a larger one would be a surrogate.
        untere = lead == 0xE0 ? 0xA0 : 0x80;
        obere = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        laenge = 4;
        // The same for four bytes: 0xF0 must reach U+10000, and 0xF4 must not pass U+10FFFF.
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

// Does not check the text, so for malformed bytes the count can differ from the length of
// Utf8Dekodiert. "Größe" has 7 bytes, 2 of them continuing, and gives 5.
std::size_t Utf8Zeichenzahl(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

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

char32_t Utf8Zeichen(std::string_view text, std::size_t& i)
{
    const std::size_t laenge = Utf8Laenge(text, i);
    if (laenge == 0) {
        // Moves on by a single byte, so that a good character right behind is not lost and the
        // loop in Utf8Dekodiert always ends. E2 82 41 gives U+FFFD twice, then A. i must lie
        // inside the text.
        ++i;
        return kErsatz;
    }
    // The payload bits of the first byte, indexed by length. E2 82 AC gives 2, then 2 · 64 + 2 =
    // 130, then 130 · 64 + 44 = 8364, which is U+20AC.
    constexpr unsigned char kLeitbits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t zeichen = static_cast<unsigned char>(text[i]) & kLeitbits[laenge];
    for (std::size_t k = 1; k < laenge; ++k)
        zeichen = (zeichen << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += laenge;
    return zeichen;
}

// Picks the shortest form, as Utf8Laenge demands: U+00E4 becomes C3 A4. zeichen is not checked, so
// the caller must pass neither a surrogate nor a value above U+10FFFF.
void Utf8Anhaengen(std::string& text, char32_t zeichen)
{
    const auto byte = [&](char32_t wert) { text += static_cast<char>(wert); };
    if (zeichen < 0x80) {
        byte(zeichen);
    } else if (zeichen < 0x800) {
        byte(0xC0 | (zeichen >> 6));
        byte(0x80 | (zeichen & 0x3F));
    } else if (zeichen < 0x10000) {
        byte(0xE0 | (zeichen >> 12));
        byte(0x80 | ((zeichen >> 6) & 0x3F));
        byte(0x80 | (zeichen & 0x3F));
    } else {
        byte(0xF0 | (zeichen >> 18));
        byte(0x80 | ((zeichen >> 12) & 0x3F));
        byte(0x80 | ((zeichen >> 6) & 0x3F));
        byte(0x80 | (zeichen & 0x3F));
    }
}

std::u32string Utf8Dekodiert(std::string_view text)
{
    std::u32string zeichen;
    zeichen.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        zeichen += Utf8Zeichen(text, i);
    return zeichen;
}

std::string Utf8Kodiert(std::u32string_view zeichen)
{
    std::string text;
    text.reserve(zeichen.size());
    for (const char32_t z : zeichen)
        Utf8Anhaengen(text, z);
    return text;
}

char Cp1252Byte(char32_t zeichen)
{
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF))
        return static_cast<char>(zeichen);
    // The zeros of the table cannot match, because a zeichen of 0 has already returned above.
    for (int i = 0; i < 32; ++i)
        if (kCp1252Hoch[i] == zeichen)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string Cp1252NachUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool hoch = byte >= 0x80 && byte < 0xA0;
        // Outside 0x80 to 0x9F the byte value is the code point itself.
        Utf8Anhaengen(text, !hoch ? byte : kCp1252Hoch[byte - 0x80] != 0 ? kCp1252Hoch[byte - 0x80] : kErsatz);
    }
    return text;
}

std::string TextAlsUtf8(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // Decided for the whole text: a single malformed byte makes all of it Windows-1252. 66 FC 72
    // is not UTF-8, as FC begins no character, and reads as "für". Plain ASCII comes out the same
    // either way.
    return IstUtf8(bytes) ? std::string(bytes) : Cp1252NachUtf8(bytes);
}

// FF and FE occur nowhere in UTF-8, so a UTF-8 text is never taken for UTF-16. TextAlsUtf8 does
// not ask this itself and would read such bytes as Windows-1252.
bool IstUtf16(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }
