#include "sozroutinen/personen.h"

#include "textio/textfile.h"

#include <algorithm>
#include <cstddef>

std::int32_t anzahlpersonen = 0;
integermatrix beziehungsmatrix;

namespace {

bool istfrei(std::int32_t slot) { return slot < 1; }

}  // namespace

integervektor personenliste(std::int32_t n)
{
    integervektor v(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        v[i] = i + 1;
    return v;
}

bool istelement(std::int32_t x, std::int32_t anzahl, const integervektor& v)
{
    for (std::int32_t i = 0; i < anzahl; ++i)
        if (v[i] == x)
            return true;
    return false;
}

integervektor& einfuegen(std::int32_t x, integervektor& v)
{
    // The scan is bounded by the network's size, not by the caller; the
    // vector's own length only keeps a short vector from being overrun.
    const std::size_t grenze = std::min(v.size(), static_cast<std::size_t>(std::max(anzahlpersonen, 0)));
    for (std::size_t i = 0; i < grenze; ++i) {
        if (istfrei(v[i])) {
            v[i] = x;
            break;
        }
    }
    return v;
}

integervektor erreichbare(const integermatrix& m, const integervektor& start, std::int32_t n)
{
    integervektor v(static_cast<std::size_t>(n), 0);
    v[0] = start[0];
    // Members found during the scan land behind slot j, so the same scan
    // reaches them in their turn.
    for (std::int32_t j = 0; j < n; ++j) {
        if (istfrei(v[j]))
            continue;
        const std::int32_t p = v[j];
        for (std::int32_t c = 1; c <= n; ++c) {
            if ((m[p - 1][c - 1] > 0 || m[c - 1][p - 1] > 0) && !istelement(c, n, v))
                einfuegen(c, v);
        }
    }
    return v;
}

integervektor differenz(const integervektor& a, const integervektor& b, std::int32_t n)
{
    integervektor r(static_cast<std::size_t>(n), 0);
    for (std::int32_t j = 0; j < n; ++j)
        if (!istelement(a[j], n, b))
            einfuegen(a[j], r);
    return r;
}

std::int32_t anzahlpositiv(const integervektor& v, std::int32_t n)
{
    std::int32_t c = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (v[i] > 0)
            ++c;
    return c;
}

void mengeausgeben(const integervektor& v, std::int32_t n)
{
    // Only the first c slots are written: they are the members because sets
    // are packed.
    const std::int32_t c = anzahlpositiv(v, n);
    if (c == 0)
        return;
    WriteChar('{');
    WriteInteger(v[0]);
    CheckResult();
    for (std::int32_t i = 1; i < c; ++i) {
        WriteText(", ");
        WriteInteger(v[i]);
        CheckResult();
    }
    WriteChar('}');
    CheckResult();
    EndLine();
    CheckResult();
}
