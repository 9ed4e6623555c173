#include "zusatz/ausgabedateien.h"

#include "textio/fehler.h"
#include "textio/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// An open file, closed when it goes; schliessen closes it with its error seen.
class Handle {
public:
    explicit Handle(int fd) : fd_(fd) {}
    ~Handle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int fd() const { return fd_; }
    void schliessen()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            FailSystemError();
    }

private:
    int fd_;
};

// The folder part with its "/" (empty for none) and the last part of datei.
std::pair<std::string, std::string> teilen(const std::string& datei)
{
    const std::string::size_type schraegstrich = datei.rfind('/');
    if (schraegstrich == std::string::npos)
        return {"", datei};
    return {datei.substr(0, schraegstrich + 1), datei.substr(schraegstrich + 1)};
}

// Where a name leads: its folder resolved (or as written, when it cannot be),
// its last part, and the file's identity when there is one.
struct Ort {
    std::string ordner;
    bool aufgeloest = false;
    bool keinordner = false;  // the folder part leads through something that is no folder
    std::string name;
    bool vorhanden = false;
    dev_t geraet = 0;
    ino_t knoten = 0;
};

Ort ortvon(const std::string& datei)
{
    Ort ort;
    const auto [ordner, name] = teilen(datei);
    ort.name = name;
    const std::unique_ptr<char, decltype(&std::free)> echt(::realpath(ordner.empty() ? "." : ordner.c_str(), nullptr),
                                                           &std::free);
    ort.aufgeloest = echt != nullptr;
    ort.keinordner = echt == nullptr && errno == ENOTDIR;
    ort.ordner = echt ? echt.get() : ordner;
    struct stat angaben {};
    if (::stat(datei.c_str(), &angaben) == 0) {
        ort.vorhanden = true;
        ort.geraet = angaben.st_dev;
        ort.knoten = angaben.st_ino;
    }
    return ort;
}

bool derselbe(const Ort& a, const Ort& b)
{
    if (a.vorhanden && b.vorhanden && a.geraet == b.geraet && a.knoten == b.knoten)
        return true;
    return a.aufgeloest == b.aufgeloest && a.ordner == b.ordner && a.name == b.name;
}

// What lies under datei where an output may not go, in words; "" for nothing,
// a regular file, or (with verweiseerlaubt) a link to one or to nothing.
std::string belegung(const std::string& datei, bool verweiseerlaubt)
{
    struct stat angaben {};
    if (::lstat(datei.c_str(), &angaben) != 0)
        return "";
    if (!S_ISLNK(angaben.st_mode) || !verweiseerlaubt)
        return std::string(Dateiart(angaben.st_mode));
    if (::stat(datei.c_str(), &angaben) != 0 || S_ISREG(angaben.st_mode))
        return "";
    return "ein Verweis; sein Ziel ist " + std::string(Dateiart(angaben.st_mode));
}

// A regular file goes, or with verweiseauch a link to one; anything else stays.
void entfernen(const std::string& datei, bool verweiseauch)
{
    struct stat angaben {};
    if (::lstat(datei.c_str(), &angaben) != 0)
        return;
    if (!S_ISREG(angaben.st_mode)) {
        if (!verweiseauch || !S_ISLNK(angaben.st_mode) || ::stat(datei.c_str(), &angaben) != 0 ||
            !S_ISREG(angaben.st_mode))
            return;
    }
    if (::unlink(datei.c_str()) != 0 && errno != ENOENT)
        FailSystemError();
}

// The new file temporaer, created here with the permissions of any new file;
// a regular file of a killed run under that name goes first.
int exklusivanlegen(const std::string& temporaer)
{
    const auto anlegen = [&] { return ::open(temporaer.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); };
    int fd = anlegen();
    if (fd < 0 && errno == EEXIST) {
        entfernen(temporaer, false);
        fd = anlegen();
    }
    if (fd < 0)
        FailSystemError();
    return fd;
}

void bytesschreiben(Handle& handle, std::string_view bytes)
{
    std::size_t geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t stueck = ::write(handle.fd(), bytes.data() + geschrieben, bytes.size() - geschrieben);
        if (stueck < 0 && errno == EINTR)
            continue;
        if (stueck < 0)
            FailSystemError();
        geschrieben += static_cast<std::size_t>(stueck);
    }
    handle.schliessen();
}

}  // namespace

std::string Zwischenname(const std::string& datei)
{
    const auto [ordner, name] = teilen(datei);
    return ordner + "." + name + ".quarvelin-tmp";
}

