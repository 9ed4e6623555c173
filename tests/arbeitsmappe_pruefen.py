"""Reads a workbook back with openpyxl and holds it against the report beside it.

    python3 arbeitsmappe_pruefen.py MAPPE.xlsx OUT.txt IN.txt [ZEILEN_JE_BLATT [TRENNZEICHEN]] [--namen DATEI]

Every figure of section 1, the position table, the notes and the three
correlation tables must be a number cell that equals the report's figure at its
printed precision, in the matching number format; the groups, the listing and
the matrix must match cell for cell. The sheet "Status" must hold each
person's counts, recomputed from in.txt, as number cells, its values as
number cells with four decimals (or nothing where the line below the table
says why there is no status) and the subgroups of the position table. With --namen, every list of persons must
carry their names as text cells; without, no sheet may have a "Name" column.
Every sheet must print on A4 with its header rows on every page. Prints what
differs and exits 1 then.
"""

import math
import re
import sys

import openpyxl

fehler = []
T = ";"


def fehlt(text):
    if len(fehler) < 30:
        fehler.append(text)


def gedruckt(wort):
    """The printed figure, its tolerance and the number format it asks for."""
    wort = wort.strip()
    m = re.fullmatch(r"(-?)(\d)\.(\d+)E([+-]\d{4})", wort)
    if m:
        stellen = len(m.group(3))
        return float(wort), 0.5 * 10.0 ** (int(m.group(4)) - stellen), "0." + "0" * stellen + "E+0000"
    if "." in wort:
        stellen = len(wort.split(".")[1])
        return float(wort), 0.5 * 10.0**-stellen, "0." + "0" * stellen
    return float(wort), 0.5, "0"


def vergleichen(zelle, wort, wo):
    erwartet, toleranz, format_ = gedruckt(wort)
    wert = zelle.value
    if isinstance(wert, bool) or not isinstance(wert, (int, float)):
        fehlt(f"{wo}: {wert!r} is no number (report: {wort.strip()})")
        return
    # The report rounds half away from zero after 18 digits, so the exact
    # halfway point counts as a match.
    if abs(wert - erwartet) > toleranz * (1 + 1e-6) + 4 * math.ulp(erwartet):
        fehlt(f"{wo}: {wert!r} is not {wort.strip()} at its precision")
    if zelle.number_format != format_:
        fehlt(f"{wo}: format {zelle.number_format!r}, expected {format_!r}")


def zeilefinden(blatt, text):
    for r in range(1, blatt.max_row + 1):
        if blatt.cell(r, 1).value == text:
            return r
    fehlt(f"{blatt.title}: row {text!r} missing")
    return None


def zahlrechts(blatt, r, wo):
    """The first number cell right of column A in row r."""
    for c in range(2, blatt.max_column + 1):
        zelle = blatt.cell(r, c)
        if isinstance(zelle.value, (int, float)) and not isinstance(zelle.value, bool):
            return zelle, c
    fehlt(f"{wo}: no number in row {r}")
    return None, None


def namenpruefen(zelle, name, wo):
    if zelle.value != name or zelle.data_type != "s":
        fehlt(f"{wo}: {zelle.value!r} ({zelle.data_type}) instead of the text {name!r}")


def kopf(personen, namen):
    return ["Person"] + (["Name"] if namen else []) + personen


def drucken(blatt, titelzeilen, titelspalten=None):
    if str(blatt.page_setup.paperSize) != "9":
        fehlt(f"{blatt.title}: paper {blatt.page_setup.paperSize!r}, not A4")
    if blatt.print_title_rows != titelzeilen:
        fehlt(f"{blatt.title}: rows {blatt.print_title_rows!r} repeat on every page, not {titelzeilen!r}")
    if titelspalten is not None and blatt.print_title_cols != titelspalten:
        fehlt(f"{blatt.title}: columns {blatt.print_title_cols!r} repeat on every page, not {titelspalten!r}")


