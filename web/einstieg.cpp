// The browser page's way into the run: the same AnalyseMitZusaetzen as the
// CLI, in emscripten's in-memory file system. The page's worker puts in.txt
// (and namen.txt, if given) into a folder, calls quarvelin_lauf and reads
// out.txt and out.xlsx from there.

#include "run/fortschritt.h"
#include "textio/fehler.h"
#include "textio/namen.h"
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
#include <utility>
#include <vector>

namespace {

std::string meldung;
std::optional<Laufergebnis> letztes;
std::string dot;
std::string statusjson;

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

// One person's counts, subgroup and status groups as a JSON object; the
// groups are "" when the class has no status.
void personJson(std::string& json, const Laufergebnis& e, std::size_t p)
{
    const Personenstatus& s = e.status.personen[p];
    json += "{\"nr\":" + std::to_string(p + 1) + ",\"name\":";
    JsonText(json, p < e.namen.size() ? e.namen[p] : "");
    const std::pair<const char*, std::int32_t> zahlen[] = {
        {"gewaehlt", s.gewaehlt}, {"abgelehnt", s.abgelehnt}, {"gegenseitig", s.gegenseitig}, {"wahlen", s.wahlen},
        {"ablehnungen", s.ablehnungen}, {"untergruppe", p < e.untergruppen.size() ? e.untergruppen[p] : 0}};
    for (const auto& [name, zahl] : zahlen)
        json += std::string(",\"") + name + "\":" + std::to_string(zahl);
    json += ",\"coiedodge\":";
    JsonText(json, Statusname(s.coiedodge));
    json += ",\"newcombbukowski\":";
    JsonText(json, Statusname(s.newcombbukowski));
    json += '}';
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

// The last run's status of each person as JSON: {"ohnestatus": the line why
// the class has none or "", "namen": whether it has names, "personen": one
// object per person in matrix order, "nachnamen": the persons' indices in
// the order of their names}; empty when the last run has no whole report.
EMSCRIPTEN_KEEPALIVE const char* quarvelin_status_json()
{
    statusjson.clear();
    if (!letztes || letztes->art != Berichtsart::Vollstaendig)
        return statusjson.c_str();
    const Laufergebnis& e = *letztes;
    statusjson = "{\"ohnestatus\":";
    JsonText(statusjson, e.status.ohnestatus);
    statusjson += std::string(",\"namen\":") + (e.namen.empty() ? "false" : "true") + ",\"personen\":[";
    for (std::size_t p = 0; p < e.status.personen.size(); ++p) {
        statusjson += p == 0 ? "" : ",";
        personJson(statusjson, e, p);
    }
    statusjson += "],\"nachnamen\":[";
    const std::vector<std::size_t> folge = NachNamen(e.namen, e.status.personen.size());
    for (std::size_t i = 0; i < folge.size(); ++i)
        statusjson += (i == 0 ? "" : ",") + std::to_string(folge[i]);
    statusjson += "]}";
    return statusjson.c_str();
}

// The texts the page shares with the window, as one JSON object: the page's
// build puts them into its HTML.
EMSCRIPTEN_KEEPALIVE const char* quarvelin_oberflaechentexte()
{
    static const std::string json = OberflaechentexteJson();
    return json.c_str();
}

}  // extern "C"
