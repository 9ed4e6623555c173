/*
 * Brings Unicode texts into forms that can be compared character by character. Nfd splits
 * characters into their parts and sorts the marks, Nfc starts from that result and joins the parts
 * again, and OhneGrossKlein puts the case folding between the two. Hangul is computed; everything
 * else is a binary search, so the results depend on the tables being sorted. No state is kept
 * between calls.
 */
#include "textio/unicode.h"

#include "textio/unicodetabellen.h"

#include <algorithm>

namespace {

// Hangul syllables decompose and compose by the formula of the standard.
constexpr char32_t kSilbenAnfang = 0xAC00;
constexpr char32_t kAnlautAnfang = 0x1100;
constexpr char32_t kVokalAnfang = 0x1161;
constexpr char32_t kAuslautAnfang = 0x11A7;  // one before the first: 0 means none
constexpr char32_t kVokale = 21;
constexpr char32_t kAuslaute = 28;
// 19 · 21 · 28 = 11172 syllables, U+AC00 to U+D7A3.
constexpr char32_t kSilben = 19 * kVokale * kAuslaute;

// upper_bound finds the first range that starts after zeichen, so only the one before it can hold
// zeichen. Its end must still be checked, as there are gaps between ranges; a character in a gap
// has class 0.
unsigned char Klasse(char32_t zeichen)
{
    const auto bereiche = Kombinationsklassen();
    const auto it = std::upper_bound(bereiche.begin(), bereiche.end(), zeichen,
                                     [](char32_t z, const Klassenbereich& b) { return z < b.von; });
    if (it == bereiche.begin() || std::prev(it)->bis < zeichen)
        return 0;
    return std::prev(it)->klasse;
}

void Zerlegen(char32_t zeichen, std::u32string& ziel)
{
    if (zeichen >= kSilbenAnfang && zeichen < kSilbenAnfang + kSilben) {
        // U+D55C has nummer 10588: 10588 / 588 = 18, the remainder 4 / 28 = 0, and 10588 % 28 = 4,
        // which gives U+1112, U+1161 and U+11AB.
        const char32_t nummer = zeichen - kSilbenAnfang;
        ziel += kAnlautAnfang + nummer / (kVokale * kAuslaute);
        ziel += kVokalAnfang + nummer % (kVokale * kAuslaute) / kAuslaute;
        if (nummer % kAuslaute != 0)
            ziel += kAuslautAnfang + nummer % kAuslaute;
        return;
    }
    const auto tabelle = Zerlegungen();
    const auto it = std::lower_bound(tabelle.begin(), tabelle.end(), zeichen,
                                     [](const Zerlegung& z, char32_t c) { return z.zeichen < c; });
    if (it == tabelle.end() || it->zeichen != zeichen) {
        ziel += zeichen;
        return;
    }
    // Parts can decompose again: U+1E69 gives U+1E63 and U+0307, and U+1E63 gives s and U+0323.
    // The recursion ends only because no table entry leads back to itself.
    Zerlegen(it->erstes, ziel);
    if (it->zweites != 0)
        Zerlegen(it->zweites, ziel);
}

// The composite of erstes and zweites, 0 when there is none.
char32_t Zusammengesetzt(char32_t erstes, char32_t zweites)
{
    // U+1112 and U+1161 give U+AC00 + (18 · 21 + 0) · 28 = U+D558, a syllable without a final.
    if (erstes >= kAnlautAnfang && erstes < kAnlautAnfang + 19 && zweites >= kVokalAnfang &&
        zweites < kVokalAnfang + kVokale)
        return kSilbenAnfang + ((erstes - kAnlautAnfang) * kVokale + zweites - kVokalAnfang) * kAuslaute;
    // Only a syllable without a final, recognised by the remainder 0, can take one: U+D558 and
    // U+11AB give U+D55C. The lower bound is strict because kAuslautAnfang itself stands for none.
    if (erstes >= kSilbenAnfang && erstes < kSilbenAnfang + kSilben && (erstes - kSilbenAnfang) % kAuslaute == 0 &&
        zweites > kAuslautAnfang && zweites < kAuslautAnfang + kAuslaute)
        return erstes + (zweites - kAuslautAnfang);
    const auto tabelle = Zusammensetzungen();
    // The search compares pairs, so entries with the same erstes must also be sorted by zweites.
    const auto it = std::lower_bound(tabelle.begin(), tabelle.end(), std::pair(erstes, zweites),
                                     [](const Zusammensetzung& z, const std::pair<char32_t, char32_t>& p) {
                                         return std::pair(z.erstes, z.zweites) < p;
                                     });
    return it != tabelle.end() && it->erstes == erstes && it->zweites == zweites ? it->zeichen : 0;
}

}  // namespace

