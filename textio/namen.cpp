/*
 * Reads the names that label the persons of the matrix, checks them and sorts persons by name.
 * NamenLesen takes the text from memory or from a file, lets NamenAusText split and check it, and
 * compares the number of names with the persons counted in in.txt. Here the first fault ends the
 * run through Fail, with the file and where possible the line. Trimming, the check of a single
 * name and the reading of a small input file stand on their own, so that other readers of names
 * apply the same rules.
 */
#include "textio/namen.h"

#include "basis/fehlschlag.h"
#include "textio/fehler.h"
#include "textio/textfile.h"
#include "textio/unicode.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lines of text, split at CR LF, LF and a lone CR; a line end at the very
// end opens no further line.
std::vector<std::string_view> Zeilen(std::string_view text)
{
    // The lines are views into text, which has to outlive them.
    std::vector<std::string_view> zeilen;
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        zeilen.push_back(text.substr(anfang, i - anfang));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        anfang = i + 1;
    }
    // Keeps a last line that has no line end. "a" with one LF gives one line, with two LFs it
    // gives two, the second empty.
    if (anfang < text.size())
        zeilen.push_back(text.substr(anfang));
    return zeilen;
}

[[noreturn]] void ZeileFalsch(std::string_view datei, std::size_t zeile, std::string_view warum)
{
    Fail(std::string(datei) + ", Zeile " + std::to_string(zeile) + ": " + std::string(warum));
}

// The character as the user can look it up: U+FFFE.
std::string Codepunkt(char32_t zeichen)
{
    // "U+", at most eight hex digits and the closing zero need 11 characters.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(zeichen));
    return text.data();
}

// An open descriptor, closed when it goes.
class Deskriptor {
public:
    // Takes over fd, which must be open. Copying is ruled out because two owners would close the
    // same descriptor twice.
    explicit Deskriptor(int fd) : fd_(fd) {}
    ~Deskriptor() { ::close(fd_); }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void KeineDatei(const std::string& datei, mode_t modus)
{
    Fail(datei + " ist " + std::string(Dateiart(modus)) + ", keine Datei");
}

[[noreturn]] void ZuGross(const std::string& datei) { Fail(datei + " ist größer als 1 MB"); }

std::string BytesLesen(const std::string& datei, int fd)
{
    std::string bytes;
    std::array<char, 65536> block{};
    for (;;) {
        const ssize_t stueck = ::read(fd, block.data(), block.size());
        // A signal interrupted the call before any data came; reading again loses nothing.
        if (stueck < 0 && errno == EINTR)
            continue;
        if (stueck < 0)
            Fail(datei + ": " + IoMessage(IoCodeOf(errno)));
        if (stueck == 0)
            return bytes;
        bytes.append(block.data(), static_cast<std::size_t>(stueck));
        // Checked after every block, since the file can grow after its size was looked up; at most
        // one block beyond the limit is ever held.
        if (bytes.size() > kEingabedateiGrenze)
            ZuGross(datei);
    }
}

}  // namespace

// Returns a view into zeile. The passes repeat until one removes nothing, because taking off one
// kind can bare another: for blank, tab, blank, "Ana" the first pass takes the blank and the tab,
// the second the other blank.
std::string_view NameGestutzt(std::string_view zeile)
{
    // U+FEFF is invisible, and files pasted together carry it in the middle too.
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

// Returns the first fault as a German clause without file or line, which the caller adds; "" means
// none. The loop has no step of its own: Utf8Zeichen moves i past each character.
std::string NamensfehlerVon(std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        // Past the end this gives 0, which fits none of the ranges tested, so a name cut off in
        // the middle of a sequence is not read beyond its end. The bytes ED A0 80 are reported as
        // U+D800.
        const auto byte = [&](std::size_t k) { return k < name.size() ? static_cast<unsigned char>(name[k]) : 0u; };
        // A surrogate alone is no character; UTF-8 cannot carry one, so it is malformed there.
        if (byte(i) == 0xED && byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xBF && (byte(i + 2) & 0xC0) == 0x80)
            return "der Name enthält ein einzelnes Surrogat (" +
                   Codepunkt(0xD000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F)) + ")";
        // Has to precede the decoding. Surrogates are tested earlier to get a message of their
        // own.
        if (Utf8Laenge(name, i) == 0)
            return "der Name ist kein gültiges UTF-8";
        const char32_t zeichen = Utf8Zeichen(name, i);
        // C0 controls other than the tab, DEL and the C1 controls.
        if ((zeichen < 0x20 && zeichen != '\t') || (zeichen >= 0x7F && zeichen < 0xA0))
            return "der Name enthält ein Steuerzeichen";
        // The mask finds the last two code points of every plane, U+1FFFF as well as U+FFFE.
        if ((zeichen & 0xFFFE) == 0xFFFE || (zeichen >= 0xFDD0 && zeichen <= 0xFDEF))
            return "der Name enthält das Nichtzeichen " + Codepunkt(zeichen);
    }
    return "";
}

