// The random inputs of the native tests for the page's tests, which run them
// through the wasm module and the CLI: the differential test's random runs
// as JSON, or one random network as in.txt text.
//
//   quarvelin-zufallsfaelle faelle [number of runs, default 300]
//   quarvelin-zufallsfaelle netz PERSONEN DICHTE SEED [KLEINSTER GROESSTER]

#include "bench/netzgenerator.h"
#include "textio/json.h"
#include "zufallsfaelle.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A JSON string of UTF-8 text, quotes included.
std::string Json(std::string_view text)
{
    std::string json;
    JsonText(json, text);
    return json;
}

void FaelleSchreiben(int anzahl)
{
    std::mt19937 zufall(20261222);
    std::cout << "[";
    for (int fall = 0; fall < anzahl; ++fall) {
        const Zufallsfall f = NaechsterZufallsfall(zufall, fall);
        std::cout << (fall == 0 ? "\n" : ",\n") << "{\"eingabe\": " << Json(f.eingabe)
                  << ", \"texte\": {\"gewicht\": " << Json(f.texte.gewicht)
                  << ", \"potenzen\": " << Json(f.texte.potenzen)
                  << ", \"trennzeichen\": " << Json(f.texte.trennzeichen)
                  << ", \"indgewicht\": " << Json(f.texte.indgewicht) << "}}";
    }
    std::cout << "\n]\n";
}

template <typename T>
std::optional<T> Zahl(std::string_view text)
{
    T wert{};
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc() || ende != text.data() + text.size())
        return std::nullopt;
    return wert;
}

int Gebrauch()
{
    std::cerr << "Gebrauch: quarvelin-zufallsfaelle faelle [ANZAHL]\n"
                 "          quarvelin-zufallsfaelle netz PERSONEN DICHTE SEED [KLEINSTER GROESSTER]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view art = argc > 1 ? argv[1] : "";
    if (art == "faelle" && argc <= 3) {
        const auto anzahl = argc == 3 ? Zahl<int>(argv[2]) : 300;
        if (!anzahl || *anzahl < 0)
            return Gebrauch();
        FaelleSchreiben(*anzahl);
        return 0;
    }
    if (art == "netz" && (argc == 5 || argc == 7)) {
        const auto personen = Zahl<int>(argv[2]);
        const auto dichte = Zahl<double>(argv[3]);
        const auto seed = Zahl<std::uint32_t>(argv[4]);
        const auto kleinster = argc == 7 ? Zahl<int>(argv[5]) : 1;
        const auto groesster = argc == 7 ? Zahl<int>(argv[6]) : 3;
        if (!personen || *personen < 1 || !dichte || !seed || !kleinster || !groesster || *kleinster > *groesster)
            return Gebrauch();
        std::cout << ZufallsNetz(*personen, *dichte, *seed, *kleinster, *groesster);
        return 0;
    }
    return Gebrauch();
}
