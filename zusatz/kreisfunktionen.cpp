#include "zusatz/kreisfunktionen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// pi/2 split so that k times the first part is exact for the small k here.
constexpr double kHalbpiHoch = 1.57079632673412561417e+00;
constexpr double kHalbpiTief = 6.07710050650619224932e-11;

// The Taylor series in Horner's form, for |r| <= pi/4: the first term left
// out is below 1e-19 of the result.
double sinusnahe(double r)
{
    const double q = r * r;
    double s = 1.0;
    for (int k = 8; k >= 1; --k)
        s = 1.0 - q / static_cast<double>(2 * k * (2 * k + 1)) * s;
    return r * s;
}

double kosinusnahe(double r)
{
    const double q = r * r;
    double c = 1.0;
    for (int k = 9; k >= 1; --k)
        c = 1.0 - q / static_cast<double>((2 * k - 1) * 2 * k) * c;
    return c;
}

// x as k quarter turns and a rest of at most an eighth of a turn.
int viertel(double x, double& rest)
{
    const double k = std::floor(x / (kPi / 2.0) + 0.5);
    rest = (x - k * kHalbpiHoch) - k * kHalbpiTief;
    const long long ganz = static_cast<long long>(k) % 4;
    return static_cast<int>(ganz < 0 ? ganz + 4 : ganz);
}

// atan t for t in [0, 1]: past tan(pi/8) turned by pi/4, then the angle
// halved, and the series for |v| <= 0.2, whose first term left out is
// below 1e-18 of the result.
double arkustangensnahe(double t)
{
    constexpr double kTanAchtel = 0.41421356237309504880;
    const double drehung = t > kTanAchtel ? kPi / 4.0 : 0.0;
    const double u = t > kTanAchtel ? (t - 1.0) / (t + 1.0) : t;
    const double v = u / (1.0 + std::sqrt(1.0 + u * u));
    const double q = v * v;
    double s = 1.0 / 27.0;
    for (int k = 12; k >= 0; --k)
        s = 1.0 / static_cast<double>(2 * k + 1) - q * s;
    return drehung + 2.0 * v * s;
}

}  // namespace

double Sinus(double x)
{
    double r = 0.0;
    switch (viertel(x, r)) {
    case 0: return sinusnahe(r);
    case 1: return kosinusnahe(r);
    case 2: return -sinusnahe(r);
    default: return -kosinusnahe(r);
    }
}

double Kosinus(double x)
{
    double r = 0.0;
    switch (viertel(x, r)) {
    case 0: return kosinusnahe(r);
    case 1: return -sinusnahe(r);
    case 2: return -kosinusnahe(r);
    default: return sinusnahe(r);
    }
}

double Arkustangens(double y, double x)
{
    const double ax = std::abs(x), ay = std::abs(y);
    if (ax == 0.0 && ay == 0.0)
        return 0.0;
    double winkel = arkustangensnahe(std::min(ax, ay) / std::max(ax, ay));
    if (ay > ax)
        winkel = kPi / 2.0 - winkel;
    if (x < 0.0)
        winkel = kPi - winkel;
    return y < 0.0 ? -winkel : winkel;
}

double Arkussinus(double s)
{
    const double c = std::clamp(s, -1.0, 1.0);
    return Arkustangens(c, std::sqrt((1.0 - c) * (1.0 + c)));
}
