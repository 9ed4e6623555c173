// quarvelin-cli: the analysis without a window, for scripts and batches.

#include "run/fortschritt.h"
#include "textio/eingabehinweis.h"
#include "textio/fehler.h"
#include "textio/umwandlung.h"
#include "zusatz/fragebogenlauf.h"
#include "zusatz/zusatzlauf.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <functional>
#include <getopt.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view kUsage =
    "Aufruf: quarvelin-cli [-C ORDNER] [--gewicht TEXT] [--potenzen TEXT]\n"
    "                      [--trennzeichen TEXT] [--indgewicht TEXT]\n"
    "                      [--arbeitsmappe DATEI] [--soziogramm DATEI]\n"
    "                      [--soziogramm-art netz|zielscheibe] [--namen DATEI]\n"
    "                      [--status DATEI] [--uebersicht DATEI [--titel TEXT]]\n"
    "                      [--fragebogen DATEI [--wahlgewichte gleich|rang] [--nur-umwandeln]]\n"
    "\n"
    "Liest die Beziehungsmatrix aus in.txt und schreibt den Bericht nach out.txt,\n"
    "beide im aktuellen Ordner oder im ORDNER von -C.\n"
    "\n"
    "  -C ORDNER              in ORDNER statt im aktuellen Ordner arbeiten\n"
    "  --gewicht TEXT         Gewicht x der ersten k Potenzen (leer: 1)\n"
    "  --potenzen TEXT        Anzahl k der Potenzen (leer: Anzahl der Personen)\n"
    "  --trennzeichen TEXT    Trennzeichen der Ausgabe (leer: ;)\n"
    "  --indgewicht TEXT      Gewicht der indirekten Beziehungen (leer: 1)\n"
    "  --arbeitsmappe DATEI   den Bericht zusätzlich als Arbeitsmappe (.xlsx) speichern\n"
    "  --soziogramm DATEI     zusätzlich das Soziogramm zeichnen: .svg, .png, .pdf\n"
    "                         (A4 zum Drucken) oder .dot (die Beschreibung für Graphviz)\n"
    "  --soziogramm-art ART   netz (Standard): nach den Beziehungen angeordnet;\n"
    "                         zielscheibe: Ringe nach der Anzahl der Wahlen\n"
    "  --status DATEI         zusätzlich den soziometrischen Status jeder Person als\n"
    "                         CSV-Tabelle (;, Dezimalkomma) speichern\n"
    "  --uebersicht DATEI     zusätzlich die Klassenübersicht (.pdf, zwei A4-Seiten):\n"
    "                         das Soziogramm der --soziogramm-art und die Tabelle\n"
    "  --titel TEXT           Titel der Klassenübersicht (ohne: Klassenübersicht)\n"
    "  --namen DATEI          die Namen der Personen aus DATEI, einer je Zeile\n"
    "                         (ohne: aus namen.txt, wenn es die Datei gibt)\n"
    "  --fragebogen DATEI     Matrix und Namen aus den Antworten eines Fragebogens\n"
    "                         (CSV: Spalten Name, Wahl ..., Ablehnung ...) statt aus\n"
    "                         in.txt und namen.txt\n"
    "  --wahlgewichte ART     gleich (Standard): jede Wahl 1; rang: die erste Wahl k,\n"
    "                         die nächste k-1 usw.; eine Ablehnung immer -1\n"
    "  --nur-umwandeln        nur in.txt und namen.txt aus dem Fragebogen schreiben\n"
    "  -h, --help             diese Hilfe\n"
    "  --version              die Version\n"
    "\n"
    "Jeder TEXT wird genommen, wie er im Fenster eingetippt wäre; eine DATEI liegt\n"
    "im ORDNER von -C, wenn ihr Name nicht mit / beginnt.\n"
    "Exit-Status: 0 Bericht geschrieben, 1 Lauf mit Fehler beendet, 2 falscher Aufruf.\n";

