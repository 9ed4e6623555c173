#pragma once
// The names of the persons: an optional text file beside in.txt, one name per
// line in the order of the matrix rows. The run never reads it; the outputs
// beside out.txt show the names with the numbers. A name is only text: it is
// never read as markup or as a path.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The length of the UTF-8 character at text[i], 0 when it is malformed
// (a stray byte, overlong, a surrogate, beyond U+10FFFF or cut off).
std::size_t Utf8Laenge(std::string_view text, std::size_t i);

// The number of characters of a UTF-8 text: its bytes that continue none.
std::size_t Utf8Zeichenzahl(std::string_view text);

// Whether every character of text is well-formed UTF-8.
bool IstUtf8(std::string_view text);

// Windows-1252 bytes as UTF-8; the five bytes the code page leaves unused
// become the replacement character.
std::string Cp1252NachUtf8(std::string_view bytes);

// The file a run looks for in its folder when it is given none.
inline constexpr std::string_view kNamensdatei = "namen.txt";

// The names in the bytes of a names file, as UTF-8. The bytes are UTF-8 (with
// or without BOM) or, when they are not, Windows-1252; lines end in CR LF, LF
// or CR. Blanks and tabs around a name go, and so do blank lines at the end.
// An empty name before the end, a control character or a UTF-16 file fails
// the run; datei names the file in the message.
std::vector<std::string> NamenAusText(std::string_view bytes, std::string_view datei);

// The number of persons of the matrix in eingabe by the run's own reading
// rules; none when the file cannot be read or its count is not square (the
// run then says so itself).
std::optional<std::int32_t> PersonenZaehlen(const std::string& eingabe);

// Fails unless there are as many names as persons.
void NamenAnzahlPruefen(const std::vector<std::string>& namen, std::int32_t personen, std::string_view datei);

// The names for a run in the current folder, read and checked before out.txt
// is touched: from datei, which must exist, or, when datei is empty, from
// namen.txt if there is one (none: no names). Their number is checked against
// the persons of in.txt when that count is known.
std::vector<std::string> NamenLesen(const std::string& datei);