std::string AusgabeplatzPruefen(const std::string& datei)
{
    if (const std::string belegt = belegung(datei, true); !belegt.empty())
        return "dort liegt " + belegt;
    if (const std::string zwischen = Zwischenname(datei); !belegung(zwischen, false).empty())
        return "ihr Zwischenname " + zwischen + " ist belegt";
    return "";
}

std::string EingabePruefen(std::string_view art, const std::string& datei)
{
    if (derselbe(ortvon(datei), ortvon("out.txt")))
        return std::string(art) + " " + datei + ": das ist der Bericht out.txt";
    return "";
}

std::string AusgabenamenPruefen(const std::vector<std::string>& dateien, const std::string& namensdatei)
{
    // The report is written after the names were read, over them.
    if (std::string fehler = EingabePruefen("Namensdatei", namensdatei); !fehler.empty())
        return fehler;
    const Ort eingabe = ortvon("in.txt");
    const Ort bericht = ortvon("out.txt");
    const Ort namen = ortvon(namensdatei);
    // Each output before with where it leads and where its temporary file does.
    std::vector<std::tuple<std::string, Ort, Ort>> gesehen;
    for (const std::string& datei : dateien) {
        if (datei.empty())
            continue;
        const std::string vorn = "Ausgabe " + datei + ": ";
        const Ort ort = ortvon(datei);
        const Ort zwischenort = ortvon(Zwischenname(datei));
        // in.txt/../x.svg: the system resolves ".." only below a folder.
        if (ort.keinordner)
            return vorn + "ihr Ordner " + teilen(datei).first + " führt durch eine Datei";
        if (derselbe(ort, eingabe))
            return vorn + "das ist die Eingabe in.txt";
        if (derselbe(ort, bericht))
            return vorn + "das ist der Bericht out.txt";
        if (derselbe(ort, namen))
            return vorn + "das ist die Namensdatei " + namensdatei;
        for (const auto& [andere, anderort, anderzwischenort] : gesehen) {
            if (derselbe(ort, anderort))
                return "Ausgaben " + andere + " und " + datei + ": das ist dieselbe Datei";
            // The one would be renamed over the other's finished file.
            if (derselbe(ort, anderzwischenort) || derselbe(zwischenort, anderort))
                return "Ausgaben " + andere + " und " + datei + ": die eine ist der Zwischenname der anderen";
        }
        if (const std::string belegt = AusgabeplatzPruefen(datei); !belegt.empty())
            return vorn + belegt;
        gesehen.emplace_back(datei, ort, zwischenort);
    }
    return "";
}

void AlteAusgabenEntfernen(const std::vector<std::string>& dateien)
{
    for (const std::string& datei : dateien) {
        if (datei.empty())
            continue;
        entfernen(datei, true);
        entfernen(Zwischenname(datei), false);
    }
}

Ausgabensatz::~Ausgabensatz()
{
    for (const Ausgabe& ausgabe : ausgaben_)
        ::unlink(ausgabe.temporaer.c_str());
}

int Ausgabensatz::eintragen(const std::string& datei)
{
    // Room first, so that a file once created is always in the list.
    Ausgabe ausgabe{datei, Zwischenname(datei)};
    ausgaben_.reserve(ausgaben_.size() + 1);
    const int fd = exklusivanlegen(ausgabe.temporaer);
    ausgaben_.push_back(std::move(ausgabe));
    return fd;
}

std::string Ausgabensatz::anlegen(const std::string& datei)
{
    Handle handle(eintragen(datei));
    handle.schliessen();
    return ausgaben_.back().temporaer;
}

// Written through the descriptor that created the file: its name is not
// opened a second time, so nothing put under it meanwhile is followed.
void Ausgabensatz::schreiben(const std::string& datei, std::string_view bytes)
{
    Handle handle(eintragen(datei));
    bytesschreiben(handle, bytes);
}

void Ausgabensatz::uebernehmen()
{
    for (std::size_t k = 0; k < ausgaben_.size(); ++k) {
        if (std::rename(ausgaben_[k].temporaer.c_str(), ausgaben_[k].datei.c_str()) == 0)
            continue;
        const int fehler = errno;
        for (std::size_t j = 0; j < k; ++j)
            ::unlink(ausgaben_[j].datei.c_str());
        ausgaben_.erase(ausgaben_.begin(), ausgaben_.begin() + static_cast<std::ptrdiff_t>(k));
        errno = fehler;
        FailSystemError();
    }
    ausgaben_.clear();
}

void GanzSchreiben(const std::string& datei, const std::function<void(const std::string& temporaer)>& schreiben)
{
    Ausgabensatz satz;
    schreiben(satz.anlegen(datei));
    satz.uebernehmen();
}
