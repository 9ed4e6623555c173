#include "sozroutinen/untergruppen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// The Louvain method of Blondel, Guillaume, Lambiotte and Lefebvre, "Fast
// unfolding of communities in large networks" (2008), at resolution 1: nodes
// move between communities while modularity grows, then each community
// becomes one node, until a level moves no node. A last round of single
// persons moving follows, the refinement of multilevel modularity clustering
// (Rotta and Noack, "Multilevel local search algorithms for modularity
// clustering", 2011) on the persons' level alone.

namespace {

// A symmetric network of node weights. Once nodes stand for communities,
// a[c][c] holds the weights inside c in both directions, so that the row sum
// is always the summed degree of the persons in c. Every sum stays below 2^63
// for networks of fewer than 46000 persons.
using gewichtsmatrix = std::vector<std::vector<std::int64_t>>;

gewichtsmatrix ungerichtet(const integermatrix& m, std::size_t n)
{
    gewichtsmatrix a(n, std::vector<std::int64_t>(n, 0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j)
                a[i][j] = std::int64_t{std::max(m[i][j], 0)} + std::int64_t{std::max(m[j][i], 0)};
    return a;
}

// The modularity gain of putting a node of degree grad, tied to community c
// by gebunden, into c of total degree summe (without the node), multiplied by
// the network's total degree zweim: integer, so no rounding decides a move.
__int128 gewinn(std::int64_t zweim, std::int64_t gebunden, std::int64_t grad, std::int64_t summe)
{
    return static_cast<__int128>(zweim) * gebunden - static_cast<__int128>(grad) * summe;
}

// The local moving phase: from the partition given, each node in turn, in
// order, moves to the neighbouring community of the greatest gain if that
// beats staying (ties go to the lowest community), until a pass moves none.
// Returns whether any node moved.
bool verschieben(const gewichtsmatrix& a, std::vector<std::size_t>& gemeinschaft)
{
    const std::size_t n = a.size();
    std::vector<std::int64_t> grad(n, 0);
    std::vector<std::int64_t> summe(n, 0);  // total degree of each community
    std::int64_t zweim = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            grad[i] += a[i][j];
        zweim += grad[i];
        summe[gemeinschaft[i]] += grad[i];
    }
    std::vector<std::int64_t> gebunden(n);  // weight from the node to each community
    bool bewegt = false;
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (std::size_t i = 0; i < n; ++i) {
            std::fill(gebunden.begin(), gebunden.end(), 0);
            for (std::size_t j = 0; j < n; ++j)
                if (j != i)
                    gebunden[gemeinschaft[j]] += a[i][j];
            const std::size_t alt = gemeinschaft[i];
            summe[alt] -= grad[i];
            std::size_t neu = alt;
            __int128 bester = gewinn(zweim, gebunden[alt], grad[i], summe[alt]);
            for (std::size_t c = 0; c < n; ++c) {
                if (c == alt || gebunden[c] == 0)
                    continue;
                const __int128 g = gewinn(zweim, gebunden[c], grad[i], summe[c]);
                if (g > bester) {
                    bester = g;
                    neu = c;
                }
            }
            summe[neu] += grad[i];
            gemeinschaft[i] = neu;
            weiter = weiter || neu != alt;
        }
        bewegt = bewegt || weiter;
    }
    return bewegt;
}

// Numbers the communities 0, 1, ... in the order of their first node and
// returns how many there are.
std::size_t umnummerieren(std::vector<std::size_t>& gemeinschaft)
{
    std::vector<std::size_t> nummer(gemeinschaft.size(), gemeinschaft.size());
    std::size_t anzahl = 0;
    for (std::size_t& c : gemeinschaft) {
        if (nummer[c] == gemeinschaft.size())
            nummer[c] = anzahl++;
        c = nummer[c];
    }
    return anzahl;
}

// The network of the communities: one node for each.
gewichtsmatrix zusammenfassen(const gewichtsmatrix& a, const std::vector<std::size_t>& gemeinschaft,
                              std::size_t anzahl)
{
    gewichtsmatrix b(anzahl, std::vector<std::int64_t>(anzahl, 0));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < a.size(); ++j)
            b[gemeinschaft[i]][gemeinschaft[j]] += a[i][j];
    return b;
}

std::vector<std::size_t> einzeln(std::size_t n)
{
    std::vector<std::size_t> gemeinschaft(n);
    for (std::size_t i = 0; i < n; ++i)
        gemeinschaft[i] = i;
    return gemeinschaft;
}

// The levels of the method from a partition of the persons, numbered from 0:
// the local moving phase on the network of its communities, then the
// communities found become the nodes, until a level moves no node.
void stufen(const gewichtsmatrix& personen, std::vector<std::size_t>& partition)
{
    gewichtsmatrix a = zusammenfassen(personen, partition, umnummerieren(partition));
    std::vector<std::size_t> gemeinschaft = einzeln(a.size());
    while (verschieben(a, gemeinschaft)) {
        const std::size_t anzahl = umnummerieren(gemeinschaft);
        for (std::size_t& c : partition)
            c = gemeinschaft[c];
        a = zusammenfassen(a, gemeinschaft, anzahl);
        gemeinschaft = einzeln(anzahl);
    }
}

