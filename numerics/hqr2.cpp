// hqr2: the shifted double-step QR iteration with the back-substitution.
#include "numerics/eigen.h"

#include <algorithm>

#include "numerics/fmath.h"
#include "basis/erweitert.h"

// The eigen solver's rule on floating-point operations (numerics/eigen.cpp)
// holds here too.

// cdiv: dividing by |br| + |bi| first keeps the products in range.
void ComplexDivide(erweitert ar, erweitert ai, erweitert br, erweitert bi, erweitert& cr,
                   erweitert& ci)
{
    erweitert s = erw::fabs(br) + erw::fabs(bi);
    const erweitert ars = ar / s;
    const erweitert ais = ai / s;
    const erweitert brs = br / s;
    const erweitert bis = bi / s;
    s = brs * brs + bis * bis;
    cr = (ars * brs + ais * bis) / s;
    ci = (ais * brs - ars * bis) / s;
}

namespace {

// The steps of hqr2, in its order. Negligibility is always tested as
// tst1 + small == tst1, without a machine-precision constant.

// hqr2, before the iteration: the sum of the Hessenberg part of the whole
// range, and the eigenvalues that the balancing split off.
erweitert HessenbergNorm(const TMatrix& a, int lb, int ub, int low, int high, TVector& wr, TVector& wi)
{
    erweitert norm = 0;
    int k = lb;
    for (int i = lb; i <= ub; ++i) {
        for (int j = k; j <= ub; ++j)
            norm += erw::fabs(a[i][j]);
        k = i;
        if (i < low || i > high) {
            wr[i] = a[i][i];
            wi[i] = 0;
        }
    }
    return norm;
}

// hqr2: the l from which rows l..en form an unreduced block, found by looking
// upwards from en for a negligible subdiagonal element.
int UnreducedBlockStart(const TMatrix& a, int low, int en, erweitert norm)
{
    int l = en;
    for (; l > low; --l) {
        erweitert s = erw::fabs(a[l - 1][l - 1]) + erw::fabs(a[l][l]);
        if (s == 0)
            s = norm;
        const erweitert tst1 = s;
        const erweitert tst2 = tst1 + erw::fabs(a[l][l - 1]);
        if (tst2 == tst1)
            break;
    }
    return l;
}

// hqr2: the exceptional shift after 10 and 20 steps without a split. t
// accumulates the shifts; x, y and w become the ad hoc shift of the step.
void ExceptionalShift(TMatrix& a, int low, int en, erweitert& t, erweitert& x, erweitert& y, erweitert& w)
{
    const int na = en - 1;
    const int enm2 = na - 1;
    t += x;
    for (int i = low; i <= en; ++i)
        a[i][i] -= x;
    const erweitert s = erw::fabs(a[en][na]) + erw::fabs(a[na][enm2]);
    x = erweitert(0.75L) * s;
    y = x;
    w = -erweitert(0.4375L) * s * s;
}

// hqr2: the lowest m >= l where two consecutive small subdiagonal elements let
// the double step begin, with the first column p, q, r of its shifted product.
int DoubleStepStart(const TMatrix& a, int l, int en, erweitert x, erweitert y, erweitert w, erweitert& p,
                    erweitert& q, erweitert& r)
{
    int m = en - 2;
    for (; m >= l; --m) {
        const erweitert zz = a[m][m];
        r = x - zz;
        erweitert s = y - zz;
        p = (r * s - w) / a[m + 1][m] + a[m][m + 1];
        q = a[m + 1][m + 1] - zz - r - s;
        r = a[m + 2][m + 1];
        s = erw::fabs(p) + erw::fabs(q) + erw::fabs(r);
        p = p / s;
        q = q / s;
        r = r / s;
        if (m == l)
            break;
        const erweitert tst1 =
            erw::fabs(p) * (erw::fabs(a[m - 1][m - 1]) + erw::fabs(zz) + erw::fabs(a[m + 1][m + 1]));
        const erweitert tst2 = tst1 + erw::fabs(a[m][m - 1]) * (erw::fabs(q) + erw::fabs(r));
        if (tst2 == tst1)
            break;
    }
    return m;
}

// hqr2: a reflection of the double QR step; x, y, zz combine the rows, q, r
// the columns.
struct Reflection {
    erweitert x, y, zz, q, r;
};

// hqr2: the reflection at k on rows k..k+2 (columns k..ub) and on columns
// k..k+2 of rows lb..lastRow and of z.
void ReflectThree(TMatrix& a, int lb, int ub, int low, int high, int k, int lastRow, Reflection h, TMatrix& z)
{
    for (int j = k; j <= ub; ++j) {
        const erweitert p = a[k][j] + h.q * a[k + 1][j] + h.r * a[k + 2][j];
        a[k][j] -= p * h.x;
        a[k + 1][j] -= p * h.y;
        a[k + 2][j] -= p * h.zz;
    }
    for (int i = lb; i <= lastRow; ++i) {
        const erweitert p = h.x * a[i][k] + h.y * a[i][k + 1] + h.zz * a[i][k + 2];
        a[i][k] -= p;
        a[i][k + 1] -= p * h.q;
        a[i][k + 2] -= p * h.r;
    }
    for (int i = low; i <= high; ++i) {
        const erweitert p = h.x * z[i][k] + h.y * z[i][k + 1] + h.zz * z[i][k + 2];
        z[i][k] -= p;
        z[i][k + 1] -= p * h.q;
        z[i][k + 2] -= p * h.r;
    }
}

// hqr2: the last reflection of a step, at k = en - 1, on two rows and columns.
void ReflectTwo(TMatrix& a, int lb, int ub, int low, int high, int k, int lastRow, Reflection h, TMatrix& z)
{
    for (int j = k; j <= ub; ++j) {
        const erweitert p = a[k][j] + h.q * a[k + 1][j];
        a[k][j] -= p * h.x;
        a[k + 1][j] -= p * h.y;
    }
    for (int i = lb; i <= lastRow; ++i) {
        const erweitert p = h.x * a[i][k] + h.y * a[i][k + 1];
        a[i][k] -= p;
        a[i][k + 1] -= p * h.q;
    }
    for (int i = low; i <= high; ++i) {
        const erweitert p = h.x * z[i][k] + h.y * z[i][k + 1];
        z[i][k] -= p;
        z[i][k + 1] -= p * h.q;
    }
}

// hqr2: one double QR step on rows l..en and columns m..en, each reflection
// applied also beyond the block and to z.
void DoubleQRStep(TMatrix& a, int lb, int ub, int low, int high, int l, int m, int en, erweitert p, erweitert q,
                  erweitert r, TMatrix& z)
{
    const int na = en - 1;
    const int mp2 = m + 2;
    // What the reduction left below the subdiagonal is written before it is read.
    for (int i = mp2; i <= en; ++i) {
        a[i][i - 2] = 0;
        if (i != mp2)
            a[i][i - 3] = 0;
    }

    erweitert x = 0;
    for (int k = m; k <= na; ++k) {
        const bool last = k == na;
        if (k != m) {
            p = a[k][k - 1];
            q = a[k + 1][k - 1];
            r = last ? 0 : a[k + 2][k - 1];
            x = erw::fabs(p) + erw::fabs(q) + erw::fabs(r);
            if (x == 0)
                continue;
            p = p / x;
            q = q / x;
            r = r / x;
        }
        const erweitert s = TransferSign(erw::sqrt(p * p + q * q + r * r), p);
        if (k != m)
            a[k][k - 1] = -s * x;
        else if (l != m)
            a[k][k - 1] = -a[k][k - 1];
        p = p + s;
        x = p / s;
        const erweitert y = q / s;
        const erweitert zz = r / s;
        q = q / p;
        r = r / p;
        const int lastRow = std::min(en, k + 3);
        if (!last)
            ReflectThree(a, lb, ub, low, high, k, lastRow, {x, y, zz, q, r}, z);
        else
            ReflectTwo(a, lb, ub, low, high, k, lastRow, {x, y, zz, q, r}, z);
    }
}

// hqr2: the plane rotation that makes the real pair na, en triangular, applied
// also beyond the block and to z; x is a[en][na], zz = p + sign(p) sqrt(q).
void RotateRealPair(TMatrix& a, int lb, int ub, int low, int high, int en, erweitert x, erweitert zz, TMatrix& z)
{
    const int na = en - 1;
    const erweitert s = erw::fabs(x) + erw::fabs(zz);
    erweitert p = x / s;
    erweitert q = zz / s;
    const erweitert r = erw::sqrt(p * p + q * q);
    p = p / r;
    q = q / r;
    for (int j = na; j <= ub; ++j) {
        zz = a[na][j];
        a[na][j] = q * zz + p * a[en][j];
        a[en][j] = q * a[en][j] - p * zz;
    }
    for (int i = lb; i <= en; ++i) {
        zz = a[i][na];
        a[i][na] = q * zz + p * a[i][en];
        a[i][en] = q * a[i][en] - p * zz;
    }
    for (int i = low; i <= high; ++i) {
        zz = z[i][na];
        z[i][na] = q * zz + p * z[i][en];
        z[i][en] = q * z[i][en] - p * zz;
    }
}

// hqr2: the 2 by 2 block na, en has split off, as a real or a complex pair.
void TwoRoots(TMatrix& a, int lb, int ub, int low, int high, int en, erweitert x, erweitert y, erweitert w,
              erweitert t, TVector& wr, TVector& wi, TMatrix& z)
{
    const int na = en - 1;
    erweitert p = (y - x) * erweitert(0.5L);
    erweitert q = p * p + w;
    erweitert zz = erw::sqrt(erw::fabs(q));
    a[en][en] = x + t;
    x = a[en][en];
    a[na][na] = y + t;
    if (q >= 0) {
        zz = p + TransferSign(zz, p);
        wr[na] = x + zz;
        wr[en] = wr[na];
        if (zz != 0)
            wr[en] = x - w / zz;
        wi[na] = 0;
        wi[en] = 0;
        RotateRealPair(a, lb, ub, low, high, en, a[en][na], zz, z);
    } else {
        wr[na] = x + p;
        wr[en] = x + p;
        wi[na] = zz;
        wi[en] = -zz;
    }
}

// hqr2, back-substitution: keeps the vector in columns von to en (en alone,
// or the pair na, en) from overflowing once 1/t is lost against t.
void GuardOverflow(TMatrix& a, int i, int von, int en, erweitert t)
{
    if (t == 0)
        return;
    const erweitert tst1 = t;
    const erweitert tst2 = tst1 + 1 / tst1;
    if (tst2 <= tst1) {
        for (int j = i; j <= en; ++j)
            for (int spalte = von; spalte <= en; ++spalte)
                a[j][spalte] = a[j][spalte] / t;
    }
}

// hqr2, back-substitution: the vector of the real eigenvalue p = wr[en] into
// column en. A pair i, i+1 above it is solved at i with the zz and s kept
// from i+1.
void RealVector(TMatrix& a, int lb, int en, const TVector& wr, const TVector& wi, erweitert norm)
{
    const erweitert p = wr[en];
    const int na = en - 1;
    erweitert s = 0;
    erweitert zz = 0;
    int m = en;
    a[en][en] = 1;
    for (int i = na; i >= lb; --i) {
        const erweitert w = a[i][i] - p;
        erweitert r = 0;
        for (int j = m; j <= en; ++j)
            r += a[i][j] * a[j][en];
        if (wi[i] < 0) {
            zz = w;
            s = r;
            continue;
        }
        m = i;
        if (wi[i] == 0) {
            erweitert t = w;
            if (t == 0) {
                // A repeated eigenvalue: perturb it just below the resolution of norm.
                const erweitert tst1 = norm;
                t = tst1;
                do {
                    t = erweitert(0.01L) * t;
                } while (norm + t > tst1);
            }
            a[i][en] = -r / t;
        } else {
            const erweitert x = a[i][i + 1];
            const erweitert y = a[i + 1][i];
            const erweitert q = (wr[i] - p) * (wr[i] - p) + wi[i] * wi[i];
            const erweitert t = (x * s - zz * r) / q;
            a[i][en] = t;
            if (erw::fabs(x) > erw::fabs(zz))
                a[i + 1][en] = (-r - w * t) / x;
            else
                a[i + 1][en] = (-s - y * t) / zz;
        }
        GuardOverflow(a, i, en, en, erw::fabs(a[i][en]));
    }
}

// hqr2, back-substitution: the vector of the complex pair na, en (q = wi[en]
// < 0) into columns na (real part) and en (imaginary part).
void ComplexVector(TMatrix& a, int lb, int en, const TVector& wr, const TVector& wi, erweitert norm)
{
    const erweitert p = wr[en];
    const erweitert q = wi[en];
    const int na = en - 1;
    erweitert r = 0;
    erweitert s = 0;
    erweitert zz = 0;
    int m = na;
    if (erw::fabs(a[en][na]) > erw::fabs(a[na][en])) {
        a[na][na] = q / a[en][na];
        a[na][en] = -(a[en][en] - p) / a[en][na];
    } else {
        ComplexDivide(0, -a[na][en], a[na][na] - p, q, a[na][na], a[na][en]);
    }
    a[en][na] = 0;
    a[en][en] = 1;
    for (int i = na - 1; i >= lb; --i) {
        const erweitert w = a[i][i] - p;
        erweitert ra = 0;
        erweitert sa = 0;
        for (int j = m; j <= en; ++j) {
            ra += a[i][j] * a[j][na];
            sa += a[i][j] * a[j][en];
        }
        if (wi[i] < 0) {
            zz = w;
            r = ra;
            s = sa;
            continue;
        }
        m = i;
        if (wi[i] == 0) {
            ComplexDivide(-ra, -sa, w, q, a[i][na], a[i][en]);
        } else {
            const erweitert x = a[i][i + 1];
            const erweitert y = a[i + 1][i];
            erweitert vr = (wr[i] - p) * (wr[i] - p) + wi[i] * wi[i] - q * q;
            const erweitert vi = (wr[i] - p) * 2 * q;
            if (vr == 0 && vi == 0) {
                const erweitert tst1 =
                    norm * (erw::fabs(w) + erw::fabs(q) + erw::fabs(x) + erw::fabs(y) + erw::fabs(zz));
                vr = tst1;
                do {
                    vr = erweitert(0.01L) * vr;
                } while (tst1 + vr > tst1);
            }
            ComplexDivide(x * r - zz * ra + q * sa, x * s - zz * sa - q * ra, vr, vi, a[i][na], a[i][en]);
            if (erw::fabs(x) > erw::fabs(zz) + erw::fabs(q)) {
                a[i + 1][na] = (-ra - w * a[i][na] + q * a[i][en]) / x;
                a[i + 1][en] = (-sa - w * a[i][en] - q * a[i][na]) / x;
            } else {
                ComplexDivide(-r - y * a[i][na], -s - y * a[i][en], zz, q, a[i + 1][na], a[i + 1][en]);
            }
        }
        // Two magnitudes: which of two equal ones comes back makes no difference.
        GuardOverflow(a, i, na, en, std::max(erw::fabs(a[i][na]), erw::fabs(a[i][en])));
    }
}

// hqr2, after the back-substitution: the vectors of the split-off eigenvalues,
// then the multiplication into z that gives the vectors of the balanced matrix.
void VectorsIntoZ(const TMatrix& a, int lb, int ub, int low, int high, TMatrix& z)
{
    for (int i = lb; i <= ub; ++i) {
        if (i >= low && i <= high)
            continue;
        for (int j = i; j <= ub; ++j)
            z[i][j] = a[i][j];
    }
    for (int j = ub; j >= low; --j) {
        const int m = std::min(j, high);
        for (int i = low; i <= high; ++i) {
            erweitert sum = 0;
            for (int k = low; k <= m; ++k)
                sum += z[i][k] * a[k][j];
            z[i][j] = sum;
        }
    }
}

// hqr2: the eigenvectors of the quasi-triangular matrix that the iteration
// left, for en = ub down to lb; a pair is solved at its second position.
void BackSubstitute(TMatrix& a, int lb, int ub, int low, int high, const TVector& wr, const TVector& wi,
                    TMatrix& z, erweitert norm)
{
    for (int en = ub; en >= lb; --en) {
        const erweitert q = wi[en];
        if (q > 0)
            continue;
        if (q == 0)
            RealVector(a, lb, en, wr, wi, norm);
        else
            ComplexVector(a, lb, en, wr, wi, norm);
    }
    VectorsIntoZ(a, lb, ub, low, high, z);
}

} // namespace

