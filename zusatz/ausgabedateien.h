#pragma once
// The files that a run writes beside out.txt: which names it may take, and
// how a set of them appears whole or not at all.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The name under which datei is written before it takes its own: beside it,
// and the same for every run, so that a run finds what a killed one left.
std::string Zwischenname(const std::string& datei);

// Why a run in the current folder cannot write the outputs dateien (empty
// names are skipped); "" when it can. No output may be in.txt, out.txt, the
// names file namensdatei (whether it is there or not: a later run reads it),
// another output or another output's temporary name: the same file by device
// and inode where it exists, the same resolved folder and name where it does
// not, links followed. A folder part that leads through a file (in.txt/..) is
// refused too. Under an output's name and under its temporary name
// nothing but a regular file may be (or a link to one under the name
// itself). Nothing is touched.
std::string AusgabenamenPruefen(const std::vector<std::string>& dateien, const std::string& namensdatei);

// Why the input datei (of the kind art: "Namensdatei", "Fragebogen") cannot
// be read for a run, which would write out.txt over it; "" when it can.
std::string EingabePruefen(std::string_view art, const std::string& datei);

// Why nothing can be written under datei through its temporary name, in
// words ("dort liegt ein Ordner"); "" when under the name there is nothing,
// a regular file or a link to one, and under the temporary name nothing or a
// regular file. Part of AusgabenamenPruefen, for files that are no outputs.
std::string AusgabeplatzPruefen(const std::string& datei);

// Removes what an earlier run left under the outputs' names and their
// temporary names: regular files only (and links to them, not their targets).
void AlteAusgabenEntfernen(const std::vector<std::string>& dateien);

// Outputs first written under their temporary names, which take their own
// names all together when uebernehmen is called; every temporary file still
// there goes when the set ends, so a failure on the way leaves none.
class Ausgabensatz {
public:
    Ausgabensatz() = default;
    ~Ausgabensatz();
    Ausgabensatz(const Ausgabensatz&) = delete;
    Ausgabensatz& operator=(const Ausgabensatz&) = delete;

    // Creates the empty temporary file of datei, where a regular file left
    // by an earlier run goes first, and returns its name.
    std::string anlegen(const std::string& datei);

    // The same, filled with bytes.
    void schreiben(const std::string& datei, std::string_view bytes);

    // Every output takes its name. When one cannot, those renamed before go
    // as well and the failure passes on with its I/O message.
    void uebernehmen();

private:
    // Creates the temporary file of datei and lists it; its descriptor is open.
    int eintragen(const std::string& datei);

    struct Ausgabe {
        std::string datei;
        std::string temporaer;
    };
    std::vector<Ausgabe> ausgaben_;
};

// Makes datei whole or not at all: schreiben fills the new, empty file whose
// name it is given, beside datei; only when it returns does that file take
// datei's name. When schreiben throws, the temporary file goes and the
// failure passes on.
void GanzSchreiben(const std::string& datei, const std::function<void(const std::string& temporaer)>& schreiben);

