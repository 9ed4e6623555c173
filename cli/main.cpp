// quarvelin-cli: the analysis without a window, for scripts and batches.

#include "run/analyse.h"
#include "run/fortschritt.h"
#include "textio/fehler.h"
#include "textio/umwandlung.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view kUsage =
    "Aufruf: quarvelin-cli [-C ORDNER] [--gewicht TEXT] [--potenzen TEXT]\n"
    "                      [--trennzeichen TEXT] [--indgewicht TEXT]\n"
    "\n"
    "Liest die Beziehungsmatrix aus in.txt und schreibt den Bericht nach out.txt,\n"
    "beide im aktuellen Ordner oder im ORDNER von -C.\n"
    "\n"
    "  -C ORDNER             in ORDNER statt im aktuellen Ordner arbeiten\n"
    "  --gewicht TEXT        Gewicht x der ersten k Potenzen (leer: 1)\n"
    "  --potenzen TEXT       Anzahl k der Potenzen (leer: Anzahl der Personen)\n"
    "  --trennzeichen TEXT   Trennzeichen der Ausgabe (leer: ;)\n"
    "  --indgewicht TEXT     Gewicht der indirekten Beziehungen (leer: 1)\n"
    "  --help                diese Hilfe\n"
    "  --version             die Version\n"
    "\n"
    "Jeder TEXT wird genommen, wie er im Fenster eingetippt wäre.\n"
    "Exit-Status: 0 Bericht geschrieben, 1 Lauf mit Fehler beendet, 2 falscher Aufruf.\n";

// On a terminal, long runs show which step they are in and how far it is,
// redrawn on one line at most ten times a second.
class Fortschrittsanzeige {
public:
    Fortschrittsanzeige()
    {
        if (::isatty(STDERR_FILENO) == 0)
            return;
        SetFortschrittsmelder([this](std::string_view schritt, std::int64_t erledigt, std::int64_t gesamt) {
            const auto jetzt = std::chrono::steady_clock::now();
            if (jetzt - zuletzt_ < std::chrono::milliseconds(100))
                return;
            zuletzt_ = jetzt;
            std::fprintf(stderr, "\r\033[K%.*s: %lld von %lld", static_cast<int>(schritt.size()), schritt.data(),
                         static_cast<long long>(erledigt), static_cast<long long>(gesamt));
            angezeigt_ = true;
        });
        zuletzt_ = std::chrono::steady_clock::now();
    }
    ~Fortschrittsanzeige() { loeschen(); }

    void loeschen()
    {
        SetFortschrittsmelder(nullptr);
        if (angezeigt_)
            std::fputs("\r\033[K", stderr);
        angezeigt_ = false;
    }

private:
    std::chrono::steady_clock::time_point zuletzt_;
    bool angezeigt_ = false;
};

int BadUsage(const std::string& why)
{
    std::fprintf(stderr, "quarvelin-cli: %s\n\n%.*s", why.c_str(), static_cast<int>(kUsage.size()), kUsage.data());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    Parametertexte texte;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("quarvelin-cli %s\n", QUARVELIN_VERSION);
            return 0;
        }
        std::string* target = nullptr;
        std::string_view name = arg;
        std::string_view inlineValue;
        bool hasInline = false;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInline = true;
        }
        if (name == "-C")
            target = &folder;
        else if (name == "--gewicht")
            target = &texte.gewicht;
        else if (name == "--potenzen")
            target = &texte.potenzen;
        else if (name == "--trennzeichen")
            target = &texte.trennzeichen;
        else if (name == "--indgewicht")
            target = &texte.indgewicht;
        else
            return BadUsage("unbekannte Option " + std::string(arg));
        if (hasInline) {
            *target = std::string(inlineValue);
        } else {
            if (i + 1 >= argc)
                return BadUsage("zu " + std::string(arg) + " fehlt der Wert");
            *target = argv[++i];
        }
    }

    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "quarvelin-cli: Ordner %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }

    ReadDecimalSeparator();
    Fortschrittsanzeige anzeige;
    try {
        Analyse(texte);
    } catch (const Failure& failure) {
        anzeige.loeschen();
        std::fprintf(stderr, "%s\n", DisplayText(failure.what()).c_str());
        return 1;
    }
    return 0;
}
