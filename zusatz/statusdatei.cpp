#include "zusatz/statusdatei.h"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace {

constexpr std::string_view kKopf =
    "Person;Name;gewählt;abgelehnt;gegenseitig;Wahlen;Ablehnungen;zLM;zLL;SP;SI;Status Coie/Dodge;p LM;p LL;"
    "p LM+LL;Status Newcomb/Bukowski;Untergruppe";

// Four decimals with a decimal comma, whatever the locale; a value that
// rounds to zero is "0,0000", never "-0,0000".
std::string dezimal(double wert)
{
    char text[48];
#if __cpp_lib_to_chars >= 201611L
    const auto [ende, fehler] = std::to_chars(std::begin(text), std::end(text), wert, std::chars_format::fixed, 4);
    std::string s = fehler == std::errc() ? std::string(text, ende) : "0";
#else
    // A library without to_chars for doubles (WebAssembly's): printf rounds
    // the same way, and there the locale is always C.
    const int laenge = std::snprintf(text, sizeof text, "%.4f", wert);
    std::string s = laenge > 0 && laenge < static_cast<int>(sizeof text) ? std::string(text, static_cast<std::size_t>(laenge)) : "0";
#endif
    if (s == "-0.0000")
        s.erase(0, 1);
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

// A name as one cell: quoted where it holds the separator, a quote or a line
// break; one that a spreadsheet would take for a formula gets an apostrophe
// in front, so that it stays text.
std::string zelle(std::string_view name)
{
    const bool formel = !name.empty() && std::string_view("=+-@").find(name.front()) != std::string_view::npos;
    std::string s(formel ? 1 : 0, '\'');
    s.append(name.data(), name.size());
    if (s.find_first_of(";\"\r\n") == std::string::npos)
        return s;
    std::string zitiert = "\"";
    for (const char c : s) {
        zitiert += c;
        if (c == '"')
            zitiert += '"';
    }
    return zitiert + "\"";
}

void zeile(std::string& csv, const Laufergebnis& e, std::size_t p)
{
    const Personenstatus& s = e.status.personen[p];
    const bool mitstatus = e.status.ohnestatus.empty();
    auto feld = [&csv](std::string_view text) {
        csv += ';';
        csv += text;
    };
    csv += std::to_string(p + 1);
    feld(p < e.namen.size() ? zelle(e.namen[p]) : "");
    for (const std::int32_t anzahl : {s.gewaehlt, s.abgelehnt, s.gegenseitig, s.wahlen, s.ablehnungen})
        feld(std::to_string(anzahl));
    for (const double wert : {s.zlm, s.zll, s.sp, s.si})
        feld(mitstatus ? dezimal(wert) : "");
    feld(Statusname(s.coiedodge));
    for (const double wert : {s.plm, s.pll, s.plmll})
        feld(mitstatus ? dezimal(wert) : "");
    feld(Statusname(s.newcombbukowski));
    const std::int32_t gruppe = p < e.untergruppen.size() ? e.untergruppen[p] : 0;
    feld(gruppe > 0 ? std::to_string(gruppe) : "");
    csv += "\r\n";
}

}  // namespace

std::string StatusCsv(const Laufergebnis& ergebnis)
{
    std::string csv = "\xEF\xBB\xBF";
    csv += kKopf;
    csv += "\r\n";
    for (std::size_t p = 0; p < ergebnis.status.personen.size(); ++p)
        zeile(csv, ergebnis, p);
    return csv;
}
