/*
 * Serves the German interface texts from one table fixed at compile time, in three ways: the whole
 * table as a span, one text by its name, or all entries as a JSON object. The three functions read
 * the same constant array, so a text changed there changes in each of them. Nothing is written
 * after compilation, so there is no set-up call, no required order of calls and no lock. What the
 * first two hand out are views into the program's own constants, which stay valid until it ends;
 * the JSON is a new string that belongs to the caller.
 */
#include "textio/oberflaeche.h"

#include "textio/json.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// The array takes its length from the entries, so adding one needs no count to be kept in step.
// Names must be unique: the lookup stops at the first match, so a second entry of the same name
// would never be found by it, while the JSON would carry the key twice. Long texts are adjacent
// literals which the compiler joins without a blank, so each piece has to end with its own, as
// "kopiert werden, " does before "wobei".
constexpr std::array kTexte{
    Texteintrag{"titel", "Quarvelin"},
    Texteintrag{"einleitung", "Das Programm erlaubt es, verschiedene Kennwerte eines Beziehungsnetzes zu berechnen."},
    // The window's help goes on after the opening; the page has files chosen instead.
    Texteintrag{"beschreibung",
                "Dazu muss eine Beziehungsmatrix in die Datei \"in.txt\" eingegeben werden (diese kann z.B. aus Excel kopiert werden, "
                "wobei darauf geachtet werden muss, dass am Schluss das unsichtbare Absatzzeichen gelöscht werden "
                "muss). Die Matrix darf nur Zahlen enthalten, alle Zellen der Matrix müssen eine Zahl enthalten, "
                "zwischen den Zellen muss ein Leerschlag stehen und die Matrix muss quadratisch sein. Achten Sie "
                "darauf, dass nicht am Ende der Matrix leere Zellen oder ein Zeilenumbruch steht. Die Ausgabe erfolgt "
                "auf der Datei \"out.txt\". Die Datei kann mit Hilfe von Excel geöffnet werden, indem man als Format "
                "\"text\" wählt und dann Trennzeichen \";\" - oder falls man ein anderes Trennzeichen gewählt hat - "
                "dieses wählt. Die Ausgabe auf \"out.txt\" wurde so gestaltet, dass das Einlesen mit Excel erleichtert "
                "wird."},
    Texteintrag{"kontakt",
                "Ideen für die Weiterentwicklung dieses Programms können Sie schicken an quarvelin@example.org"},
    Texteintrag{"potenzen.hilfe",
                "Hier können Sie eine Zahl x <> 0 eingeben = Gewicht für die Potenzen der ersten k Potenzen der "
                "Beziehungsmatrix (Wirkt sich auf 2.11. PZRSeGN und 2.12. PSRSeGN aus)"},
    Texteintrag{"gewicht.marke", "x ="},
    Texteintrag{"gewicht.tipp", "Potenzen der auf 1 zurückgesetzten Beziehungsmatrix (default = 1)"},
    Texteintrag{"potenzen.marke", "k ="},
    Texteintrag{"potenzen.tipp", "default = n (Anzahl der Personen des Netzes)"},
    Texteintrag{"indgewicht.hilfe",
                "Hier können Sie ein Gewicht x <> 0 eingeben, welches die Anzahl der Beziehungen k-ten Grades mit x^k "
                "gewichtet - im Fall, dass die indirekten Beziehungen nur einmal gezählt werden (wirkt sich auf 2.16. "
                "IndBez aus)"},
    Texteintrag{"indgewicht.tipp", "Default = 1"},
    Texteintrag{"trennzeichen.marke", "Trennzeichen Ausgabe"},
    Texteintrag{"trennzeichen.tipp", "Default = ;"},
    Texteintrag{"ok", "o.k."},
    Texteintrag{"zusatz.hilfe",
                "Mit namen.txt neben in.txt (ein Name je Zeile) tragen Arbeitsmappe, Soziogramm und Übersicht die "
                "Namen."},
    Texteintrag{"namen.tipp",
                "namen.txt: ein Name je Zeile, in der Reihenfolge der Matrix. Arbeitsmappe und Soziogramm zeigen die "
                "Namen, out.txt bleibt, wie es ist."},
    Texteintrag{"arbeitsmappe.marke", "Zusätzlich als Arbeitsmappe speichern (out.xlsx)"},
    Texteintrag{"arbeitsmappe.tipp",
                "Speichert den Bericht zusätzlich als Arbeitsmappe out.xlsx: dieselben Zahlen wie out.txt, als Zahlen "
                "in Tabellenblättern (Bericht, Untergruppen, Korrelationen, Indirekte Beziehungen, Beziehungsmatrix)"},
    Texteintrag{"soziogramm.marke", "Zusätzlich das Soziogramm zeichnen"},
    Texteintrag{"soziogramm.dateien", "(out.svg, out.pdf)"},
    Texteintrag{"soziogramm.tipp",
                "Zeichnet das Netz als Bild: eine Figur je Person, Pfeile für die Wahlen, gestrichelt die "
                "Ablehnungen, jede Untergruppe in eigener Farbe und Form"},
    Texteintrag{"ansicht.marke", "Ansicht des Soziogramms"},
    Texteintrag{"ansicht.netz", "Netz"},
    Texteintrag{"ansicht.zielscheibe", "Zielscheibe"},
    Texteintrag{"ansicht.tipp",
                "Netz: nach den Beziehungen angeordnet, jede Clique des Berichts für sich; Zielscheibe: die am "
                "häufigsten Gewählten in der Mitte"},
    Texteintrag{"uebersicht.datei", "(uebersicht.pdf)"},
    Texteintrag{"uebersicht.tipp",
                "Zwei A4-Seiten zum Ausdrucken. Seite 1: der Titel und das Soziogramm in der gewählten Ansicht. "
                "Seite 2 (bei einer großen Klasse auch weitere): alle Personen nach Namen, wie oft sie gewählt, "
                "abgelehnt und gegenseitig gewählt werden, ihre Untergruppe und ihre Statusgruppen, darunter eine "
                "kurze Lesehilfe"},
    Texteintrag{"uebersicht.titel.marke", "Titel"},
    Texteintrag{"uebersicht.titel.tipp",
                "Steht oben auf Seite 1 der Übersicht, z.B. Klasse 7b, März 2027; leer gilt der grau vorgeschlagene "
                "Titel"},
    // The status table of the page and the class overview, printed from the
    // page or written as a PDF: headings, the overview's title and the lines
    // on how to read its table.
    Texteintrag{"spalte.nr", "Nr."},
    Texteintrag{"spalte.name", "Name"},
    Texteintrag{"spalte.gewaehlt", "gewählt"},
    Texteintrag{"spalte.abgelehnt", "abgelehnt"},
    Texteintrag{"spalte.gegenseitig", "gegenseitig"},
    Texteintrag{"spalte.wahlen", "Wahlen"},
    Texteintrag{"spalte.ablehnungen", "Ablehnungen"},
    Texteintrag{"spalte.untergruppe", "Untergruppe"},
    Texteintrag{"spalte.coiedodge", "Status (Coie/Dodge)"},
    Texteintrag{"spalte.newcombbukowski", "Status (Newcomb/Bukowski)"},
    Texteintrag{"status.titel", "Status der Personen"},
    Texteintrag{"uebersicht.titel", "Klassenübersicht"},
    Texteintrag{"uebersicht.tabelle", "Personen nach Namen"},
    Texteintrag{"lesehilfe.zahlen",
                "gewählt: wie viele andere diese Person wählen; abgelehnt: wie viele sie ablehnen; gegenseitig: wie "
                "viele ihrer Wahlen erwidert werden."},
    Texteintrag{"lesehilfe.untergruppe",
                "Untergruppe: Personen, die untereinander mehr Wahlen austauschen als mit den übrigen; „–“ heißt: in "
                "keiner."},
    Texteintrag{"lesehilfe.status",
                "Die beiden Status teilen nach Wahlen und Ablehnungen ein (beliebt, abgelehnt, unbeachtet, kontrovers, "
                "durchschnittlich); sie beschreiben die Stellung in der Gruppe, nicht die Person."},
    Texteintrag{"lesehilfe.bild",
                "Auf Seite 1 ist jede Person eine Form mit ihrem Namen; Pfeile sind Wahlen, rote gestrichelte Linien "
                "Ablehnungen, in der Mitte stehen die Meistgewählten."},
    Texteintrag{"lesehilfe.momentaufnahme",
                "Eine einzelne Befragung ist eine Momentaufnahme: Beziehungen ändern sich, darum die Ergebnisse im "
                "Gespräch prüfen und die Befragung später wiederholen."},
};

}  // namespace