def abschnitt1(blatt, bericht):
    werte = bericht[1].split(T)
    for c, titel in enumerate(bericht[0].split(T)):
        r = zeilefinden(blatt, titel)
        if r is not None:
            zelle, _ = zahlrechts(blatt, r, titel)
            if zelle is not None:
                vergleichen(zelle, werte[c], f"section 1, {titel}")


def cliquen(blatt, bericht):
    """The groups, one a row under their title, as the report lists them."""
    titel = "Folgende Cliquen kommen vor:"
    r = next((k for k in range(1, blatt.max_row + 1) if blatt.cell(k, 1).value == titel), None)
    if titel not in bericht:
        if r is not None:
            fehlt("groups where the report has none")
        return
    if r is None:
        fehlt("the groups are missing")
        return
    b = bericht.index(titel) + 1
    while bericht[b].startswith("{"):
        r += 1
        if blatt.cell(r, 1).value != bericht[b]:
            fehlt(f"group {bericht[b]!r}: {blatt.cell(r, 1).value!r}")
        b += 1
    if blatt.cell(r + 1, 1).value is not None:
        fehlt(f"a group more than the report has: {blatt.cell(r + 1, 1).value!r}")


def positionen(blatt, bericht, n, namen):
    """The position table; returns each person's subgroup as the table shows it."""
    b = bericht.index("Positionszahlen der Individuen")
    r = zeilefinden(blatt, "Positionszahlen der Individuen")
    if r is None:
        return []
    titel = bericht[b + 1].split(T)[:16]
    soll = kopf(["Untergruppe"] + titel, namen)
    if [blatt.cell(r + 1, c).value for c in range(1, len(soll) + 1)] != soll:
        fehlt("header of the position table")
    drucken(blatt, f"${r + 1}:${r + 1}")
    # A missing fitToWidth is the file format's default, one page.
    if blatt.page_setup.orientation != "landscape" or blatt.page_setup.fitToWidth not in (1, None) or \
            blatt.page_setup.fitToHeight != 0 or not blatt.sheet_properties.pageSetUpPr.fitToPage:
        fehlt("Bericht is not printed across, one page wide")
    erste = len(soll) - 16 + 1
    gruppen = []
    for p in range(n):
        zeile = r + 2 + p
        zelle = blatt.cell(zeile, 1)
        if zelle.value != p + 1 or isinstance(zelle.value, bool):
            fehlt(f"Person column, row {p + 1}: {zelle.value!r}")
        if namen:
            namenpruefen(blatt.cell(zeile, 2), namen[p], f"position table, name {p + 1}")
        gruppen.append(blatt.cell(zeile, erste - 1).value)
        for c, wort in enumerate(bericht[b + 2 + p].split(T)[:16]):
            vergleichen(blatt.cell(zeile, erste + c), wort, f"position table, person {p + 1}, column {c + 1}")
    return gruppen


def anmerkungen(blatt, bericht):
    """Each value that a note names, in a cell of its own after the note's text."""
    notizen = 0
    for zeile in bericht:
        m = re.fullmatch(r"(Der maximale reelle Eigenwert .* ist: |Sie haben fuer die Anzahl Potenzen |"
                         r"Sie haben fuer PZRSeGN und PSRSeGN mit dem Faktor ) *(\S+)( gewaehlt| gerechnet\.)?", zeile)
        if m:
            notizen += 1
            r = zeilefinden(blatt, m.group(1))
            if r is None:
                continue
            zelle, c = zahlrechts(blatt, r, m.group(1))
            if zelle is None:
                continue
            vergleichen(zelle, m.group(2), f"value of the note {zeile!r}")
            nach = [blatt.cell(r, k).value for k in range(c + 1, blatt.max_column + 1)
                    if blatt.cell(r, k).value is not None]
            if nach != ([m.group(3)] if m.group(3) else []):
                fehlt(f"note {zeile!r} ends in {nach!r}")
    if notizen + bericht.count("Es gibt keine reellen Eigenwerte") != 4:
        fehlt(f"{notizen} notes with values")
    for text in ("Es gibt keine reellen Eigenwerte",
                 "Die Resultate von PZRSeGN und PSRSeGN stimmen deshalb mit PZRSoG und PSRSoG ueberein."):
        if bericht.count(text) != sum(1 for r in range(1, blatt.max_row + 1) if blatt.cell(r, 1).value == text):
            fehlt(f"note {text!r}")


