"""Holds the subgroups of many networks against networkx's Louvain method.

    python3 untergruppen_pruefen.py NETZE.txt [ANTEIL]

NETZE.txt holds one network after the other: a line with n (at least 1), n
lines of the matrix, and a line with the n subgroup numbers found for it. For each network
the script builds the undirected graph of weights max(0, m[p][q]) +
max(0, m[q][p]), runs louvain_communities with ten seeds and checks that the
modularity of the given subgroups (persons without one each alone) reaches
ANTEIL (default 0.98) of the best of them. It also checks the numbering: 1, 2,
... by lowest member, no subgroup of one, 0 exactly for the persons without
a positive tie, and that no single person would raise modularity by moving to
another group. Prints the worst ratio; prints what fails and exits 1.
"""

import sys

import networkx as nx
from networkx.algorithms.community import louvain_communities, modularity

SAATEN = range(10)


def netze(pfad):
    with open(pfad, encoding="ascii") as datei:
        zeilen = [z.split() for z in datei if z.strip()]
    i = 0
    while i < len(zeilen):
        n = int(zeilen[i][0])
        matrix = [[int(x) for x in zeile] for zeile in zeilen[i + 1 : i + 1 + n]]
        gruppen = [int(x) for x in zeilen[i + 1 + n]]
        yield matrix, gruppen
        i += n + 2


def graph(matrix):
    n = len(matrix)
    g = nx.Graph()
    g.add_nodes_from(range(n))
    for p in range(n):
        for q in range(p + 1, n):
            w = max(0, matrix[p][q]) + max(0, matrix[q][p])
            if w > 0:
                g.add_edge(p, q, weight=w)
    return g


def nummerierung(g, gruppen):
    """What is wrong with the numbering itself, or None."""
    erste = {}
    for p, nummer in enumerate(gruppen):
        if nummer > 0:
            erste.setdefault(nummer, p)
    if sorted(erste, key=erste.get) != list(range(1, len(erste) + 1)):
        return "Gruppen nicht nach kleinstem Mitglied nummeriert: %s" % gruppen
    for nummer in erste:
        if gruppen.count(nummer) < 2:
            return "Gruppe %d hat nur ein Mitglied" % nummer
    for p, nummer in enumerate(gruppen):
        if (nummer == 0) != (g.degree(p) == 0):
            return "Person %d: Gruppe %d bei %d Bindungen" % (p + 1, nummer, g.degree(p))
    return None


def einzelzug(g, gruppen):
    """A person who would raise modularity by moving to another group, or None.

    Compared in integers: the gain of joining group c times 2m is
    2m * w(p, c) - k(p) * K(c), with p itself taken out of its own group."""
    grad = dict(g.degree(weight="weight"))
    zweim = sum(grad.values())
    gruppe = [nummer if nummer > 0 else -1 - p for p, nummer in enumerate(gruppen)]
    summe = {}
    for p, c in enumerate(gruppe):
        summe[c] = summe.get(c, 0) + grad[p]
    for p, c in enumerate(gruppe):
        bindung = {}
        for q, daten in g[p].items():
            bindung[gruppe[q]] = bindung.get(gruppe[q], 0) + daten["weight"]
        bleiben = zweim * bindung.get(c, 0) - grad[p] * (summe[c] - grad[p])
        for d, w in bindung.items():
            if d != c and zweim * w - grad[p] * summe[d] > bleiben:
                return "Person %d stünde in einer anderen Gruppe besser" % (p + 1)
    return None


def verhaeltnis(g, gruppen):
    """Our modularity over the best of networkx's runs."""
    eigene = {}
    for p, nummer in enumerate(gruppen):
        eigene.setdefault(nummer if nummer > 0 else -1 - p, set()).add(p)
    unsere = modularity(g, eigene.values(), weight="weight")
    beste = max(modularity(g, louvain_communities(g, weight="weight", seed=s), weight="weight") for s in SAATEN)
    return unsere / beste if beste > 0 else 1.0, unsere, beste


def main():
    anteil = float(sys.argv[2]) if len(sys.argv) > 2 else 0.98
    fehler = []
    schlechtestes = (2.0, 0.0, 0.0, -1)
    anzahl = 0
    for nummer, (matrix, gruppen) in enumerate(netze(sys.argv[1])):
        anzahl += 1
        g = graph(matrix)
        falsch = nummerierung(g, gruppen) or einzelzug(g, gruppen)
        if falsch:
            fehler.append("Netz %d: %s" % (nummer, falsch))
        if g.number_of_edges() == 0:
            continue
        v, unsere, beste = verhaeltnis(g, gruppen)
        schlechtestes = min(schlechtestes, (v, unsere, beste, nummer))
        if v < anteil:
            fehler.append("Netz %d: Q = %.6f, networkx bestes Q = %.6f, Verhältnis %.4f" % (nummer, unsere, beste, v))
    v, unsere, beste, nummer = schlechtestes
    print("%d Netze, schlechtestes Verhältnis %.4f (Netz %d: Q = %.6f, networkx %.6f)" % (anzahl, v, nummer, unsere, beste))
    for f in fehler[:30]:
        print(f)
    sys.exit(1 if fehler else 0)


main()
