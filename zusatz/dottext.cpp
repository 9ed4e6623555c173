#include "zusatz/dottext.h"

#include <charconv>
#include <cstdio>
#include <iterator>

// Graphviz reads numbers with a decimal point, whatever the locale says.
std::string DotZahl(double wert)
{
    char text[32];
#if __cpp_lib_to_chars >= 201611L
    const auto [ende, fehler] = std::to_chars(std::begin(text), std::end(text), wert, std::chars_format::fixed, 2);
    return fehler == std::errc() ? std::string(text, ende) : "0";
#else
    // A library without to_chars for doubles (WebAssembly's): printf rounds
    // the same way, and there the locale is always C.
    const int laenge = std::snprintf(text, sizeof text, "%.2f", wert);
    return laenge > 0 && laenge < static_cast<int>(sizeof text) ? std::string(text, static_cast<std::size_t>(laenge)) : "0";
#endif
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
