#pragma once
// How the numbers of in.txt are cut out of its bytes: one set of rules for
// the run's reader and for the hints on an input that the run did not take.

#include "textio/fehler.h"  // kUngueltigeZahl, the pending code of a token that is no whole number

#include <array>
#include <cstddef>

// A token is cut after this many bytes; the rest is read as the next one.
inline constexpr std::size_t kTokenHoechstlaenge = 32;

// A byte of in.txt as the reader sees it: a Ctrl-Z ends the input there, like
// the physical end (-1).
constexpr int Eingabebyte(char c) { return c == 0x1A ? -1 : static_cast<unsigned char>(c); }

// Blanks, line ends and every other control byte separate the numbers.
constexpr bool IstTrenner(int byte) { return byte >= 0 && byte <= 0x20; }

// Skips the separators before the next token and collects it into token;
// the byte that stops it stays unread. peek() gives the next byte as
// Eingabebyte does (-1 at the end), skip() consumes it. Returns the token's
// length, 0 when the input ended before a token began.
template <class Peek, class Skip>
std::size_t NaechstesToken(Peek&& peek, Skip&& skip, std::array<char, kTokenHoechstlaenge>& token)
{
    int c = peek();
    while (IstTrenner(c)) {
        skip();
        c = peek();
    }
    std::size_t length = 0;
    while (c > 0x20 && length < token.size()) {
        token[length++] = static_cast<char>(c);
        skip();
        c = peek();
    }
    return length;
}
