#pragma once
// The run together with the outputs that a user may ask for beside out.txt
// (the workbook, the sociogram). They are made from the run's own values once
// out.txt is complete, and never outlive the run that made them.

#include "run/analyse.h"
#include "zusatz/soziogramm.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The format that a file's ending asks for (.svg or .png, in any case).
std::optional<Bildformat> BildformatZuDatei(std::string_view datei);

struct Zusatzausgaben {
    std::string arbeitsmappe;  // file of the workbook (.xlsx); empty: none
    std::string soziogramm;    // file of the sociogram (.svg or .png); empty: none
    std::string soziogrammpdf;  // the same sociogram as PDF; empty: none
    Soziogrammart soziogrammart = Soziogrammart::Netz;
    std::string namen;  // the names file; empty: namen.txt of the run's folder, if there is one
};

// Analyse, then the outputs asked for. The names are read and checked first,
// so that a faulty names file fails before out.txt is touched. Files of an earlier run under the same
// names are removed as soon as out.txt is open, so a failed run leaves none;
// each new one is written under a temporary name in its folder and renamed
// only when it is whole. An output that cannot be written fails like the run,
// with the I/O message of its system error; out.txt is complete by then.
// Returns the run's result.
Laufergebnis AnalyseMitZusaetzen(const Parametertexte& texte, const Zusatzausgaben& zusaetze);

// Makes datei whole or not at all: schreiben fills the new, empty file whose
// name it is given, beside datei; only when it returns does that file take
// datei's name. When schreiben throws, the temporary file goes and the
// failure passes on.
void GanzSchreiben(const std::string& datei, const std::function<void(const std::string& temporaer)>& schreiben);

// The same for a file whose bytes are all at hand.
void GanzSchreiben(const std::string& datei, std::string_view bytes);
