"""Reads a workbook back with openpyxl and holds it against the report beside it.

    python3 arbeitsmappe_pruefen.py MAPPE.xlsx OUT.txt IN.txt [ZEILEN_JE_BLATT [TRENNZEICHEN]]

Every figure of section 1, the position table, the notes and the three
correlation tables must be a number cell that equals the report's figure at its
printed precision, in the matching number format; the listing and the matrix
must match cell for cell. Prints what differs and exits 1 then.
"""

import math
import re
import sys

import openpyxl

fehler = []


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


def zeilefinden(blatt, text, ab=1):
    for r in range(ab, blatt.max_row + 1):
        if blatt.cell(r, 1).value == text:
            return r
    fehlt(f"row {text!r} missing")
    return None


def main():
    mappe = openpyxl.load_workbook(sys.argv[1])
    bericht = open(sys.argv[2], "rb").read().decode("cp1252").split("\r\n")
    eingabe = [int(t) for t in open(sys.argv[3]).read().split()]
    grenze = int(sys.argv[4]) if len(sys.argv) > 4 else 1048576
    global T
    T = sys.argv[5] if len(sys.argv) > 5 else ";"
    n = round(len(eingabe) ** 0.5)

    namen = mappe.sheetnames
    listen = [s for s in namen if s.startswith("Indirekte Beziehungen")]
    erwartet = ["Bericht"] + ["Indirekte Beziehungen"] + [f"Indirekte Beziehungen {k}" for k in range(2, len(listen) + 1)]
    if namen[: len(erwartet) + 1] != erwartet + ["Beziehungsmatrix"]:
        fehlt(f"sheets {namen}")
    blatt = mappe["Bericht"]

    # Section 1.
    werte = bericht[1].split(T)
    for c in range(6):
        if blatt.cell(1, c + 1).value != bericht[0].split(T)[c]:
            fehlt(f"label 1.{c + 1}")
        vergleichen(blatt.cell(2, c + 1), werte[c], f"section 1, cell {c + 1}")

    # Position table with its "Person" column.
    b = bericht.index("Positionszahlen der Individuen")
    r = zeilefinden(blatt, "Positionszahlen der Individuen")
    if r is None:
        return
    titel = bericht[b + 1].split(T)[:16]
    if [blatt.cell(r + 1, c).value for c in range(1, 18)] != ["Person"] + titel:
        fehlt("header of the position table")
    for p in range(n):
        zelle = blatt.cell(r + 2 + p, 1)
        if zelle.value != p + 1 or isinstance(zelle.value, bool):
            fehlt(f"Person column, row {p + 1}: {zelle.value!r}")
        for c, wort in enumerate(bericht[b + 2 + p].split(T)[:16]):
            vergleichen(blatt.cell(r + 2 + p, c + 2), wort, f"position table, person {p + 1}, column {c + 1}")

    # The notes: each value that a line names, in the cell before it.
    notizen = bericht.count("Es gibt keine reellen Eigenwerte")
    for zeile in bericht:
        m = re.match(r"(Der maximale reelle Eigenwert .* ist: |Sie haben fuer die Anzahl Potenzen |"
                     r"Sie haben fuer PZRSeGN und PSRSeGN mit dem Faktor ) *(\S+)", zeile)
        if m:
            notizen += 1
            gefunden = [k for k in range(1, blatt.max_row + 1) if blatt.cell(k, 2).value == zeile]
            if not gefunden:
                fehlt(f"note {zeile!r} missing")
            else:
                vergleichen(blatt.cell(gefunden[0], 1), m.group(2), f"value of the note {zeile!r}")

    if notizen != 4:
        fehlt(f"{notizen} notes with values instead of 4")

    # The three correlation tables.
    for titelzeile in ("Pearson-Korrelationskoeffizienten zwischen den Positionszahlenspalten",
                       "Spearman-Korrelationskoeffizienten zwischen den Positionszahlenspalten",
                       "Differenzen zwischen den beiden Korrelationskoeffizienten"):
        b = bericht.index(titelzeile)
        while not bericht[b].startswith(T):
            b += 1
        r = zeilefinden(blatt, titelzeile)
        if r is None:
            continue
        while blatt.cell(r, 2).value != titel[0]:
            r += 1
        for i in range(16):
            zellen = bericht[b + 1 + i].split(T)
            if blatt.cell(r + 1 + i, 1).value != zellen[0]:
                fehlt(f"{titelzeile}: row label {i + 1}")
            for j in range(16):
                vergleichen(blatt.cell(r + 1 + i, j + 2), zellen[j + 1], f"{titelzeile[:8]} ({i + 1}, {j + 1})")

    # The listing: one block of n rows per matrix of the report, in its order.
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
    zeilen = []
    for name in listen:
        liste = mappe[name]
        if liste.max_row > grenze:
            fehlt(f"{name} holds {liste.max_row} rows, more than {grenze}")
        if [liste.cell(1, c).value for c in range(1, 5)] != ["Person", "Grad", "Anzahl Beziehungen", "Zeile"]:
            fehlt(f"header of {name}")
        zeilen.extend(liste.iter_rows(min_row=2, values_only=True))
    if len(zeilen) != len(bloecke) * n:
        fehlt(f"listing: {len(zeilen)} rows for {len(bloecke)} matrices")
    for nummer, (person, grad, anzahl, matrix) in enumerate(bloecke):
        for p in range(n):
            zeile = zeilen[nummer * n + p] if nummer * n + p < len(zeilen) else ()
            soll = (person, grad, anzahl if p == 0 else None, p + 1, *matrix[p])
            if tuple(zeile) != soll:
                fehlt(f"listing, person {person}, degree {grad}, row {p + 1}: {zeile[:8]} instead of {soll[:8]}")

    # The input matrix with the person numbers along both edges.
    matrixblatt = mappe["Beziehungsmatrix"]
    zeilen = list(matrixblatt.iter_rows(values_only=True))
    if list(zeilen[0]) != [None] + list(range(1, n + 1)):
        fehlt("header of Beziehungsmatrix")
    for p in range(n):
        if list(zeilen[p + 1]) != [p + 1] + eingabe[p * n:(p + 1) * n]:
            fehlt(f"Beziehungsmatrix, row {p + 1}")

    if mappe.properties.title != "Bericht der Netzwerkanalyse" or mappe.properties.creator != "Quarvelin":
        fehlt("document properties")


main()
for f in fehler:
    print(f)
sys.exit(1 if fehler else 0)
