#include "zusatz/zusatzlauf.h"

#include "zusatz/arbeitsmappe.h"
#include "zusatz/soziogramm.h"

#include "textio/fehler.h"
#include "textio/namen.h"
#include "textio/textfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A file of an earlier run goes; one that is not there is no failure.
void entfernen(const std::string& datei)
{
    if (datei.empty())
        return;
    if (std::remove(datei.c_str()) != 0 && errno != ENOENT)
        FailSystemError();
}

// A new file beside datei whose name no other file has; created here, with the
// permissions of any new file, so that no one else can take the name.
std::string temporaerdateianlegen(const std::string& datei)
{
    const std::string::size_type schraegstrich = datei.rfind('/');
    const std::string ordner = schraegstrich == std::string::npos ? "" : datei.substr(0, schraegstrich + 1);
    const std::string name = schraegstrich == std::string::npos ? datei : datei.substr(schraegstrich + 1);
    for (unsigned versuch = 0;; ++versuch) {
        const std::string kandidat =
            ordner + "." + name + "." + std::to_string(getpid()) + "." + std::to_string(versuch) + ".tmp";
        const int fd = ::open(kandidat.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return kandidat;
        }
        if (errno != EEXIST)
            FailSystemError();
    }
}

void dateischreiben(const std::string& datei, std::string_view bytes)
{
    const int handle = ::open(datei.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (handle < 0)
        FailSystemError();
    std::size_t geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t stueck = ::write(handle, bytes.data() + geschrieben, bytes.size() - geschrieben);
        if (stueck < 0) {
            if (errno == EINTR)
                continue;
            const int fehler = errno;
            ::close(handle);
            errno = fehler;
            FailSystemError();
        }
        geschrieben += static_cast<std::size_t>(stueck);
    }
    if (::close(handle) != 0)
        FailSystemError();
}

}  // namespace

std::optional<Bildformat> BildformatZuDatei(std::string_view datei)
{
    const auto endet = [datei](std::string_view endung) {
        if (datei.size() <= endung.size())
            return false;
        const std::string_view ende = datei.substr(datei.size() - endung.size());
        return std::equal(ende.begin(), ende.end(), endung.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (endet(".svg"))
        return Bildformat::Svg;
    if (endet(".png"))
        return Bildformat::Png;
    return std::nullopt;
}

void GanzSchreiben(const std::string& datei, const std::function<void(const std::string& temporaer)>& schreiben)
{
    const std::string temporaer = temporaerdateianlegen(datei);
    try {
        schreiben(temporaer);
        if (std::rename(temporaer.c_str(), datei.c_str()) != 0)
            FailSystemError();
    } catch (...) {
        std::remove(temporaer.c_str());
        throw;
    }
}

void GanzSchreiben(const std::string& datei, std::string_view bytes)
{
    GanzSchreiben(datei, [&](const std::string& temporaer) { dateischreiben(temporaer, bytes); });
}

Laufergebnis AnalyseMitZusaetzen(const Parametertexte& texte, const Zusatzausgaben& zusaetze)
{
    std::vector<std::string> namen = NamenLesen(zusaetze.namen);
    Laufergebnis ergebnis = Analyse(texte, [&] {
        entfernen(zusaetze.arbeitsmappe);
        entfernen(zusaetze.soziogramm);
        entfernen(zusaetze.soziogrammpdf);
    });
    // The not-square text has no network to draw.
    const bool netz = ergebnis.art == Berichtsart::Vollstaendig;
    if (netz && !namen.empty()) {
        // in.txt may have changed since the names were counted.
        NamenAnzahlPruefen(namen, ergebnis.n, zusaetze.namen.empty() ? kNamensdatei : zusaetze.namen);
        ergebnis.namen = std::move(namen);
    }
    if (!zusaetze.soziogramm.empty() && netz)
        SoziogrammSchreiben(zusaetze.soziogramm, ergebnis, zusaetze.soziogrammart);
    if (!zusaetze.soziogrammpdf.empty() && netz)
        GanzSchreiben(zusaetze.soziogrammpdf, SoziogrammZeichnen(ergebnis, zusaetze.soziogrammart, Bildformat::Pdf));
    if (!zusaetze.arbeitsmappe.empty()) {
        // With both asked for, the workbook shows the same picture on a sheet of its own.
        const std::string bild = netz && !zusaetze.soziogramm.empty()
                                     ? SoziogrammZeichnen(ergebnis, zusaetze.soziogrammart, Bildformat::Png)
                                     : std::string();
        GanzSchreiben(zusaetze.arbeitsmappe,
                      [&](const std::string& temporaer) { ArbeitsmappeSchreiben(temporaer, ergebnis, bild); });
    }
    return ergebnis;
}
