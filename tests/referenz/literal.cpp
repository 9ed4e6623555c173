/*
 * Computes columns of the position table with plain nested loops and strings these steps together
 * with the shared ones into a full run. LiteralAnalyse hands the sequence literaleschritte to
 * AnalyseMitSchritten. The steps take no arguments and pass their data through globals: they read
 * beziehungsmatrix and anzahlpersonen and fill positionszahlen, letztepotenz, the weights and the
 * eigenvalue results. spalten21bis25und27 lays out the table afresh, so it has to come before the
 * other column steps. LiteralIndirekt skips it and therefore needs the table of an earlier run.
 */
#include "tests/referenz/literal.h"

#include "run/cliquen.h"
#include "run/lauf.h"
#include "run/netzmasse.h"
#include "run/positionen.h"
#include "run/rundaten.h"
#include "run/tabellen.h"
#include "basis/gleitkomma.h"
#include "textio/textfile.h"
#include "textio/umwandlung.h"
#include "basis/erweitert.h"
#include "numerics/eigen.h"
#include "numerics/matrices.h"

namespace {

using Bits = std::vector<std::vector<std::int32_t>>;

// The sum is formed in extended precision but rounded to double after each single product. The
// last bits therefore depend on the order of t and on this rounding; an accumulator kept in
// extended precision could give different ones.
realmatrix produkt(const realmatrix& a, const realmatrix& b, std::int32_t n)
{
    realmatrix c(static_cast<std::size_t>(n), realvektor(static_cast<std::size_t>(n), 0.0));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t t = 0; t < n; ++t)
                c[i][j] = AlsDouble(static_cast<erweitert>(c[i][j]) +
                                              static_cast<erweitert>(a[i][t]) * b[t][j]);
    SurfacePendingFault();
    return c;
}

// Leaves basis + basis² + ... + basis^grenze in summe and the last power alone in potenz. With
// grenze 3 the body runs twice, for the square and the cube. grenze has to be at least 2, because
// the body runs before the test and the test asks for equality.
void potenzschleife(const realmatrix& basis, std::int32_t grenze, realmatrix& summe, realmatrix& potenz)
{
    const std::int32_t n = anzahlpersonen;
    potenz = basis;
    summe = basis;
    std::int32_t zaehler = 1;
    do {
        potenz = produkt(potenz, basis, n);
        summe = matrixsumme(potenz, summe, n);
        ++zaehler;
    } while (zaehler != grenze);
}

void spalten21bis25und27()
{
    const std::int32_t n = anzahlpersonen;
    // Sixteen columns, index k holding column 2.(k+1), so index 14 is column 2.15. Whatever an
    // earlier run left is dropped, and the later steps write into this layout.
    positionszahlen.assign(16, realvektor(static_cast<std::size_t>(n), 0.0));
    positionszahlen[0] = summen(beziehungsmatrix, n, Summenrichtung::Zeilen);
    const realmatrix b = zuruecksetzen(alsreal(beziehungsmatrix, n), n);
    positionszahlen[1] = summen(b, n, Summenrichtung::Zeilen);
    positionszahlen[2] = summen(beziehungsmatrix, n, Summenrichtung::Spalten);
    positionszahlen[3] = summen(b, n, Summenrichtung::Spalten);
    realmatrix summe;
    realmatrix potenz;
    // Here the powers run up to the number of persons, and the last power is thrown away with the
    // local matrix.
    potenzschleife(alsreal(beziehungsmatrix, n), n, summe, potenz);
    positionszahlen[4] = summen(summe, n, Summenrichtung::Zeilen);
    positionszahlen[6] = summen(summe, n, Summenrichtung::Spalten);
}

void spalten26und28()
{
    const std::int32_t n = anzahlpersonen;
    realmatrix summe;
    // Unlike columns 2.5 and 2.7 this stops at the power potenzen, which must be set by now, and
    // starts from the reset matrix. The last power stays in the global letztepotenz.
    potenzschleife(zuruecksetzen(alsreal(beziehungsmatrix, n), n), potenzen, summe, letztepotenz);
    positionszahlen[5] = summen(summe, n, Summenrichtung::Zeilen);
    positionszahlen[7] = summen(summe, n, Summenrichtung::Spalten);
}

void spalten211und212()
{
    const std::int32_t n = anzahlpersonen;
    const std::string& text = parametertexte.gewicht;
    // An empty parameter text means weight 1.
    gewicht = text.empty() ? 1.0 : AlsDouble(TextToReal(text));
    realmatrix m = zuruecksetzen(alsreal(beziehungsmatrix, n), n);
    realmatrix potenz = m;
    realmatrix summe = m;
    std::int32_t zaehler = 1;
    do {
        // m is scaled again in each round, so the weight's exponent grows faster than the power.
        // With the reset matrix B and weight 0.5, B² enters the sum times 0.5, B³ times 0.5 · 0.25
        // = 0.125 and B⁴ times 0.125 · 0.125 = 1/64.
        m = skalieren(m, n, gewicht);
        potenz = produkt(potenz, m, n);
        summe = matrixsumme(potenz, summe, n);
        ++zaehler;
    } while (zaehler != potenzen);
    positionszahlen[10] = summen(summe, n, Summenrichtung::Zeilen);
    positionszahlen[11] = summen(summe, n, Summenrichtung::Spalten);
}