// On a terminal, long runs show which step they are in and how far it is,
// redrawn on one line at most ten times a second.
class Fortschrittsanzeige {
public:
    // Registers a reporter only when standard error is a terminal, so redirected output gets no
    // control sequences.
    Fortschrittsanzeige()
    {
        if (::isatty(STDERR_FILENO) == 0)
            return;
        // The reporter captures this, so it must be unregistered before the object goes; the
        // destructor does that through loeschen.
        SetFortschrittsmelder([this](std::string_view schritt, std::int64_t erledigt, std::int64_t gesamt) {
            const auto jetzt = std::chrono::steady_clock::now();
            // Reports that come less than 100 ms after the last one drawn are dropped, not queued;
            // the next one after that shows the current state.
            if (jetzt - zuletzt_ < std::chrono::milliseconds(100))
                return;
            zuletzt_ = jetzt;
            // The carriage return goes back to the start of the line and ESC[K clears what is
            // there, so a shorter text leaves no rest of a longer one. The precision in %.*s is
            // needed because a string_view need not end in a null character.
            std::fprintf(stderr, "\r\033[K%.*s: %lld von %lld", static_cast<int>(schritt.size()), schritt.data(),
                         static_cast<long long>(erledigt), static_cast<long long>(gesamt));
            angezeigt_ = true;
        });
        // Counting from the start of the run, the first line appears after 100 ms at the earliest,
        // so a short run shows nothing.
        zuletzt_ = std::chrono::steady_clock::now();
    }
    ~Fortschrittsanzeige() { loeschen(); }

    // Runs twice when a run fails, first from Lauf and then from the destructor. The second call
    // finds angezeigt_ false and so cannot wipe the error message printed in between.
    void loeschen()
    {
        SetFortschrittsmelder(nullptr);
        if (angezeigt_)
            std::fputs("\r\033[K", stderr);
        angezeigt_ = false;
    }

private:
    std::chrono::steady_clock::time_point zuletzt_;
    bool angezeigt_ = false;
};

// A failure on standard error, a bare I/O error number explained below it.
void Melden(const std::string& text) { std::fprintf(stderr, "%s\n", MitErklaerung(text).c_str()); }

// Returns the exit status 2 itself, so that callers can report and leave in one statement.
int BadUsage(const std::string& why)
{
    std::fprintf(stderr, "quarvelin-cli: %s\nMehr mit --help.\n", why.c_str());
    return 2;
}

// Help and version go to standard output; a write that fails there (a full
// disk, a closed pipe) must not pass for success.
int Ausgeben(std::string_view text)
{
    // The result of fwrite needs no check of its own: a failed write sets the stream's error flag,
    // which ferror reads below. The flush matters because a short text may sit in the buffer and
    // fail only when it is handed to the system.
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        Melden("quarvelin-cli: " + DisplayText(IoMessage(IoCodeOf(errno))));
        return 1;
    }
    return 0;
}

// Why in.txt was not taken, on a line of its own; out.txt says only that it was not.
void EingabehinweisAusgeben()
{
    if (const std::string hinweis = EingabehinweisZuDatei("in.txt"); !hinweis.empty())
        std::fprintf(stderr, "%s\n", hinweis.c_str());
}

// The values begin at 256, above every character code, so they cannot collide with the 'C', 'h',
// ':' and '?' that getopt_long also returns.
enum Option : int {
    kGewicht = 256,
    kPotenzen,
    kTrennzeichen,
    kIndgewicht,
    kArbeitsmappe,
    kSoziogramm,
    kSoziogrammart,
    kNamen,
    kStatus,
    kFragebogen,
    kWahlgewichte,
    kNurUmwandeln,
    kUebersicht,
    kTitel,
    kVersion,
};