def korrelationen(blatt, bericht):
    titel = None
    for titelzeile in ("Pearson-Korrelationskoeffizienten zwischen den Positionszahlenspalten",
                       "Spearman-Korrelationskoeffizienten zwischen den Positionszahlenspalten",
                       "Differenzen zwischen den beiden Korrelationskoeffizienten"):
        b = bericht.index(titelzeile)
        while not bericht[b].startswith(T):
            b += 1
        titel = bericht[b].split(T)[1:17]
        r = zeilefinden(blatt, titelzeile)
        if r is None:
            continue
        while r <= blatt.max_row and blatt.cell(r, 2).value != titel[0]:
            r += 1
        if [blatt.cell(r, c).value for c in range(2, 18)] != titel:
            fehlt(f"{titelzeile}: header")
        for i in range(16):
            zellen = bericht[b + 1 + i].split(T)
            if blatt.cell(r + 1 + i, 1).value != zellen[0]:
                fehlt(f"{titelzeile}: row label {i + 1}")
            for j in range(16):
                vergleichen(blatt.cell(r + 1 + i, j + 2), zellen[j + 1], f"{titelzeile[:8]} ({i + 1}, {j + 1})")
    drucken(blatt, None)


def bloeckelesen(bericht, n):
    """The report's listing: person, degree, count and matrix of each block, in its order."""
    bloecke = []
    k = bericht.index("und Summenbildung pro Matrix")
    while k < len(bericht):
        m = re.fullmatch(r"Beziehungsmatrix 1\. Grades der (\d+)\. Person:|"
                         r"Matrix der Beziehungen (\d+)-ten Grades der (\d+)-ten Person:", bericht[k])
        if m:
            person, grad = (int(m.group(1)), 1) if m.group(1) else (int(m.group(3)), int(m.group(2)))
            matrix = [[int(t) for t in bericht[k + 1 + p].split(T)[:n]] for p in range(n)]
            anzahl = int(bericht[k + 1 + n].rsplit(" ", 1)[1])
            bloecke.append((person, grad, anzahl, matrix))
            k += n + 1
        k += 1
    return bloecke


def liste(mappe, blaetter, bericht, n, namen, grenze):
    bloecke = bloeckelesen(bericht, n)
    vorn = len(kopf(["Grad", "Anzahl Beziehungen", "Zeile"], namen))
    zeilen = []
    for name in blaetter:
        blatt = mappe[name]
        if blatt.max_row > grenze:
            fehlt(f"{name} holds {blatt.max_row} rows, more than {grenze}")
        if [blatt.cell(1, c).value for c in range(1, vorn + n + 1)] != \
                kopf(["Grad", "Anzahl Beziehungen", "Zeile"], namen) + list(range(1, n + 1)):
            fehlt(f"header of {name}")
        drucken(blatt, "$1:$1", "$A:$" + "ABCDEF"[vorn - 1])
        for r in range(2, blatt.max_row + 1):
            if namen:
                zelle = blatt.cell(r, 2)
                person = blatt.cell(r, 1).value
                if isinstance(person, int) and 1 <= person <= n:
                    namenpruefen(zelle, namen[person - 1], f"{name}, row {r}")
        zeilen.extend(tuple(z[:1] + z[2:] if namen else z) for z in blatt.iter_rows(min_row=2, values_only=True))
    if len(zeilen) != len(bloecke) * n:
        fehlt(f"listing: {len(zeilen)} rows for {len(bloecke)} matrices")
    for nummer, (person, grad, anzahl, matrix) in enumerate(bloecke):
        for p in range(n):
            zeile = zeilen[nummer * n + p] if nummer * n + p < len(zeilen) else ()
            soll = (person, grad, anzahl if p == 0 else None, p + 1, *matrix[p])
            if zeile != soll:
                fehlt(f"listing, person {person}, degree {grad}, row {p + 1}: {zeile[:8]} instead of {soll[:8]}")