// One eigen solve: the row of the eigenvector of the largest real eigenvalue
// (complex ones count as 0), normalised, that eigenvalue and the solver's code.
void eigenposition(bool zurueckgesetzt, realvektor& spalte, double& maxwert, std::int32_t& code)
{
    const std::int32_t n = anzahlpersonen;
    TMatrix a;
    TMatrix vektoren;
    TVector realteile;
    TVector imaginaerteile;
    AllocMatrix(a, n, n);
    AllocMatrix(vektoren, n, n);
    AllocVector(realteile, n);
    AllocVector(imaginaerteile, n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j) {
            // The solver's matrices and vectors count from 1, the network from 0, hence the shifts
            // by one here and below. In the reset variant zero and negative entries both become 0;
            // otherwise negative ones go in as they are.
            const std::int32_t wert = beziehungsmatrix[i][j];
            if (zurueckgesetzt)
                a[i + 1][j + 1] = wert > 0 ? erweitert(1.0L) : erweitert(0.0L);
            else
                a[i + 1][j + 1] = static_cast<erweitert>(wert);
        }
    code = EigenSolve(a, 1, n, realteile, imaginaerteile, vektoren);
    SurfacePendingFault();
    realvektor reelle(static_cast<std::size_t>(n), 0.0);
    // If the solver reports a code other than 0, its eigenvalues are not used: reelle stays all
    // zero and the maximum is taken over zeros. With eigenvalues 2 and 3 ± i the vector reads 2,
    // 0, 0, so the complex pair cannot win through its real part.
    if (code == 0)
        for (std::int32_t i = 0; i < n; ++i)
            if (imaginaerteile[i + 1] == erweitert(0.0L))
                reelle[i] = AlsDouble(realteile[i + 1]);
    const std::int32_t m = maximumindex(reelle, n);
    realvektor vektor(static_cast<std::size_t>(n), 0.0);
    // Column m + 1 of vektoren belongs to eigenvalue m, counted from 0.
    for (std::int32_t i = 0; i < n; ++i)
        vektor[i] = AlsDouble(vektoren[i + 1][m + 1]);
    spalte = normieren(vektor, n);
    maxwert = maximum(reelle, n);
}

void spalten213und214()
{
    eigenposition(false, positionszahlen[12], maxeigenwert, eigencode);
    eigenposition(true, positionszahlen[13], maxeigenwertzu, eigencodezu);
}

// The entries are 0 or 1, so their sum is the number of relationships.
std::int32_t einsen(const Bits& d, std::int32_t n)
{
    std::int32_t c = 0;
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t q = 0; q < n; ++q)
            c += d[r][q];
    return c;
}

void matrixschreiben(const Bits& d, std::int32_t n)
{
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t q = 0; q < n; ++q) {
            WriteInteger(d[r][q]);
            WriteText(trennzeichen);
        }
        EndLine();
        CheckResult();
    }
}

// The listing's count of degree grad of person i.
void anzahlschreiben(std::int32_t grad, std::int32_t i, std::int32_t c)
{
    WriteText("Die Anzahl Beziehungen ");
    WriteInteger(grad);
    WriteText(". Grades der ");
    WriteInteger(i + 1);
    WriteText(". Person betraegt: ");
    WriteInteger(c);
    EndLine();
    CheckResult();
    EndLine();
    CheckResult();
}

// The relationships one step on from d that e does not hold yet.
Bits naechstergrad(const Bits& d, const Bits& e, const Bits& leer, std::int32_t n)
{
    const integermatrix& a = beziehungsmatrix;
    Bits x = leer;
    // An entry stands for one choice p to q, not for a path from the starting person. If someone
    // chose p in the step before, each positive choice of p is a candidate. Say 0 chooses 1 and 1
    // chooses 2: d[0][1] leads to x[1][2].
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t p = 0; p < n; ++p)
            for (std::int32_t q = 0; q < n; ++q)
                if (d[r][p] == 1 && a[p][q] > 0)
                    x[p][q] = 1;
    // Choices counted at an earlier degree are struck out, and this is what ends the loop in
    // grade. If 0 and 1 choose each other, degree 1 holds 0 to 1, degree 2 holds 1 to 0, and
    // degree 3 would be 0 to 1 again and is left empty.
    for (std::int32_t p = 0; p < n; ++p)
        for (std::int32_t q = 0; q < n; ++q)
            if (e[p][q] == 1)
                x[p][q] = 0;
    return x;
}

