#pragma once
// Unicode's canonical normalisation and full case folding, for comparing the
// names a person writes with the names of the class.

#include <string>
#include <string_view>

// The canonical decomposition (NFD) and composition (NFC) of a text.
std::u32string Nfd(std::u32string_view text);
std::u32string Nfc(std::u32string_view text);

// Every character by its full case folding (ß and ẞ to ss, K to k).
std::u32string Gefaltet(std::u32string_view text);

// The form in which two texts that only differ in case or in a canonically
// equal spelling are the same: NFC of the folded NFD.
std::u32string OhneGrossKlein(std::u32string_view text);
