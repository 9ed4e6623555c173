#pragma once
// The report's fixed texts and cell forms, in one place for out.txt and for
// the workbook, which repeats them so that the two can be matched. The texts
// are out.txt's own, spelt as it has always spelt them.

#include "textio/zahlformat.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A figure in fixed notation: its least width and its decimals.
struct Zahlform {
    int breite = 0;
    int dezimalen = 0;
};

// A value in its form as the report writes it, without the blanks that pad it.
inline std::string Festgedruckt(double wert, Zahlform form)
{
    std::string text;
    AppendFixed(text, wert, form.breite, form.dezimalen);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// An item of section 1: its label and how its value is written. A flag
// (1.4, 1.6) is a single "0" or "1".
struct Netzmass {
    std::string_view titel;
    bool kennzeichen = false;
    Zahlform form;
};

inline constexpr std::array<Netzmass, 6> kNetzmasse = {{
    {"1.1.Symmetrie", false, {5, 4}},
    {"1.2.Verknuepftheit", false, {10, 4}},
    {"1.3.Reflexivitaet", false, {9, 4}},
    {"1.4.Vernetztheit", true, {}},
    {"1.5.Cliquen", false, {4, 4}},
    {"1.6.indAsym", true, {}},
}};

inline constexpr std::string_view kCliquentitel = "Folgende Cliquen kommen vor:";
inline constexpr std::string_view kPositionstitel = "Positionszahlen der Individuen";

// A column of the position table.
struct Positionsspalte {
    std::string_view titel;
    Zahlform form;
};

inline constexpr Zahlform kZaehlform{3, 0};
inline constexpr Zahlform kAnteilform{4, 4};

inline constexpr std::array<Positionsspalte, 16> kPositionsspalten = {{
    {"2.1.ZSRmG", kZaehlform},       {"2.2.ZRSoG", kZaehlform},       {"2.3.SRSmG", kZaehlform},
    {"2.4.SRSoG", kZaehlform},       {"2.5.PZRSmG", kZaehlform},      {"2.6.PZRSoG", kZaehlform},
    {"2.7.PSRSmG", kZaehlform},      {"2.8.PSRSoG", kZaehlform},      {"2.9.PZRSoGN", kAnteilform},
    {"2.10.PSRSoGN", kAnteilform},   {"2.11.PZRSeGN", kAnteilform},   {"2.12.PSRSeGN", kAnteilform},
    {"2.13.Eigenv", kAnteilform},    {"2.14.Eigenvzu", kAnteilform},  {"2.15.AnzindBez", kAnteilform},
    {"2.16.IndBez", kAnteilform},
}};

// A note line that names a value: the text before it and after it.
struct Anmerkung {
    std::string_view vor;
    std::string_view nach;
};

inline constexpr std::string_view kKeineEigenwerte = "Es gibt keine reellen Eigenwerte";
// The largest real eigenvalue of the matrix as it is, then of the reset one.
inline constexpr std::array<Anmerkung, 2> kEigenwerte = {{
    {"Der maximale reelle Eigenwert (nicht zurueckgesetzte Matrix) ist: ", ""},
    {"Der maximale reelle Eigenwert (zurueckgesetzte Matrix) ist: ", ""},
}};
inline constexpr Anmerkung kPotenzen{"Sie haben fuer die Anzahl Potenzen ", " gewaehlt"};
inline constexpr Anmerkung kGewicht{"Sie haben fuer PZRSeGN und PSRSeGN mit dem Faktor ", " gerechnet."};
// Under a weight of 1, whose value the line writes as "1".
inline constexpr std::string_view kGewichtEins = "1";
inline constexpr std::string_view kGewichtEinsFolge =
    "Die Resultate von PZRSeGN und PSRSeGN stimmen deshalb mit PZRSoG und PSRSoG ueberein.";

// The correlation tables: Pearson, Spearman, their difference.
inline constexpr std::array<std::string_view, 3> kKorrelationstitel = {
    "Pearson-Korrelationskoeffizienten zwischen den Positionszahlenspalten",
    "Spearman-Korrelationskoeffizienten zwischen den Positionszahlenspalten",
    "Differenzen zwischen den beiden Korrelationskoeffizienten",
};
inline constexpr std::string_view kKorrelationslegende =
    "(Bei den Korrelationskoeffizienten bedeutet eine Ausgabe von \"-2\", dass der Koeffizient nicht definiert ist)";
inline constexpr Zahlform kKoeffizientform{4, 4};
// A coefficient that is not defined.
inline constexpr double kUndefiniert = -2.0;
