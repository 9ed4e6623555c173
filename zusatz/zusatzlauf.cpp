#include "zusatz/zusatzlauf.h"

#include "textio/fehler.h"
#include "textio/textfile.h"

#include <cerrno>
#include <cstdio>

namespace {

// A file of an earlier run goes; one that is not there is no failure.
void entfernen(const std::string& datei)
{
    if (datei.empty())
        return;
    if (std::remove(datei.c_str()) != 0 && errno != ENOENT)
        Fail(IoMessage(IoCodeOf(errno)));
}

}  // namespace

void AnalyseMitZusaetzen(const Parametertexte& texte, const Zusatzausgaben& zusaetze)
{
    Analyse(texte, [&] {
        entfernen(zusaetze.arbeitsmappe);
        entfernen(zusaetze.soziogramm);
    });
}
