#include "zusatz/dottext.h"

#include <cmath>
#include <iterator>

// Graphviz reads numbers with a decimal point, whatever the locale says. The
// text is written from the whole hundredths, rounded half away from zero:
// no C library's formatting takes part, and no build writes "-0.00".
std::string DotZahl(double wert)
{
    if (!(std::abs(wert) < 1e15))
        return "0";
    const long long hundertstel = std::llround(wert * 100.0);
    long long rest = hundertstel < 0 ? -hundertstel : hundertstel;
    char text[24];
    char* anfang = std::end(text);
    for (int stelle = 0; stelle < 3 || rest > 0; ++stelle, rest /= 10) {
        if (stelle == 2)
            *--anfang = '.';
        *--anfang = static_cast<char>('0' + rest % 10);
    }
    if (hundertstel < 0)
        *--anfang = '-';
    return std::string(anfang, std::end(text));
}

// For a DOT string that Graphviz also expands as an escString (tooltips): its
// reader halves backslashes and the expansion halves them again, and an
// ampersand would start an entity.
std::string DotText(std::string_view text)
{
    std::string aus;
    for (const char c : text) {
        if (c == '"')
            aus += "\\\"";
        else if (c == '\\')
            aus += "\\\\\\\\";
        else if (c == '&')
            aus += "&amp;";
        else
            aus += c;
    }
    return aus;
}

// For text in an HTML-like label: entities, and a backslash doubled so that
// no \N or \G expands.
std::string HtmlText(std::string_view text)
{
    std::string aus;
    for (const char c : text) {
        switch (c) {
        case '&': aus += "&amp;"; break;
        case '<': aus += "&lt;"; break;
        case '>': aus += "&gt;"; break;
        case '"': aus += "&quot;"; break;
        case '\\': aus += "\\\\"; break;
        default: aus += c;
        }
    }
    return aus;
}
