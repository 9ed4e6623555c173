#pragma once
// Why the run did not take an in.txt, in one German line for the user: where
// a token is no whole number and why, or why the count of numbers is not
// square. The bytes are read by the run's own rules (textio/eingaberegeln.h)
// and with its own integer syntax, so the hint names what the run met. It is
// asked for after the run and changes nothing of it.

#include <cstddef>
#include <string>
#include <string_view>

// What the run's reader makes of the bytes of in.txt.
struct Eingabelesung {
    // The numbers read before the end or before the failing token; a 0 for
    // separators after the last token is counted.
    std::size_t zahlen = 0;
    bool nullAmSchluss = false;  // the last number counted is that 0
    std::size_t schluss = 0;     // where the bytes after the last whole number begin
    std::size_t ende = 0;        // where the reader stops: the first Ctrl-Z or the end of the bytes
    // The first token that is no whole number, where the run fails; length 0
    // when every token is one.
    std::size_t fehlerBeginn = 0;
    std::size_t fehlerLaenge = 0;
};

Eingabelesung EingabeLesen(std::string_view bytes);

// The hint on the bytes of in.txt, one sentence, for instance
//   "in.txt, Zeile 1: „1;0;1“ ist keine ganze Zahl; zwischen den Zahlen steht „;“ statt eines Leerschlags."
//   "in.txt endet mit einem Zeilenumbruch; ohne ihn wäre die Matrix quadratisch."
//   "in.txt enthält 10 Zahlen; 10 ist keine Quadratzahl (3 × 3 = 9, 4 × 4 = 16)."
// Empty when the run reads the bytes and their count is square.
std::string Eingabehinweis(std::string_view bytes);

// Whether the count is not square only because of the blanks and line breaks
// after the last number (the 0 they add): without them it is.
bool QuadratischOhneZeilenumbruchAmEnde(std::string_view bytes);

// The bytes without the blanks and line breaks after their last number (and
// without a Ctrl-Z and what follows it, which the run never reads); the run
// reads the same numbers from them without that 0. Bytes in which a token is
// no whole number come back unchanged.
std::string_view OhneZeilenumbruchAmEnde(std::string_view bytes);

// Whether a failure's message (as the run raised it, without the point of the
// display) is the one for a token of in.txt that is no whole number.
bool IstLesefehler(std::string_view meldung);

// Eingabehinweis for the bytes of the file datei; empty when it cannot be read.
std::string EingabehinweisZuDatei(const std::string& datei);