// Returns nothing only when the file does not exist and pflicht is false; any other failure ends
// the run.
std::optional<std::string> EingabedateiLesen(const std::string& datei, bool pflicht)
{
    // Without O_NONBLOCK a FIFO would hold the run until a writer comes.
    const int fd = ::open(datei.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because the stat below may change errno.
        const int fehler = errno;
        if (fehler == ENOENT && !pflicht)
            return std::nullopt;
        struct stat angaben {};
        // Some things cannot be opened at all, a socket for one; naming what it is tells the user
        // more than the system's error.
        if (fehler != ENOENT && ::stat(datei.c_str(), &angaben) == 0 && !S_ISREG(angaben.st_mode))
            KeineDatei(datei, angaben.st_mode);
        Fail(datei + ": " + IoMessage(IoCodeOf(fehler)));
    }
    // From here on the descriptor is closed on every way out, also when Fail throws.
    const Deskriptor deskriptor(fd);
    struct stat angaben {};
    if (::fstat(fd, &angaben) != 0)
        Fail(datei + ": " + IoMessage(IoCodeOf(errno)));
    // A directory can be opened for reading, so it is caught here. Asking the descriptor and not
    // the path makes the answer hold for what was actually opened.
    if (!S_ISREG(angaben.st_mode))
        KeineDatei(datei, angaben.st_mode);
    // Turns away a large file before any of it is read.
    if (static_cast<std::uintmax_t>(angaben.st_size) > kEingabedateiGrenze)
        ZuGross(datei);
    return BytesLesen(datei, fd);
}

std::vector<std::string> NamenAusText(std::string_view bytes, std::string_view datei)
{
    if (IstUtf16(bytes))
        Fail(std::string(datei) + " ist als UTF-16 gespeichert; bitte als UTF-8 speichern");
    const std::string text = TextAlsUtf8(bytes);

    std::vector<std::string_view> zeilen = Zeilen(text);
    while (!zeilen.empty() && NameGestutzt(zeilen.back()).empty())
        zeilen.pop_back();
    std::vector<std::string> namen;
    namen.reserve(zeilen.size());
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const std::string_view name = NameGestutzt(zeilen[i]);
        if (name.empty())
            ZeileFalsch(datei, i + 1, "der Name ist leer");
        if (const std::string fehler = NamensfehlerVon(name); !fehler.empty())
            ZeileFalsch(datei, i + 1, fehler);
        namen.emplace_back(name);
    }
    return namen;
}

// Gives no number when the input cannot be read or its numbers do not fill a square; nine numbers
// make three persons.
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
        // The record is closed on this path too, so that the run can open the input afresh.
        CloseText(InputRecord());
        return std::nullopt;
    }
    CloseText(InputRecord());
    const std::int64_t seite = SquareSide(anzahl);
    if (seite == 0)
        return std::nullopt;
    return static_cast<std::int32_t>(seite);
}

// personen must not be negative, as it is compared as an unsigned size.
void NamenAnzahlPruefen(const std::vector<std::string>& namen, std::int32_t personen, std::string_view datei)
{
    if (namen.size() == static_cast<std::size_t>(personen))
        return;
    Fail(std::string(datei) + " enthält " + std::to_string(namen.size()) + " Namen, die Matrix aber " +
         std::to_string(personen) + (personen == 1 ? " Person" : " Personen"));
}

std::vector<std::string> NamenLesen(const std::string& datei)
{
    // The default file may be absent, one that was named may not.
    const std::string name = datei.empty() ? std::string(kNamensdatei) : datei;
    const std::string* imSpeicher = EingabeNamenstext();
    const std::optional<std::string> bytes = imSpeicher ? *imSpeicher : EingabedateiLesen(name, !datei.empty());
    // An empty result means that there are no names, which is no fault.
    if (!bytes)
        return {};
    std::vector<std::string> namen = NamenAusText(*bytes, name);
    // Without a count the comparison is left out, and the run reports what is wrong with in.txt.
    if (const std::optional<std::int32_t> personen = PersonenZaehlen("in.txt"))
        NamenAnzahlPruefen(namen, *personen, name);
    return namen;
}

// Returns the person numbers 0 to n - 1 in the order of their names. Persons beyond the end of
// namen keep an empty key and so come first, in their own order.
std::vector<std::size_t> NachNamen(const std::vector<std::string>& namen, std::size_t n)
{
    std::vector<std::u32string> schluessel(n);
    for (std::size_t i = 0; i < n && i < namen.size(); ++i) {
        // Folded, then decomposed, so that an accent is a mark of its own and goes.
        std::u32string zerlegt = Nfd(Gefaltet(Nfd(Utf8Dekodiert(namen[i]))));
        // Drops the combining marks, so "Émile" sorts as "emile" and comes before "Eva".
        std::erase_if(zerlegt, [](char32_t z) { return z >= 0x300 && z <= 0x36F; });
        schluessel[i] = std::move(zerlegt);
    }
    std::vector<std::size_t> folge(n);
    for (std::size_t i = 0; i < n; ++i)
        folge[i] = i;
    // Compares by code point; being stable, it leaves persons whose keys are equal in the order of
    // the matrix.
    std::stable_sort(folge.begin(), folge.end(), [&](std::size_t a, std::size_t b) { return schluessel[a] < schluessel[b]; });
    return folge;
}
