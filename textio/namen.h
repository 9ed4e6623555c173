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

// Names are UTF-8; the outputs count and cut them with these functions.
#include "textio/zeichensatz.h"

// The largest names or questionnaire file read: a class list is far smaller,
// and /dev/zero must not fill the memory.
inline constexpr std::size_t kEingabedateiGrenze = 1 << 20;

// The file a run looks for in its folder when it is given none.
inline constexpr std::string_view kNamensdatei = "namen.txt";

// A name (or line) without the blanks, tabs and byte order marks around it.
std::string_view NameGestutzt(std::string_view zeile);

// Why name is no plain text that every output can hold, in words ("der Name
// enthält ein Steuerzeichen"); "" when it is. Controls (but the tab),
// noncharacters (U+FDD0 to U+FDEF, U+FFFE and U+FFFF of every plane) and lone
// surrogates are refused: XML allows none of them.
std::string NamensfehlerVon(std::string_view name);

// The bytes of an input file beside in.txt (the names, a questionnaire):
// none when it is not there and pflicht is false. Anything but a regular file
// (a folder, a FIFO, a device) and a file over kEingabedateiGrenze bytes
// fails the run with a line of its own; the file is never waited for.
std::optional<std::string> EingabedateiLesen(const std::string& datei, bool pflicht);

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
// namen.txt if there is one (none: no names); while Eingabetexte live, from
// their names text. Their number is checked against
// the persons of in.txt when that count is known.
std::vector<std::string> NamenLesen(const std::string& datei);

// The persons 0 to n - 1 in the order of their names as a class list sorts
// them: without case and accents (Ä with A, ß as ss), equal names by number;
// in matrix order when there are no names.
std::vector<std::size_t> NachNamen(const std::vector<std::string>& namen, std::size_t n);
