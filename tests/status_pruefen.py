"""Holds the status table of quarvelin-cli --status against a computation of its own.

    python3 status_pruefen.py ORDNER...

Each ORDNER holds in.txt, status.csv written from it and, if the run had
one, namen.txt. The script checks the file's form (UTF-8 with BOM, ";",
CR LF, the header, one row per person, the decimal comma), recomputes every
count, both status groups and every value from in.txt, and checks the
subgroups' rule: every member of a subgroup is chosen by another member, no
subgroup has one member, and they are numbered by their smallest member.

z values come from the statistics module on Decimal numbers of 50 digits,
the Poisson-binomial probabilities from exact fractions; a printed value
must lie within half a unit of its fourth decimal. Prints a summary; prints
what fails and exits 1.
"""

import csv
import io
import statistics
import sys
from decimal import Decimal, getcontext
from fractions import Fraction
from pathlib import Path

getcontext().prec = 50

KOPF = ("Person;Name;gewählt;abgelehnt;gegenseitig;Wahlen;Ablehnungen;zLM;zLL;SP;SI;Status Coie/Dodge;"
        "p LM;p LL;p LM+LL;Status Newcomb/Bukowski;Untergruppe").split(";")
ALPHA = Fraction(5, 100)
# A bound reached exactly (to 40 digits) is not passed.
GENAU = Decimal("1e-40")


def matrix(ordner):
    zahlen = [int(x) for x in (ordner / "in.txt").read_text(encoding="ascii").split()]
    n = round(len(zahlen) ** 0.5)
    assert n * n == len(zahlen), "in.txt ist nicht quadratisch"
    return [zahlen[i * n:(i + 1) * n] for i in range(n)]


def zaehlen(m):
    n = len(m)
    andere = lambda q: [p for p in range(n) if p != q]
    return [{
        "gewählt": sum(m[p][q] > 0 for p in andere(q)),
        "abgelehnt": sum(m[p][q] < 0 for p in andere(q)),
        "gegenseitig": sum(m[p][q] > 0 and m[q][p] > 0 for p in andere(q)),
        "Wahlen": sum(m[q][p] > 0 for p in andere(q)),
        "Ablehnungen": sum(m[q][p] < 0 for p in andere(q)),
    } for q in range(n)]


def standardisiert(werte):
    mittel = statistics.mean(werte)
    s = statistics.stdev(werte)
    return [(w - mittel) / s for w in werte]


def coiedodge(zaehler):
    lm = standardisiert([Decimal(z["gewählt"]) for z in zaehler])
    ll = standardisiert([Decimal(z["abgelehnt"]) for z in zaehler])
    sp = standardisiert([a - b for a, b in zip(lm, ll)])
    si = standardisiert([a + b for a, b in zip(lm, ll)])
    gruppen = []
    for a, b, p, i in zip(lm, ll, sp, si):
        if p - 1 > GENAU and a > 0 and b < 0:
            g = "beliebt"
        elif p + 1 < -GENAU and a < 0 and b > 0:
            g = "abgelehnt"
        elif i + 1 < -GENAU and a < 0 and b < 0:
            g = "unbeachtet"
        elif i - 1 > GENAU and a > 0 and b > 0:
            g = "kontrovers"
        elif abs(p) < Decimal("0.5") - GENAU:
            g = "durchschnittlich"
        else:
            g = "nicht eingeordnet"
        gruppen.append(g)
    return lm, ll, sp, si, gruppen


def verteilung(chancen):
    f = [Fraction(1)]
    for c in chancen:
        g = [Fraction(0)] * (len(f) + 1)
        for j, v in enumerate(f):
            g[j] += v * (1 - c)
            g[j + 1] += v * c
        f = g
    return f


def newcombbukowski(zaehler):
    n = len(zaehler)
    ergebnis = []
    for q, z in enumerate(zaehler):
        rater = [zaehler[p] for p in range(n) if p != q]
        plus = [Fraction(r["Wahlen"], n - 1) for r in rater]
        minus = [Fraction(r["Ablehnungen"], n - 1) for r in rater]
        plm = sum(verteilung(plus)[z["gewählt"]:])
        pll = sum(verteilung(minus)[z["abgelehnt"]:])
        pbeide = sum(verteilung([a + b for a, b in zip(plus, minus)])[:z["gewählt"] + z["abgelehnt"] + 1])
        lm = Fraction(z["gewählt"]) - sum(plus)
        ll = Fraction(z["abgelehnt"]) - sum(minus)
        if plm <= ALPHA and ll < 0:
            g = "beliebt"
        elif pll <= ALPHA and lm < 0:
            g = "abgelehnt"
        elif (plm <= ALPHA and ll > 0) or (pll <= ALPHA and lm > 0):
            g = "kontrovers"
        elif pbeide <= ALPHA:
            g = "unbeachtet"
        else:
            g = "durchschnittlich"
        ergebnis.append((plm, pll, pbeide, g))
    return ergebnis