def beziehungsmatrix(blatt, eingabe, n, namen):
    """The input with the persons along both edges: numbers, and names under and beside them."""
    oben = 2 if namen else 1
    links = 2 if namen else 1
    if [blatt.cell(1, c).value for c in range(1, links + n + 1)] != kopf(list(range(1, n + 1)), namen):
        fehlt("header of Beziehungsmatrix")
    for p in range(n):
        if namen:
            namenpruefen(blatt.cell(2, links + 1 + p), namen[p], f"Beziehungsmatrix, column {p + 1}")
            namenpruefen(blatt.cell(oben + 1 + p, 2), namen[p], f"Beziehungsmatrix, row {p + 1}")
        zeile = [blatt.cell(oben + 1 + p, c).value for c in [1] + list(range(links + 1, links + n + 1))]
        if zeile != [p + 1] + eingabe[p * n:(p + 1) * n]:
            fehlt(f"Beziehungsmatrix, row {p + 1}")
    drucken(blatt, f"$1:${oben}", "$A:$" + "AB"[links - 1])


def untergruppen(blatt, gruppen, namen):
    """The members of each subgroup, one a row, as the position table's column has them."""
    r = zeilefinden(blatt, "Untergruppe")
    if r is None:
        return
    if [blatt.cell(r, c).value for c in range(1, 4)] != ["Untergruppe", "Person", "Name" if namen else None]:
        fehlt("header of Untergruppen")
    drucken(blatt, f"${r}:${r}")
    soll = sorted((g, p + 1) for p, g in enumerate(gruppen) if g is not None)
    ist = []
    for k in range(r + 1, blatt.max_row + 1):
        g, p = blatt.cell(k, 1).value, blatt.cell(k, 2).value
        if isinstance(g, int) and isinstance(p, int):
            ist.append((g, p))
            if namen and 1 <= p <= len(namen):
                namenpruefen(blatt.cell(k, 3), namen[p - 1], f"Untergruppen, person {p}")
    if ist != soll:
        fehlt(f"Untergruppen lists {ist} where the position table has {soll}")


STATUSSPALTEN = ["gewählt", "abgelehnt", "gegenseitig", "Wahlen", "Ablehnungen", "zLM", "zLL", "SP", "SI",
                 "Status Coie/Dodge", "p LM", "p LL", "p LM+LL", "Status Newcomb/Bukowski", "Untergruppe"]
STATUSNAMEN = {"beliebt", "abgelehnt", "unbeachtet", "kontrovers", "durchschnittlich", "nicht eingeordnet"}