// The span covers the array itself in table order and copies nothing, so callers may keep it or
// the views in it.
std::span<const Texteintrag> Oberflaechentexte() { return kTexte; }

// Searches from the front and compares whole names, byte for byte: "uebersicht.titel" does not
// stop at "uebersicht.titel.marke", and a different case or a trailing blank counts as another
// name.
std::string_view Oberflaechentext(std::string_view name)
{
    // Declaring the result as a pointer relies on the iterator of std::array being one, as it is
    // in libstdc++ and libc++.
    const auto* eintrag = std::find_if(kTexte.begin(), kTexte.end(), [&](const Texteintrag& e) { return e.name == name; });
    // This check has to come before the entry is used, since the end pointer refers to no entry.
    // The exception carries the requested name, which needs a std::string because a string_view
    // cannot be joined to a literal with + in C++20.
    if (eintrag == kTexte.end())
        throw std::out_of_range("kein Oberflächentext namens " + std::string(name));
    // The view's size counts UTF-8 bytes, not letters: "gewählt" has 7 letters and 8 bytes.
    return eintrag->text;
}

// Builds the object anew on each call, with the keys in table order, so the same table gives the
// same bytes.
std::string OberflaechentexteJson()
{
    std::string json = "{";
    for (const Texteintrag& eintrag : kTexte) {
        // Only the opening brace is there before the first entry, so the size is 1 and no comma is
        // set; from the second entry on it is larger and the comma goes in front. This keeps a
        // comma from standing before the closing brace, which JSON forbids. The test depends on
        // the string starting as exactly one character.
        if (json.size() > 1)
            json += ',';
        // Names and texts go through JsonText instead of being appended raw, because texts such as
        // "beschreibung" contain quotation marks that would otherwise end the JSON string early.
        JsonText(json, eintrag.name);
        json += ':';
        JsonText(json, eintrag.text);
    }
    return json + "}";
}
