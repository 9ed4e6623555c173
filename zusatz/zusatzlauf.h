#pragma once
// The run together with the outputs that a user may ask for beside out.txt
// (the workbook, the sociogram, the status table). They are made from the run's own values once
// out.txt is complete, and never outlive the run that made them.

#include "run/analyse.h"
#include "zusatz/ausgabedateien.h"
#include "zusatz/soziogrammdot.h"

#include <optional>
#include <string>
#include <string_view>

struct Zusatzausgaben {
    std::string arbeitsmappe;  // file of the workbook (.xlsx); empty: none
    std::string soziogramm;    // file of the sociogram (.svg, .png, .pdf or .dot); empty: none
    std::string soziogrammpdf;  // the same sociogram as PDF, from the same layout; empty: none
    Soziogrammart soziogrammart = Soziogrammart::Netz;
    std::string status;        // file of the status table (.csv); empty: none
    std::string uebersicht;    // file of the class overview (.pdf, two A4 pages); empty: none
    std::string titel;         // the overview's title; empty: the texts' "uebersicht.titel"
    std::string namen;  // the names file; empty: namen.txt of the run's folder, if there is one
    bool warten = false;  // another run in the folder: wait for it (the window) rather than fail at once
};

// Whether this build has libxlsxwriter and Graphviz, which make the workbook
// and the pictures; the build for other processors goes without them.
bool ZusatzbibliothekenEnthalten();

// What a build without them answers when asked for the workbook or a picture.
inline constexpr char kOhneArbeitsmappe[] = "Diese Fassung des Programms kann keine Arbeitsmappen erstellen";
inline constexpr char kOhneUebersicht[] = "Diese Fassung des Programms kann keine Klassen\u00FCbersicht erstellen";
inline constexpr char kOhneSoziogrammbild[] =
    "Diese Fassung des Programms kann keine Soziogramme als Bild zeichnen, nur ihre Beschreibung (.dot)";

// Why a run in the current folder cannot make the outputs asked for, in one
// German line; "" when it can. Their names must pass AusgabenamenPruefen (the
// names file counts as an input), and this build must have the libraries that
// make them. Nothing is touched, so a front end can ask before it starts the
// run.
std::string ZusatzausgabenPruefen(const Zusatzausgaben& zusaetze);

// Analyse, then the outputs asked for. Outputs that ZusatzausgabenPruefen
// refuses fail the run before anything is touched; the names are read and
// checked next, so that a faulty names file fails before out.txt is touched
// as well. Files of an earlier run under the outputs' names (and their
// temporary names) are removed as soon as out.txt is open, so a failed run
// leaves none. Every new output is written under its temporary name, and only
// when the report and all of them are complete do they take their names
// together; when anything fails, none appears. An output that cannot be
// written fails like the run, with the I/O message of its system error;
// out.txt is complete by then. From the opening of out.txt until the outputs
// are in place or gone, no other run in the folder gets out.txt's lock (see
// Laufsperre). Returns the run's result.
Laufergebnis AnalyseMitZusaetzen(const Parametertexte& texte, const Zusatzausgaben& zusaetze);
