// The browser page's way into the run: the same AnalyseMitZusaetzen as the
// CLI, in emscripten's in-memory file system. The page's worker puts in.txt
// (and namen.txt, if given) into a folder, calls quarvelin_lauf and reads
// out.txt and out.xlsx from there.

#include "run/fortschritt.h"
#include "textio/fehler.h"
#include "textio/oberflaeche.h"
#include "textio/umwandlung.h"
#include "zusatz/arbeitsmappe.h"
#include "zusatz/ausgabedateien.h"
#include "zusatz/soziogrammdot.h"
#include "zusatz/zusatzlauf.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

std::string meldung;
std::optional<Laufergebnis> letztes;
std::string dot;

// The worker's Module.onFortschritt posts the report to the page.
EM_JS(void, fortschrittmelden, (const char* schritt, int laenge, double erledigt, double gesamt), {
    if (Module["onFortschritt"])
        Module["onFortschritt"](UTF8ToString(schritt, laenge), erledigt, gesamt);
});

// Every report would be a message to the page; a few per second are enough,
// and the first of each step.
void fortschrittweitergeben()
{
    SetFortschrittsmelder([zuletzt = std::chrono::steady_clock::time_point{}, letzterSchritt = std::string()](
                              std::string_view schritt, std::int64_t erledigt, std::int64_t gesamt) mutable {
        const auto jetzt = std::chrono::steady_clock::now();
        if (jetzt - zuletzt < std::chrono::milliseconds(50) && schritt == letzterSchritt)
            return;
        zuletzt = jetzt;
        letzterSchritt = schritt;
        fortschrittmelden(schritt.data(), static_cast<int>(schritt.size()), static_cast<double>(erledigt),
                          static_cast<double>(gesamt));
    });
}

}  // namespace

extern "C" {

// Runs the analysis in ordner. Returns 0 when out.txt holds the report (or the
// not-square text), 1 when the run failed: quarvelin_meldung then has the text
// the CLI writes to standard error.
EMSCRIPTEN_KEEPALIVE int quarvelin_lauf(const char* ordner, const char* gewicht, const char* potenzen,
                                        const char* trennzeichen, const char* indgewicht, const char* dezimalzeichen,
                                        int arbeitsmappe)
{
    meldung.clear();
    letztes.reset();
    SetDecimalSeparator(dezimalzeichen);
    Zusatzausgaben zusaetze;
    if (arbeitsmappe != 0)
        zusaetze.arbeitsmappe = "out.xlsx";
    fortschrittweitergeben();
    try {
        if (::chdir(ordner) != 0)
            FailSystemError();
        letztes = AnalyseMitZusaetzen({gewicht, potenzen, trennzeichen, indgewicht}, zusaetze);
    } catch (...) {
        meldung = MitErklaerung(DisplayText(MessageOf(std::current_exception())));
    }
    SetFortschrittsmelder(nullptr);
    return meldung.empty() ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE const char* quarvelin_meldung() { return meldung.c_str(); }

// The last run's workbook again, now with the sociogram that the page drew
// (a PNG) on a last sheet, as the CLI's has with both asked for. The run's
// folder is still the working directory.
EMSCRIPTEN_KEEPALIVE int quarvelin_arbeitsmappe_mit_bild(const char* png, int laenge)
{
    meldung.clear();
    try {
        if (!letztes)
            Fail("Es gibt keinen Lauf, dessen Arbeitsmappe das Bild aufnehmen könnte");
        const std::string_view bild(png, static_cast<std::size_t>(laenge));
        GanzSchreiben("out.xlsx", [&](const std::string& temporaer) { ArbeitsmappeSchreiben(temporaer, *letztes, bild); });
    } catch (...) {
        meldung = MitErklaerung(DisplayText(MessageOf(std::current_exception())));
    }
    return meldung.empty() ? 0 : 1;
}

// The sociogram of the last run as a graph in the DOT language (art 0: the
// network, 1: the target), for Graphviz in the page; empty when the last run
// has no network to draw.
EMSCRIPTEN_KEEPALIVE const char* quarvelin_soziogramm_dot(int art)
{
    dot.clear();
    if (letztes && letztes->art == Berichtsart::Vollstaendig)
        dot = SoziogrammDot(*letztes, art == 1 ? Soziogrammart::Zielscheibe : Soziogrammart::Netz);
    return dot.c_str();
}

// The texts the page shares with the window, as one JSON object: the page's
// build puts them into its HTML.
EMSCRIPTEN_KEEPALIVE const char* quarvelin_oberflaechentexte()
{
    static const std::string json = OberflaechentexteJson();
    return json.c_str();
}

}  // extern "C"