// With a null flag pointer getopt_long returns the last field of the entry, which is why --help
// arrives as 'h' and shares its case with -h. The entry of zeros ends the table and must stay
// last.
constexpr option kOptionen[] = {
    {"gewicht", required_argument, nullptr, kGewicht},
    {"potenzen", required_argument, nullptr, kPotenzen},
    {"trennzeichen", required_argument, nullptr, kTrennzeichen},
    {"indgewicht", required_argument, nullptr, kIndgewicht},
    {"arbeitsmappe", required_argument, nullptr, kArbeitsmappe},
    {"soziogramm", required_argument, nullptr, kSoziogramm},
    {"soziogramm-art", required_argument, nullptr, kSoziogrammart},
    {"namen", required_argument, nullptr, kNamen},
    {"status", required_argument, nullptr, kStatus},
    {"fragebogen", required_argument, nullptr, kFragebogen},
    {"wahlgewichte", required_argument, nullptr, kWahlgewichte},
    {"nur-umwandeln", no_argument, nullptr, kNurUmwandeln},
    {"uebersicht", required_argument, nullptr, kUebersicht},
    {"titel", required_argument, nullptr, kTitel},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The run, its failure on standard error; a terminal shows its progress.
// Runs lauf with the failure's message on standard error; ausInTxt: lauf
// reads in.txt, and a reading failure gets the line that says where.
int Lauf(const std::function<void()>& lauf, bool ausInTxt = false)
{
    ReadDecimalSeparator();
    // Declared outside the try block so that the handler can still reach it.
    Fortschrittsanzeige anzeige;
    try {
        lauf();
    } catch (...) {
        // The progress line has to go first, or the message would be appended to it on the
        // terminal.
        anzeige.loeschen();
        const std::string meldung = MessageOf(std::current_exception());
        Melden(DisplayText(meldung));
        // The hint is printed only for failures that IstLesefehler recognises by their message,
        // and only if the caller said that the run reads in.txt; a questionnaire run leaves
        // ausInTxt false.
        if (ausInTxt && IstLesefehler(meldung))
            EingabehinweisAusgeben();
        return 1;
    }
    return 0;
}

// The status table's columns stay empty then; it says why only here.
void StatusHinweisen(const Zusatzausgaben& zusaetze, const Laufergebnis& ergebnis)
{
    // Silent unless a status table was asked for and ohnestatus holds a reason; the exit status is
    // not affected.
    if (!zusaetze.status.empty() && !ergebnis.status.ohnestatus.empty())
        std::fprintf(stderr, "quarvelin-cli: %s: %s\n", zusaetze.status.c_str(),
                     DisplayText(ergebnis.status.ohnestatus).c_str());
}

struct Fragebogenaufruf {
    std::string datei;  // empty: no questionnaire
    // Optional, so that an explicit "gleich" differs from an option not given: the first is
    // refused without a questionnaire, the second becomes Gleich when the questionnaire is read.
    std::optional<Wahlgewichte> gewichte;
    bool nurUmwandeln = false;
};

// What a call with a questionnaire cannot have; "" when it is sound.
std::string FragebogenaufrufPruefen(const Fragebogenaufruf& aufruf, const Zusatzausgaben& zusaetze)
{
    // Without a questionnaire the check ends here in either case, so the conditions below may
    // assume that there is one.
    if (aufruf.datei.empty())
        return aufruf.gewichte || aufruf.nurUmwandeln ? "--wahlgewichte und --nur-umwandeln gelten nur mit --fragebogen"
                                                      : "";
    if (!zusaetze.namen.empty())
        return "--namen und --fragebogen gehen nicht zusammen: die Namen stehen im Fragebogen";
    if (aufruf.nurUmwandeln && (!zusaetze.arbeitsmappe.empty() || !zusaetze.soziogramm.empty()))
        return "--nur-umwandeln schreibt nur in.txt und namen.txt, keine Arbeitsmappe und kein Soziogramm";
    return "";
}

// The run on a questionnaire in the run's folder, or (--nur-umwandeln) its
// in.txt and namen.txt; its problems end it before anything is touched.
int MitFragebogen(const Fragebogenaufruf& aufruf, const Parametertexte& texte, const Zusatzausgaben& zusaetze)
{
    // A mere conversion skips these checks and has its own, UmwandlungPruefen, further down.
    if (!aufruf.nurUmwandeln) {
        Zusatzausgaben mitFragebogen = zusaetze;
        // The questionnaire takes the place of the names file in a copy made for the check alone.
        // The field is free, since FragebogenaufrufPruefen has refused --namen together with
        // --fragebogen; the run itself gets zusaetze unchanged.
        mitFragebogen.namen = aufruf.datei;
        // Both checks run before the loop starts, and the first message that is not empty is
        // reported, that on the questionnaire before that on the outputs.
        for (const std::string& fehler : {EingabePruefen("Fragebogen", aufruf.datei), ZusatzausgabenPruefen(mitFragebogen)})
            if (!fehler.empty())
                return BadUsage(fehler);
    }
    Fragebogen fragebogen;
    // Lauf has already printed the message when the status is not 0, so it is only passed on.
    if (const int status = Lauf([&] {
            fragebogen = FragebogenLesen(aufruf.datei, aufruf.gewichte.value_or(Wahlgewichte::Gleich));
        });
        status != 0)
        return status;
    // Unused columns are a notice and do not end the run. Two headings A and B are listed as „A“,
    // „B“, the comma being added only once spalten holds something.
    if (!fragebogen.uebergangen.empty()) {
        std::string spalten;
        for (const std::string& kopf : fragebogen.uebergangen)
            spalten += (spalten.empty() ? "„" : ", „") + kopf + "“";
        std::fprintf(stderr, "quarvelin-cli: %s: nicht ausgewertete Spalten %s\n", aufruf.datei.c_str(),
                     spalten.c_str());
    }
    // Only the first problem is printed. It counts as a failed run with status 1, not as a wrong
    // call, and nothing has been written by then.
    if (!fragebogen.probleme.empty()) {
        std::fprintf(stderr, "%s\n", Problemtext(fragebogen.probleme.front()).c_str());
        return 1;
    }
    if (!aufruf.nurUmwandeln)
        return Lauf([&] { StatusHinweisen(zusaetze, AnalyseDesFragebogens(texte, zusaetze, fragebogen, aufruf.datei)); });
    // The check comes before the writing, and its refusal counts as a wrong call with status 2.
    if (const std::string fehler = UmwandlungPruefen(fragebogen); !fehler.empty())
        return BadUsage(fehler);
    return Lauf([&] { UmwandlungSchreiben(fragebogen); });
}

}  // namespace