std::u32string Nfd(std::u32string_view text)
{
    std::u32string zerlegt;
    zerlegt.reserve(text.size());
    for (const char32_t zeichen : text)
        Zerlegen(zeichen, zerlegt);
    // The canonical order: each run of marks sorted by class, stably.
    for (std::size_t i = 0; i < zerlegt.size();) {
        if (Klasse(zerlegt[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t ende = i;
        while (ende < zerlegt.size() && Klasse(zerlegt[ende]) != 0)
            ++ende;
        // Marks of different classes may be typed in either order: U+0307 (230) before U+0323
        // (220) is swapped. Marks of the same class must keep their order, because it changes the
        // meaning, hence the stable sort.
        std::stable_sort(zerlegt.begin() + static_cast<std::ptrdiff_t>(i),
                         zerlegt.begin() + static_cast<std::ptrdiff_t>(ende),
                         [](char32_t a, char32_t b) { return Klasse(a) < Klasse(b); });
        i = ende;
    }
    return zerlegt;
}

std::u32string Nfc(std::u32string_view text)
{
    const std::u32string zerlegt = Nfd(text);
    std::u32string ergebnis;
    ergebnis.reserve(zerlegt.size());
    std::size_t anfang = std::u32string::npos;  // the last starter in ergebnis
    unsigned char letzte = 0;                   // the class of the last character kept after it
    for (const char32_t zeichen : zerlegt) {
        const unsigned char klasse = Klasse(zeichen);
        // A mark is blocked from the starter by one of the same or a higher class between them.
        const bool frei = anfang != std::u32string::npos &&
                          (ergebnis.size() == anfang + 1 || (letzte != 0 && letzte < klasse));
        if (frei) {
            // A starter directly after another may join it too, as Hangul vowels do. Once a mark
            // is kept between them it cannot, as its class 0 is never above letzte.
            if (const char32_t neu = Zusammengesetzt(ergebnis[anfang], zeichen); neu != 0) {
                // The joined character leaves no trace, so letzte stays and the next one meets the
                // new starter: s, U+0323, U+0307 becomes U+1E63, then U+1E69.
                ergebnis[anfang] = neu;
                continue;
            }
        }
        if (klasse == 0)
            anfang = ergebnis.size();
        letzte = klasse;
        ergebnis += zeichen;
    }
    return ergebnis;
}

std::u32string Gefaltet(std::u32string_view text)
{
    const auto tabelle = Faltungen();
    std::u32string gefaltet;
    gefaltet.reserve(text.size());
    for (const char32_t zeichen : text) {
        const auto it = std::lower_bound(tabelle.begin(), tabelle.end(), zeichen,
                                         [](const Faltung& f, char32_t c) { return f.zeichen < c; });
        // A character without an entry folds to itself.
        if (it == tabelle.end() || it->zeichen != zeichen) {
            gefaltet += zeichen;
            continue;
        }
        // The zeros are padding and must not reach the text: ß has s, s, 0 and gives "ss".
        for (const char32_t nach : it->nach)
            if (nach != 0)
                gefaltet += nach;
    }
    return gefaltet;
}

// Decomposing first lets the folding see the base letter: É becomes E and U+0301, then e and
// U+0301, and Nfc joins them to é.
std::u32string OhneGrossKlein(std::u32string_view text) { return Nfc(Gefaltet(Nfd(text))); }