def status(blatt, eingabe, n, gruppen, namen):
    """Counts from in.txt, values as numbers, groups as texts, the header frozen."""
    m = [eingabe[p * n:(p + 1) * n] for p in range(n)]
    links = 2 if namen else 1
    if [blatt.cell(3, c).value for c in range(1, links + 16)] != kopf(STATUSSPALTEN, namen):
        fehlt("header of Status")
        return
    drucken(blatt, "$3:$3")
    if blatt.freeze_panes != ("C4" if namen else "B4"):
        fehlt(f"Status: frozen at {blatt.freeze_panes}")
    ohne = any(isinstance(blatt.cell(r, 1).value, str) and "keine Statusgruppen" in blatt.cell(r, 1).value
               for r in range(4 + n, blatt.max_row + 1))
    for q in range(n):
        r = 4 + q
        wo = f"Status, person {q + 1}"
        if namen:
            namenpruefen(blatt.cell(r, 2), namen[q], wo)
        andere = [p for p in range(n) if p != q]
        soll = [q + 1, sum(m[p][q] > 0 for p in andere), sum(m[p][q] < 0 for p in andere),
                sum(m[p][q] > 0 and m[q][p] > 0 for p in andere), sum(m[q][p] > 0 for p in andere),
                sum(m[q][p] < 0 for p in andere)]
        ist = [blatt.cell(r, 1).value] + [blatt.cell(r, links + c).value for c in range(1, 6)]
        if ist != soll:
            fehlt(f"{wo}: counts {ist} instead of {soll}")
        for c in (6, 7, 8, 9, 11, 12, 13):
            zelle = blatt.cell(r, links + c)
            if ohne != (zelle.value is None) or (not ohne and (not isinstance(zelle.value, (int, float))
                                                               or isinstance(zelle.value, bool)
                                                               or zelle.number_format != "0.0000")):
                fehlt(f"{wo}, {STATUSSPALTEN[c - 1]}: {zelle.value!r} ({zelle.number_format})")
        for c in (10, 14):
            wert = blatt.cell(r, links + c).value
            if (wert is None) != ohne or (wert is not None and wert not in STATUSNAMEN):
                fehlt(f"{wo}, {STATUSSPALTEN[c - 1]}: {wert!r}")
        if blatt.cell(r, links + 15).value != gruppen[q]:
            fehlt(f"{wo}: subgroup {blatt.cell(r, links + 15).value!r}, the position table has {gruppen[q]!r}")


def main():
    args = [a for a in sys.argv[1:]]
    namen = []
    if "--namen" in args:
        k = args.index("--namen")
        namen = open(args[k + 1], encoding="utf-8-sig").read().splitlines()
        del args[k:k + 2]
    mappe = openpyxl.load_workbook(args[0])
    bericht = open(args[1], "rb").read().decode("cp1252").split("\r\n")
    eingabe = [int(t) for t in open(args[2]).read().split()]
    grenze = int(args[3]) if len(args) > 3 else 1048576
    global T
    T = args[4] if len(args) > 4 else ";"
    n = round(len(eingabe) ** 0.5)
    namen = [name.strip() for name in namen][:n]

    blaetter = mappe.sheetnames
    listen = [s for s in blaetter if s.startswith("Indirekte Beziehungen")]
    erwartet = ["Bericht", "Status", "Untergruppen", "Korrelationen", "Indirekte Beziehungen"] + \
        [f"Indirekte Beziehungen {k}" for k in range(2, len(listen) + 1)] + ["Beziehungsmatrix"]
    if blaetter[: len(erwartet)] != erwartet:
        fehlt(f"sheets {blaetter}")
        return
    for blatt in mappe.worksheets:
        if str(blatt.page_setup.paperSize) != "9":
            fehlt(f"{blatt.title}: not A4")

    bericht_ = mappe["Bericht"]
    abschnitt1(bericht_, bericht)
    cliquen(bericht_, bericht)
    gruppen = positionen(bericht_, bericht, n, namen)
    anmerkungen(bericht_, bericht)
    status(mappe["Status"], eingabe, n, gruppen, namen)
    untergruppen(mappe["Untergruppen"], gruppen, namen)
    korrelationen(mappe["Korrelationen"], bericht)
    liste(mappe, listen, bericht, n, namen, grenze)
    beziehungsmatrix(mappe["Beziehungsmatrix"], eingabe, n, namen)

    if mappe.properties.title != "Bericht der Netzwerkanalyse" or mappe.properties.creator != "Quarvelin":
        fehlt("document properties")


main()
for f in fehler:
    print(f)
sys.exit(1 if fehler else 0)