// hqr2: eigenvalues one or two at a time from the bottom of the block; t, the
// sum of the exceptional shifts, and the budget itn carry over from one
// eigenvalue to the next.
int HessenbergQR(TMatrix& a, int lb, int ub, int low, int high, TVector& wr, TVector& wi, TMatrix& z,
                 const std::atomic<bool>* anhalten)
{
    const erweitert norm = HessenbergNorm(a, lb, ub, low, high, wr, wi);

    int itn = 30 * (ub - lb + 1);
    int en = high;
    erweitert t = 0;
    while (en >= low) {
        const int na = en - 1;
        int its = 0;
        for (;;) {
            const int l = UnreducedBlockStart(a, low, en, norm);
            erweitert x = a[en][en];
            if (l == en) {
                a[en][en] = x + t;
                wr[en] = a[en][en];
                wi[en] = 0;
                en = na;
                break;
            }
            erweitert y = a[na][na];
            erweitert w = a[en][na] * a[na][en];
            if (l == na) {
                TwoRoots(a, lb, ub, low, high, en, x, y, w, t, wr, wi, z);
                en = na - 1;
                break;
            }
            if (itn == 0)
                return -en;
            if (anhalten != nullptr && anhalten->load(std::memory_order_relaxed))
                return kAngehalten;
            if (its == 10 || its == 20)
                ExceptionalShift(a, low, en, t, x, y, w);
            ++its;
            --itn;
            erweitert p = 0;
            erweitert q = 0;
            erweitert r = 0;
            const int m = DoubleStepStart(a, l, en, x, y, w, p, q, r);
            DoubleQRStep(a, lb, ub, low, high, l, m, en, p, q, r, z);
        }
    }

    if (norm == 0)
        return 0;
    BackSubstitute(a, lb, ub, low, high, wr, wi, z, norm);
    return 0;
}