// The degree loop of one person; schreiben writes the listing, otherwise the
// weighted count is returned.
double grade(std::int32_t i, double y, bool schreiben)
{
    const std::int32_t n = anzahlpersonen;
    const integermatrix& a = beziehungsmatrix;
    const Bits leer(static_cast<std::size_t>(n), std::vector<std::int32_t>(static_cast<std::size_t>(n), 0));
    Bits d = leer;
    // Degree 1 is person i's own positive choices, so only row i is filled; rejections do not
    // count.
    for (std::int32_t q = 0; q < n; ++q)
        d[i][q] = a[i][q] > 0 ? 1 : 0;
    if (schreiben) {
        WriteText("Beziehungsmatrix 1. Grades der ");
        WriteInteger(i + 1);
        WriteText(". Person:");
        EndLine();
        CheckResult();
        matrixschreiben(d, n);
    }
    std::int32_t c = einsen(d, n);
    double v = AlsDouble(static_cast<erweitert>(0.0) + c);
    if (schreiben)
        anzahlschreiben(1, i, c);
    // e gathers the choices of all degrees so far and must be extended only after the next degree
    // has been formed from it.
    Bits e = d;
    std::int32_t grad = 1;
    // The last pass finds nothing new. It adds 0 to the weighted count, but the listing still
    // shows its empty matrix and a count of 0. A person who chooses nobody never enters the loop.
    while (c > 0) {
        ++grad;
        d = naechstergrad(d, e, leer, n);
        c = einsen(d, n);
        // The weight y only matters for the returned value, which is why listing can pass 1.0.
        if (!schreiben)
            v = AlsDouble(static_cast<erweitert>(v) + static_cast<erweitert>(potenz(grad, y)) * c);
        for (std::int32_t p = 0; p < n; ++p)
            for (std::int32_t q = 0; q < n; ++q)
                if (d[p][q] == 1)
                    e[p][q] = 1;
        if (schreiben) {
            WriteText("Matrix der Beziehungen ");
            WriteInteger(grad);
            WriteText("-ten Grades der ");
            WriteInteger(i + 1);
            WriteText("-ten Person:");
            EndLine();
            CheckResult();
            matrixschreiben(d, n);
            anzahlschreiben(grad, i, c);
        }
    }
    if (schreiben) {
        WriteText("**********************");
        EndLine();
        CheckResult();
    }
    return v;
}

void spalten215und216()
{
    const std::int32_t n = anzahlpersonen;
    realmatrix summe;
    realmatrix potenz;
    potenzschleife(alsreal(beziehungsmatrix, n), n, summe, potenz);
    // The reset is applied to the finished sum of powers here, not to the network before
    // multiplying.
    positionszahlen[14] = summen(zuruecksetzen(summe, n), n, Summenrichtung::Zeilen);
    const std::string& text = parametertexte.indgewicht;
    indgewicht = text.empty() ? 1.0 : AlsDouble(TextToReal(text));
    realvektor v(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t i = 0; i < n; ++i)
        v[i] = grade(i, indgewicht, false);
    positionszahlen[15] = v;
}

void listing()
{
    EndLine();
    CheckResult();
    for (const char* zeile : {"Beziehungen indirekten Grades - wenn Beziehungen nur einmal gezaehlt werden",
                              "Detaillierte Auflistung der Beziehungsmatrixen i-ten Grades fuer jedes Person",
                              "und Summenbildung pro Matrix"}) {
        WriteText(zeile);
        EndLine();
        CheckResult();
    }
    EndLine();
    CheckResult();
    for (std::int32_t i = 0; i < anzahlpersonen; ++i)
        grade(i, 1.0, true);
}

void literaleschritte()
{
    // The order is part of the result: the report is written while the steps run, and the position
    // table can be printed only once the last column step is done. Groups are listed only when the
    // network is not connected.
    kopfzeileschreiben();
    masse11bis13schreiben();
    cliquenbilden();
    masse14und15schreiben();
    spalten21bis25und27();
    potenzenumwandeln();
    spalten26und28();
    mass16schreiben();
    if (!vernetzt)
        cliquenausgeben();
    spalten29und210();
    spalten211und212();
    spalten213und214();
    spalten215und216();
    positionstabelleausgeben();
    anmerkungenausgeben();
    korrelationstabellenausgeben(false);
    listing();
}

}  // namespace

Laufergebnis LiteralAnalyse(const Parametertexte& texte, const std::function<void()>& berichtgeoeffnet)
{
    return AnalyseMitSchritten(texte, literaleschritte, berichtgeoeffnet);
}

void LiteralIndirekt()
{
    spalten215und216();
    listing();
}
