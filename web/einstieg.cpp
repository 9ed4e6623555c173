// The browser page's way into the run: the same AnalyseMitZusaetzen as the
// CLI, in emscripten's in-memory file system. The page's worker puts in.txt
// (and namen.txt, if given) or a questionnaire into a folder, calls
// quarvelin_lauf or quarvelin_fragebogenlauf and reads out.txt and out.xlsx
// (and the questionnaire's in.txt and namen.txt) from there.

#include "run/fortschritt.h"
#include "textio/eingabehinweis.h"
#include "textio/fehler.h"
#include "textio/fragebogen.h"
#include "textio/json.h"
#include "textio/namen.h"
#include "textio/oberflaeche.h"
#include "textio/umwandlung.h"
#include "zusatz/arbeitsmappe.h"
#include "zusatz/ausgabedateien.h"
#include "zusatz/fragebogenlauf.h"
#include "zusatz/soziogrammdot.h"
#include "zusatz/zusatzlauf.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string meldung;
std::optional<Laufergebnis> letztes;
std::string dot;
std::string statusjson;
std::string gelesen;
// Why the last run did not take its in.txt: the hint on a report that says
// the matrix is not square, and whether the trailing line breaks are why.
std::string hinweis;
bool kuerzbar = false;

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

std::string DateiInhalt(const char* datei)
{
    std::ifstream ein(datei, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// The hint on in.txt of the run's folder as the CLI's second line after a
// failed reading of a number; empty when there is none.
std::string EingabehinweisZeile()
{
    const std::string zeile = EingabehinweisZuDatei("in.txt");
    return zeile.empty() ? "" : "\n" + zeile;
}

// A run in ordner as lauf makes it, its failure in meldung as the CLI writes
// it to standard error. Returns 0 when the run finished, 1 when it failed.
int Laufen(const char* ordner, const char* dezimalzeichen, const std::function<std::optional<Laufergebnis>()>& lauf)
{
    meldung.clear();
    letztes.reset();
    hinweis.clear();
    kuerzbar = false;
    SetDecimalSeparator(dezimalzeichen);
    fortschrittweitergeben();
    try {
        if (::chdir(ordner) != 0)
            FailSystemError();
        letztes = lauf();
    } catch (...) {
        const std::string roh = MessageOf(std::current_exception());
        meldung = MitErklaerung(DisplayText(roh));
        if (IstLesefehler(roh))
            meldung += EingabehinweisZeile();
    }
    SetFortschrittsmelder(nullptr);
    return meldung.empty() ? 0 : 1;
}

Zusatzausgaben MitArbeitsmappe(int arbeitsmappe)
{
    Zusatzausgaben zusaetze;
    if (arbeitsmappe != 0)
        zusaetze.arbeitsmappe = "out.xlsx";
    return zusaetze;
}

void JsonListe(std::string& json, const std::vector<std::string>& texte)
{
    json += '[';
    for (std::size_t k = 0; k < texte.size(); ++k) {
        json += k > 0 ? "," : "";
        JsonText(json, texte[k]);
    }
    json += ']';
}

// What the page's table shows of a questionnaire: the class, each person's
// row, the columns passed over and the problems as the CLI shows them.
std::string FragebogenJson(const Fragebogen& fragebogen)
{
    std::string json = "{\"namen\":";
    JsonListe(json, fragebogen.namen);
    json += ",\"zeilen\":[";
    for (std::size_t p = 0; p < fragebogen.zeilen.size(); ++p) {
        const Fragebogenzeile& zeile = fragebogen.zeilen[p];
        json += (p > 0 ? ",{\"zeile\":" : "{\"zeile\":") + std::to_string(zeile.zeile) + ",\"wahlen\":";
        JsonListe(json, zeile.wahlen);
        json += ",\"ablehnungen\":";
        JsonListe(json, zeile.ablehnungen);
        json += '}';
    }
    json += "],\"uebergangen\":";
    JsonListe(json, fragebogen.uebergangen);
    json += ",\"probleme\":[";
    for (std::size_t k = 0; k < fragebogen.probleme.size(); ++k) {
        json += (k > 0 ? ",{\"zeile\":" : "{\"zeile\":") + std::to_string(fragebogen.probleme[k].zeile) +
                ",\"meldung\":";
        JsonText(json, Problemtext(fragebogen.probleme[k]));
        json += '}';
    }
    return json + "]}";
}

}  // namespace

extern "C" {

// Runs the analysis in ordner. Returns 0 when out.txt holds the report (or the
// not-square text), 1 when the run failed: quarvelin_meldung then has the text
// the CLI writes to standard error.
// kuerzen: in.txt is taken without the blanks and line breaks after its last
// number (the offer on a report that is not square because of them).
EMSCRIPTEN_KEEPALIVE int quarvelin_lauf(const char* ordner, const char* gewicht, const char* potenzen,
                                        const char* trennzeichen, const char* indgewicht, const char* dezimalzeichen,
                                        int arbeitsmappe, int kuerzen)
{
    const int fehler = Laufen(ordner, dezimalzeichen, [&]() -> std::optional<Laufergebnis> {
        if (kuerzen != 0) {
            const std::string bytes = DateiInhalt("in.txt");
            std::ofstream("in.txt", std::ios::binary | std::ios::trunc) << OhneZeilenumbruchAmEnde(bytes);
        }
        return AnalyseMitZusaetzen({gewicht, potenzen, trennzeichen, indgewicht}, MitArbeitsmappe(arbeitsmappe));
    });
    if (letztes && letztes->art == Berichtsart::NichtQuadratisch) {
        const std::string bytes = DateiInhalt("in.txt");
        hinweis = Eingabehinweis(bytes);
        kuerzbar = QuadratischOhneZeilenumbruchAmEnde(bytes);
    }
    return fehler;
}

// The last run's hint when its report says that in.txt is not square; empty otherwise.
EMSCRIPTEN_KEEPALIVE const char* quarvelin_hinweis() { return hinweis.c_str(); }

// Whether that report is there only because of in.txt's trailing line breaks.
EMSCRIPTEN_KEEPALIVE int quarvelin_kuerzbar() { return kuerzbar ? 1 : 0; }

// The run on the questionnaire datei in ordner, as the CLI's --fragebogen
// (rang: --wahlgewichte rang), which also leaves the questionnaire's in.txt
// and namen.txt there. Its first problem fails it, before out.txt is opened.
EMSCRIPTEN_KEEPALIVE int quarvelin_fragebogenlauf(const char* ordner, const char* datei, int rang, const char* gewicht,
                                                  const char* potenzen, const char* trennzeichen,
                                                  const char* indgewicht, const char* dezimalzeichen, int arbeitsmappe)
{
    std::string problem;
    Laufen(ordner, dezimalzeichen, [&]() -> std::optional<Laufergebnis> {
        const Fragebogen fragebogen = FragebogenLesen(datei, rang != 0 ? Wahlgewichte::Rang : Wahlgewichte::Gleich);
        if (!fragebogen.probleme.empty()) {
            problem = Problemtext(fragebogen.probleme.front());
            return std::nullopt;
        }
        UmwandlungSchreiben(fragebogen);
        return AnalyseDesFragebogens({gewicht, potenzen, trennzeichen, indgewicht}, MitArbeitsmappe(arbeitsmappe),
                                     fragebogen, datei);
    });
    if (!problem.empty())
        meldung = problem;
    return meldung.empty() ? 0 : 1;
}

// The questionnaire in bytes (datei names it in the messages) for the page's
// table, as JSON (see FragebogenJson).
EMSCRIPTEN_KEEPALIVE const char* quarvelin_fragebogen(const char* bytes, int laenge, const char* datei)
{
    gelesen = FragebogenJson(
        FragebogenAusText(std::string_view(bytes, static_cast<std::size_t>(laenge)), datei, Wahlgewichte::Gleich));
    return gelesen.c_str();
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

// A class list (a names file's bytes, datei naming it) for the page's table,
// as JSON of the same form, without rows; a names file that the run would
// refuse gives its message as the one problem.
EMSCRIPTEN_KEEPALIVE const char* quarvelin_namen(const char* bytes, int laenge, const char* datei)
{
    std::vector<std::string> namen;
    std::string problem;
    try {
        namen = NamenAusText(std::string_view(bytes, static_cast<std::size_t>(laenge)), datei);
    } catch (...) {
        problem = DisplayText(MessageOf(std::current_exception()));
    }
    gelesen = "{\"namen\":";
    JsonListe(gelesen, namen);
    gelesen += ",\"zeilen\":[],\"uebergangen\":[],\"probleme\":[";
    if (!problem.empty()) {
        gelesen += "{\"zeile\":0,\"meldung\":";
        JsonText(gelesen, problem);
        gelesen += '}';
    }
    gelesen += "]}";
    return gelesen.c_str();
}

}  // extern "C"