// Works in a fixed order: read the options, check what can be judged from the call alone, change
// to the folder, then check the files and run. An error in the first two steps therefore ends the
// program before the working directory changes.
int main(int argc, char** argv)
{
    Parametertexte texte;
    Zusatzausgaben zusaetze;
    std::string folder;
    Fragebogenaufruf fragebogen;
    opterr = 0;  // the messages below are German
    for (;;) {
        // getopt_long moves optind on, by two when the value is an argument of its own. The index
        // from before the call still points to the option itself, which the messages quote.
        const int previous = optind;
        // The leading '+' stops at the first argument that is no option instead of reordering
        // argv; the ':' after it makes a missing value come back as ':' and not as '?'.
        const int option = getopt_long(argc, argv, "+:C:h", kOptionen, nullptr);
        if (option == -1)
            break;
        const std::string_view arg = argv[previous];
        // An option given twice overwrites its earlier value, so the last one counts. Help and
        // version return at once, so options after them are not looked at.
        switch (option) {
        case 'C': folder = optarg; break;
        case kGewicht: texte.gewicht = optarg; break;
        case kPotenzen: texte.potenzen = optarg; break;
        case kTrennzeichen: texte.trennzeichen = optarg; break;
        case kIndgewicht: texte.indgewicht = optarg; break;
        case kArbeitsmappe: zusaetze.arbeitsmappe = optarg; break;
        case kSoziogramm: zusaetze.soziogramm = optarg; break;
        case kNamen: zusaetze.namen = optarg; break;
        case kStatus: zusaetze.status = optarg; break;
        case kFragebogen: fragebogen.datei = optarg; break;
        case kNurUmwandeln: fragebogen.nurUmwandeln = true; break;
        case kWahlgewichte:
            // The string_view makes this a comparison of the text; comparing optarg itself with
            // the literal would compare addresses.
            if (std::string_view(optarg) == "gleich")
                fragebogen.gewichte = Wahlgewichte::Gleich;
            else if (std::string_view(optarg) == "rang")
                fragebogen.gewichte = Wahlgewichte::Rang;
            else
                return BadUsage("--wahlgewichte kennt gleich und rang, nicht " + std::string(optarg));
            break;
        case kUebersicht: zusaetze.uebersicht = optarg; break;
        case kTitel: zusaetze.titel = optarg; break;
        case kSoziogrammart:
            if (std::string_view(optarg) == "netz")
                zusaetze.soziogrammart = Soziogrammart::Netz;
            else if (std::string_view(optarg) == "zielscheibe")
                zusaetze.soziogrammart = Soziogrammart::Zielscheibe;
            else
                return BadUsage("--soziogramm-art kennt netz und zielscheibe, nicht " + std::string(optarg));
            break;
        case 'h': return Ausgeben(kUsage);
        case kVersion: return Ausgeben(std::string("quarvelin-cli ") + QUARVELIN_VERSION + "\n");
        case ':': return BadUsage("zu " + std::string(arg) + " fehlt der Wert");
        // Takes the '?' that getopt_long returns for an unknown option, for an ambiguous
        // abbreviation and for a value given to an option that takes none.
        default: return BadUsage("unbekannte Option " + std::string(arg));
        }
    }
    // The loop also ends at the first argument that is no option. Such an argument leaves optind
    // below argc and is refused here, along with everything after it.
    if (optind < argc)
        return BadUsage("unerwartetes Argument " + std::string(argv[optind]));
    // An empty name means that no sociogram was asked for, so only a name that was given must have
    // a known ending.
    if (!zusaetze.soziogramm.empty() && !BildformatZuDatei(zusaetze.soziogramm))
        return BadUsage("das Soziogramm braucht eine Datei auf .svg, .png, .pdf oder .dot, nicht " + zusaetze.soziogramm);
    if (const std::string fehler = FragebogenaufrufPruefen(fragebogen, zusaetze); !fehler.empty())
        return BadUsage(fehler);
    // A name whose ending stands for no format compares unequal to Pdf as well, so this one
    // comparison refuses both unknown endings and other picture formats.
    if (!zusaetze.uebersicht.empty() && BildformatZuDatei(zusaetze.uebersicht) != Bildformat::Pdf)
        return BadUsage("die Klassen\u00FCbersicht braucht eine Datei auf .pdf, nicht " + zusaetze.uebersicht);

    // A file-size limit must end the run with its I/O message, not kill it.
    std::signal(SIGXFSZ, SIG_IGN);
    // From here on relative names refer to this folder, in.txt and out.txt included.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        Melden("quarvelin-cli: Ordner " + folder + ": " + DisplayText(IoMessage(IoCodeOf(errno))));
        return 1;
    }
    // Names are resolved in the run's folder, so only after -C.
    if (!fragebogen.datei.empty())
        return MitFragebogen(fragebogen, texte, zusaetze);
    // MitFragebogen makes this check itself, with the questionnaire entered, so it is reached only
    // for runs on in.txt.
    if (const std::string fehler = ZusatzausgabenPruefen(zusaetze); !fehler.empty())
        return BadUsage(fehler);
    return Lauf(
        [&] {
            const Laufergebnis ergebnis = AnalyseMitZusaetzen(texte, zusaetze);
            StatusHinweisen(zusaetze, ergebnis);
            // A matrix that is not square comes back as a kind of report and not as an exception,
            // so the handler in Lauf does not see it and the hint is printed here. The exit status
            // stays 0, as a report was written.
            if (ergebnis.art == Berichtsart::NichtQuadratisch)
                EingabehinweisAusgeben();
        },
        true);
}
