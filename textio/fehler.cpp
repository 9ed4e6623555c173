#include "textio/fehler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <string>
#include <new>

// The errno values that mean what the table's codes mean; any other keeps its
// own number, clear of the table's codes (EIO is 5, as is the code of
// "Dateizugriff verweigert").
int IoCodeOf(int error)
{
    switch (error) {
    case ENOENT: return kDateiNichtGefunden;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kUngueltigerDateiname;
    case EMFILE:
    case ENFILE: return kZuVieleDateien;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return kZugriffVerweigert;
    default: return kSystemfehler + error;
    }
}

void FailSystemError() { Fail(IoMessage(IoCodeOf(errno))); }

std::string IoMessage(int code)
{
    switch (code) {
    case kDateiNichtGefunden: return "Datei nicht gefunden";
    case kUngueltigerDateiname: return "Ungültiger Dateiname";
    case kZuVieleDateien: return "Zu viele geöffnete Dateien";
    case kZugriffVerweigert: return "Dateizugriff verweigert";
    case kUngueltigeZahl: return "Ungültige numerische Eingabe";
    default: break;
    }
    return "E/A-Fehler " + std::to_string(code >= kSystemfehler ? code - kSystemfehler : code);
}

namespace {

struct Erklaerung {
    int fehler;
    const char* text;
};

// The operating-system errors behind "E/A-Fehler <n>" that a user can do
// something about; the others are rare enough to be looked up.
constexpr Erklaerung kErklaerungen[] = {
    {ENOSPC, "Der Datenträger ist voll: schaffen Sie Platz oder arbeiten Sie in einem anderen Ordner."},
    {EDQUOT, "Ihr Speicherplatz auf diesem Datenträger ist aufgebraucht: löschen Sie Dateien, die Sie nicht mehr brauchen."},
    {EFBIG, "Die Datei wird größer, als das System hier erlaubt (eine Grenze der Dateigröße)."},
    // EAGAIN on Linux: the lock of out.txt is taken.
    {EWOULDBLOCK, "Ein anderer Lauf in diesem Ordner (oder ein anderes Programm) benutzt out.txt gerade: warten Sie, "
                  "bis er fertig ist, und versuchen Sie es dann noch einmal."},
    {EIO, "Der Datenträger meldet einen Fehler beim Lesen oder Schreiben: ist er noch angeschlossen?"},
    {EBUSY, "Die Datei ist gerade von einem anderen Programm belegt."},
    {ETXTBSY, "Die Datei ist gerade von einem anderen Programm belegt."},
    {ESTALE, "Die Datei auf dem Netzlaufwerk ist nicht mehr erreichbar: öffnen Sie den Ordner noch einmal."},
    {EPIPE, "Das Programm, das die Ausgabe lesen sollte, hat sie vorher geschlossen."},
};

// A message that ends in one of these numbers came from a code of the message
// table, not from the system.
constexpr bool KeinCodeDerTabelle(const Erklaerung& e)
{
    return e.fehler != kNichtZumLesenGeoeffnet && e.fehler != kNichtZumSchreibenGeoeffnet;
}
static_assert(std::all_of(std::begin(kErklaerungen), std::end(kErklaerungen), KeinCodeDerTabelle));

// The line of kErklaerungen for the number that text ends in; "" for none.
std::string_view erklaerungvon(std::string_view text)
{
    constexpr std::string_view kVorn = "E/A-Fehler ";
    const std::size_t anfang = text.rfind(kVorn);
    if (anfang == std::string_view::npos || (anfang != 0 && !text.substr(0, anfang).ends_with(": ")))
        return "";
    std::string_view zahl = text.substr(anfang + kVorn.size());
    if (zahl.ends_with('.'))
        zahl.remove_suffix(1);
    const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    if (zahl.empty() || zahl.size() > 5 || !std::all_of(zahl.begin(), zahl.end(), ziffer))
        return "";
    const int fehler = std::stoi(std::string(zahl));
    for (const Erklaerung& e : kErklaerungen)
        if (e.fehler == fehler)
            return e.text;
    return "";
}

}  // namespace

std::string MitErklaerung(std::string_view text)
{
    std::string ergebnis(text);
    if (const std::string_view erklaerung = erklaerungvon(text); !erklaerung.empty())
        ergebnis.append("\n").append(erklaerung);
    return ergebnis;
}

std::string DisplayText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string ProgramTitle(std::string_view executablePath)
{
    const auto slash = executablePath.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

std::string MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Failure& failure) {
        return failure.what();
    } catch (const std::bad_alloc&) {
        return kZuWenigSpeicher;
    } catch (...) {
        return "Der Lauf wurde durch einen unerwarteten internen Fehler beendet";
    }
}