// 1, 2, ... for the groups (labels above 0) of two persons or more, by
// their first person; 0 for the others.
integervektor nummerieren(const integervektor& marke)
{
    const std::size_t n = marke.size();
    std::vector<std::int32_t> groesse(n + 1, 0);
    for (const std::int32_t c : marke)
        ++groesse[static_cast<std::size_t>(c)];
    std::vector<std::int32_t> nummer(n + 1, 0);
    std::int32_t vergeben = 0;
    integervektor gruppe(n, 0);
    for (std::size_t p = 0; p < n; ++p) {
        const auto c = static_cast<std::size_t>(marke[p]);
        if (c == 0 || groesse[c] < 2)
            continue;
        if (nummer[c] == 0)
            nummer[c] = ++vergeben;
        gruppe[p] = nummer[c];
    }
    return gruppe;
}

// Whoever no other member of their group chooses leaves it (0), until
// everybody left is chosen within their own group: a subgroup is read as a
// circle of friends, and one-way choices of one's own must not put anybody
// into it.
void beschneiden(const integermatrix& m, integervektor& gruppe)
{
    const std::size_t n = gruppe.size();
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (std::size_t q = 0; q < n; ++q) {
            if (gruppe[q] == 0)
                continue;
            bool gewaehlt = false;
            for (std::size_t p = 0; p < n && !gewaehlt; ++p)
                gewaehlt = p != q && gruppe[p] == gruppe[q] && m[p][q] > 0;
            if (!gewaehlt) {
                gruppe[q] = 0;
                weiter = true;
            }
        }
    }
}

// Modularity times (2m)^2: over the communities, 2m times the weight inside
// less the square of the total degree.
__int128 modularitaet(const gewichtsmatrix& a, const std::vector<std::size_t>& gemeinschaft)
{
    const std::size_t n = a.size();
    std::vector<std::int64_t> innen(n, 0);
    std::vector<std::int64_t> summe(n, 0);
    std::int64_t zweim = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            zweim += a[i][j];
            summe[gemeinschaft[i]] += a[i][j];
            if (gemeinschaft[i] == gemeinschaft[j])
                innen[gemeinschaft[i]] += a[i][j];
        }
    __int128 q = 0;
    for (std::size_t c = 0; c < n; ++c)
        q += static_cast<__int128>(zweim) * innen[c] - static_cast<__int128>(summe[c]) * summe[c];
    return q;
}

// The levels end where no community gains by moving as a whole; a person may
// still fit better elsewhere. The levels go on from what the moves of single
// persons leave, until these find nothing.
std::vector<std::size_t> louvain(const gewichtsmatrix& personen)
{
    std::vector<std::size_t> gemeinschaft = einzeln(personen.size());
    do
        stufen(personen, gemeinschaft);
    while (verschieben(personen, gemeinschaft));
    return gemeinschaft;
}

// The order of the persons for start k > 0: a shuffle driven by a linear
// congruential generator of its own (Knuth's MMIX constants), since the
// standard library's shuffles differ between libraries.
std::vector<std::size_t> reihenfolge(std::size_t n, std::uint64_t k)
{
    std::vector<std::size_t> r = einzeln(n);
    std::uint64_t zustand = k;
    for (std::size_t i = n; i > 1; --i) {
        zustand = zustand * 6364136223846793005u + 1442695040888963407u;
        std::swap(r[i - 1], r[static_cast<std::size_t>((zustand >> 33) % i)]);
    }
    return r;
}

// The method from the persons in the order r, its communities given back in
// the matrix's order.
std::vector<std::size_t> louvainin(const gewichtsmatrix& personen, const std::vector<std::size_t>& r)
{
    const std::size_t n = personen.size();
    gewichtsmatrix b(n, std::vector<std::int64_t>(n, 0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            b[i][j] = personen[r[i]][r[j]];
    const std::vector<std::size_t> gefunden = louvain(b);
    std::vector<std::size_t> gemeinschaft(n);
    for (std::size_t i = 0; i < n; ++i)
        gemeinschaft[r[i]] = gefunden[i];
    return gemeinschaft;
}

// Starts from other orders of the persons: the method's result depends on
// the order, and where ties abound (rating scales) one order alone falls
// short of the best partitions by some per cent.
constexpr std::uint64_t kStarts = 10;

}  // namespace

integervektor modularitaetsgruppen(const integermatrix& m, std::int32_t n)
{
    const gewichtsmatrix personen = ungerichtet(m, static_cast<std::size_t>(std::max(n, 0)));
    std::vector<std::size_t> beste = louvain(personen);
    __int128 hoechste = modularitaet(personen, beste);
    for (std::uint64_t k = 1; k < kStarts; ++k) {
        std::vector<std::size_t> gemeinschaft = louvainin(personen, reihenfolge(personen.size(), k));
        const __int128 q = modularitaet(personen, gemeinschaft);
        if (q > hoechste) {
            hoechste = q;
            beste = std::move(gemeinschaft);
        }
    }
    integervektor marke(beste.size());
    for (std::size_t p = 0; p < beste.size(); ++p)
        marke[p] = static_cast<std::int32_t>(beste[p] + 1);
    return nummerieren(marke);
}

integervektor untergruppen(const integermatrix& m, std::int32_t n)
{
    integervektor gruppe = modularitaetsgruppen(m, n);
    beschneiden(m, gruppe);
    return nummerieren(gruppe);
}

std::vector<integervektor> untergruppenmitglieder(const integervektor& gruppe)
{
    const std::int32_t anzahl = gruppe.empty() ? 0 : std::max(*std::max_element(gruppe.begin(), gruppe.end()), 0);
    std::vector<integervektor> mitglieder(static_cast<std::size_t>(anzahl));
    for (std::size_t p = 0; p < gruppe.size(); ++p)
        if (gruppe[p] > 0)
            mitglieder[static_cast<std::size_t>(gruppe[p] - 1)].push_back(static_cast<std::int32_t>(p + 1));
    return mitglieder;
}