def ohne_status(m, zaehler):
    if len(m) < 3 or all(z["abgelehnt"] == 0 for z in zaehler):
        return True
    if len({z["gewählt"] for z in zaehler}) < 2 or len({z["abgelehnt"] for z in zaehler}) < 2:
        return True
    lm = standardisiert([Decimal(z["gewählt"]) for z in zaehler])
    ll = standardisiert([Decimal(z["abgelehnt"]) for z in zaehler])
    return any(max(v) - min(v) < GENAU for v in ([a - b for a, b in zip(lm, ll)], [a + b for a, b in zip(lm, ll)]))


def zahl(text):
    """A cell with four decimals and a decimal comma."""
    assert "." not in text and len(text.split(",")[-1]) == 4, f"keine Zahl mit vier Dezimalen: {text!r}"
    return Decimal(text.replace(",", "."))


def zeilen(ordner):
    roh = (ordner / "status.csv").read_bytes()
    assert roh.startswith(b"\xef\xbb\xbf"), "status.csv beginnt nicht mit der BOM"
    assert roh.endswith(b"\r\n") and roh.count(b"\n") == roh.count(b"\r\n"), "nicht jede Zeile endet mit CR LF"
    leser = csv.reader(io.StringIO(roh[3:].decode("utf-8"), newline=""), delimiter=";")
    tabelle = list(leser)
    assert tabelle[0] == KOPF, f"Kopfzeile {tabelle[0]}"
    return tabelle[1:]


def namen(ordner, n):
    datei = ordner / "namen.txt"
    if not datei.exists():
        return [""] * n
    liste = [z.strip() for z in datei.read_text(encoding="utf-8-sig").splitlines()]
    return ["'" + x if x[:1] in "=+-@" else x for x in liste[:n]]


def untergruppen_pruefen(m, gruppen):
    mitglieder = {}
    for p, g in enumerate(gruppen):
        if g:
            mitglieder.setdefault(g, []).append(p)
    assert sorted(mitglieder) == list(range(1, len(mitglieder) + 1)), "Untergruppen nicht 1, 2, ... nummeriert"
    ersten = [mitglieder[g][0] for g in sorted(mitglieder)]
    assert ersten == sorted(ersten), "Untergruppen nicht nach ihrem kleinsten Mitglied nummeriert"
    for g, personen in mitglieder.items():
        assert len(personen) > 1, f"Untergruppe {g} hat ein Mitglied"
        for q in personen:
            assert any(m[p][q] > 0 for p in personen if p != q), f"Person {q + 1} in Untergruppe {g} wählt dort niemand"


def pruefen(ordner):
    m = matrix(ordner)
    n = len(m)
    tabelle = zeilen(ordner)
    assert len(tabelle) == n, f"{len(tabelle)} Zeilen für {n} Personen"
    zaehler = zaehlen(m)
    mitstatus = not ohne_status(m, zaehler)
    if mitstatus:
        lm, ll, sp, si, cd = coiedodge(zaehler)
        nb = newcombbukowski(zaehler)
    erwartete_namen = namen(ordner, n)
    gruppen = []
    for q, zeile in enumerate(tabelle):
        ort = f"Person {q + 1}"
        assert len(zeile) == len(KOPF), f"{ort}: {len(zeile)} Zellen"
        assert zeile[0] == str(q + 1) and zeile[1] == erwartete_namen[q], f"{ort}: {zeile[:2]}"
        for k, spalte in enumerate(KOPF[2:7]):
            assert int(zeile[2 + k]) == zaehler[q][spalte], f"{ort}, {spalte}: {zeile[2 + k]}"
        if mitstatus:
            werte = [lm[q], ll[q], sp[q], si[q]] + [Decimal(x.numerator) / Decimal(x.denominator) for x in nb[q][:3]]
            zellen = zeile[7:11] + zeile[12:15]
            for spalte, wert, text in zip(KOPF[7:11] + KOPF[12:15], werte, zellen):
                assert abs(zahl(text) - wert) <= Decimal("0.00005") + GENAU, f"{ort}, {spalte}: {text} statt {wert:.6f}"
            assert zeile[11] == cd[q], f"{ort}, Coie/Dodge: {zeile[11]} statt {cd[q]}"
            assert zeile[15] == nb[q][3], f"{ort}, Newcomb/Bukowski: {zeile[15]} statt {nb[q][3]}"
        else:
            assert all(x == "" for x in zeile[7:16]), f"{ort}: Status ohne Status der Klasse"
        gruppen.append(int(zeile[16]) if zeile[16] else 0)
    untergruppen_pruefen(m, gruppen)
    return mitstatus, (cd if mitstatus else []) + [g for *_, g in (nb if mitstatus else [])]


def main():
    fehler = 0
    gruppen = {}
    klassen = 0
    for name in sys.argv[1:]:
        try:
            mitstatus, alle = pruefen(Path(name))
            klassen += mitstatus
            for g in alle:
                gruppen[g] = gruppen.get(g, 0) + 1
        except AssertionError as e:
            print(f"{name}: {e}")
            fehler += 1
    print(f"{len(sys.argv) - 1} Tabellen, {klassen} mit Status; Gruppen beider Arten: "
          + ", ".join(f"{g} {k}" for g, k in sorted(gruppen.items())))
    sys.exit(1 if fehler else 0)


if __name__ == "__main__":
    main()
