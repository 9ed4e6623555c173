#pragma once
// A questionnaire as input: the answers of a class to "Neben wem möchtest du
// sitzen?" and "Neben wem nicht?", a CSV file as a form exports it or as it
// is typed, read into the matrix and the names a run takes. The reading is a
// function of the bytes; the CLI and the page call the same.
//
// The file: UTF-8 (with or without BOM) or Windows-1252, as namen.txt is read;
// the separator (";", "," or a tab) is the one the header row uses most;
// fields may be quoted as in RFC 4180; lines end in CR LF, LF or CR. The
// header row names the columns: "Name" (case and blanks around ignored) holds
// the person who answered, a header beginning with "Wahl" marks a column of
// choices (in rank order from left to right), one beginning with "Ablehnung"
// a column of rejections; any other column is passed over. Each further row
// is a person, in the order of the matrix; a row with the name alone is a
// person who did not answer. A cell may name several persons, separated by
// ";" or "," where that is not the file's separator, in their order. A name
// in a cell is one of the class when it is the same after trimming, with runs
// of blanks as one blank, canonically normalised and case-folded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How choices count: Gleich gives each choice 1, Rang gives a row's first
// choice k, its next k - 1 and so on, k being the largest number of choices
// any row gives. A rejection is -1 either way.
enum class Wahlgewichte { Gleich, Rang };

struct Fragebogenproblem {
    std::size_t zeile = 0;  // the row of the file (the header row is 1), 0: the file as a whole
    std::string meldung;    // one German line naming the file, the row, the column's header and the name
};

// The names one person's row gives, in their order, each as the class list
// writes it where it is a name of the class and as written where it is not,
// so that a table of the answers shows what the file holds, problems and all.
struct Fragebogenzeile {
    std::size_t zeile = 0;  // the row of the file
    std::vector<std::string> wahlen;
    std::vector<std::string> ablehnungen;
};

struct Fragebogen {
    std::vector<std::string> namen;                 // the persons, in the order of their rows, as written
    std::vector<std::vector<std::int32_t>> matrix;  // row p, column q: how p chose q; the diagonal is 0
    std::vector<std::string> uebergangen;           // the headers of the columns passed over, in their order
    std::vector<Fragebogenproblem> probleme;        // by row; matrix and names hold only when there is none
    std::vector<Fragebogenzeile> zeilen;            // one per person, also when there are problems
};

// A problem's line as the user sees it: with the full stop of DisplayText,
// except after a question ("meinten Sie ...?").
std::string Problemtext(const Fragebogenproblem& problem);

// The questionnaire in bytes; datei names the file in the messages.
Fragebogen FragebogenAusText(std::string_view bytes, std::string_view datei, Wahlgewichte gewichte);

// The questionnaire in the file datei, which is read as the names file is: a
// file that cannot be read fails the run. Its problems are in the result.
Fragebogen FragebogenLesen(const std::string& datei, Wahlgewichte gewichte);

// The matrix as in.txt: the numbers separated by one blank, CR LF between
// rows and none after the last number, so that the file is square.
std::string MatrixAlsText(const Fragebogen& fragebogen);

// The names as namen.txt: UTF-8, one a line, each ended by CR LF.
std::string NamenAlsText(const Fragebogen& fragebogen);

// The form under which a written name is a name of the class (exposed for tests).
std::u32string Namensschluessel(std::string_view name);
