#pragma once
// The tables of the canonical composition and the full case folding, made by
// scripts/unicode-tabellen.py from the Unicode character database. Hangul
// syllables are not in them: they are composed by their formula.

#include <span>

// Code points von to bis have the canonical combining class klasse (not 0).
struct Klassenbereich {
    char32_t von;
    char32_t bis;
    unsigned char klasse;
};

// zeichen decomposes canonically into erstes and zweites (0: into erstes alone).
struct Zerlegung {
    char32_t zeichen;
    char32_t erstes;
    char32_t zweites;
};

// erstes followed by zweites composes to zeichen.
struct Zusammensetzung {
    char32_t erstes;
    char32_t zweites;
    char32_t zeichen;
};

// zeichen folds to up to three characters; the unused ones are 0.
struct Faltung {
    char32_t zeichen;
    char32_t nach[3];
};

// Each sorted by its first member.
std::span<const Klassenbereich> Kombinationsklassen();
std::span<const Zerlegung> Zerlegungen();
std::span<const Zusammensetzung> Zusammensetzungen();
std::span<const Faltung> Faltungen();
