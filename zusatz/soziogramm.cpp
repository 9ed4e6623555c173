#include "zusatz/soziogramm.h"

#include "zusatz/papier.h"
#include "zusatz/pdfseiten.h"

#include "basis/parallel.h"
#include "textio/fehler.h"

#include <cairo.h>
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <future>
#include <sys/mman.h>

namespace {

// Graphviz frees its context, graphs, layouts and rendered bytes here on
// every way out; its messages become the failure's text instead of going to
// standard error.
struct KontextFreigabe {
    void operator()(GVC_t* kontext) const { gvFreeContext(kontext); }
};
struct GraphFreigabe {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};
struct DatenFreigabe {
    void operator()(char* daten) const { gvFreeRenderData(daten); }
};
using Kontext = std::unique_ptr<GVC_t, KontextFreigabe>;
using Graph = std::unique_ptr<Agraph_t, GraphFreigabe>;
using Daten = std::unique_ptr<char, DatenFreigabe>;

// One context for the whole process: Graphviz's text plugin keeps font data
// beyond the context that loaded it, so drawing again after freeing the first
// context (the workbook's picture after the sociogram file) read freed memory.
GVC_t* gemeinsamerkontext()
{
    static const Kontext kontext(gvContext());
    return kontext.get();
}

std::string graphvizmeldungen;

int meldungsammeln(char* meldung)
{
    graphvizmeldungen += meldung;
    return 0;
}

class Meldungsfang {
public:
    Meldungsfang() : vorher_(agseterrf(meldungsammeln)), stufe_(agseterr(AGERR)) { graphvizmeldungen.clear(); }
    ~Meldungsfang()
    {
        agseterrf(vorher_);
        agseterr(stufe_);
    }
    Meldungsfang(const Meldungsfang&) = delete;
    Meldungsfang& operator=(const Meldungsfang&) = delete;

private:
    agusererrf vorher_;
    agerrlevel_t stufe_;
};

constexpr const char* kNichtGezeichnet = "Das Soziogramm kann nicht gezeichnet werden";

// Whether bytes more of address space can be had now: a mapping that takes no
// memory, returned at once. Graphviz, Pango and cairo end the process where
// an allocation of theirs fails (a trap for a thread, a null surface drawn
// on), so each step asks first for the room it takes at most.
bool adressraumfrei(std::size_t bytes)
{
    void* probe = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    ::munmap(probe, bytes);
    return true;
}

void platzpruefen(std::size_t bytes)
{
    if (!adressraumfrei(bytes))
        Fail(kZuWenigSpeicher);
}

constexpr std::size_t kMiB = std::size_t{1} << 20;
// Room that any drawing leaves; a library that fails with less than this
// free has most likely run out of memory, whatever it says.
constexpr std::size_t kSpielraum = 16 * kMiB;

// A failure of Graphviz in German, with its own words as the second line.
[[noreturn]] void zeichenfehler(const std::string& grund)
{
    if (!adressraumfrei(kSpielraum))
        Fail(kZuWenigSpeicher);
    std::string meldung = graphvizmeldungen;
    std::replace(meldung.begin(), meldung.end(), '\n', ' ');
    while (!meldung.empty() && meldung.back() == ' ')
        meldung.pop_back();
    Fail(std::string(kNichtGezeichnet) + ": " + grund + (meldung.empty() ? "" : ".\nGraphviz: " + meldung));
}

// Pango starts threads of its own for fontconfig; where none can be started,
// GLib ends the whole process with a trap. Better a failure first. The thread
// starts as the run's threads do, so that under an address-space limit the
// font threads share the one heap arena too.
void threadpruefen()
{
    try {
        const auto fertig = std::make_shared<std::promise<void>>();
        std::future<void> ende = fertig->get_future();
        HintergrundStarten([fertig] { fertig->set_value(); });
        ende.wait();
    } catch (const std::system_error&) {
        Fail(std::string(kNichtGezeichnet) + ": das System l\u00E4sst keinen weiteren Thread zu");
    }
}

class Layout {
public:
    Layout(GVC_t* kontext, Agraph_t* graph, const char* verfahren) : kontext_(kontext), graph_(graph)
    {
        if (gvLayout(kontext_, graph_, verfahren) != 0 || !graphvizmeldungen.empty())
            zeichenfehler("Graphviz kann die Personen nicht anordnen");
    }
    ~Layout() { gvFreeLayout(kontext_, graph_); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

private:
    GVC_t* kontext_;
    Agraph_t* graph_;
};

// art names the format for the user.
std::string rendern(GVC_t* kontext, Agraph_t* graph, const char* format, const char* art)
{
    char* roh = nullptr;
    unsigned int laenge = 0;
    const int status = gvRenderData(kontext, graph, format, &roh, &laenge);
    const Daten daten(roh);
    // An error Graphviz only reports (a label it could not read) would leave a wrong picture.
    if (status != 0 || !daten || !graphvizmeldungen.empty())
        zeichenfehler(std::string("Graphviz kann es nicht als ") + art + " ausgeben");
    return std::string(daten.get(), laenge);
}

// The resolution is a setting of a rendering, not of the layout: it is set
// on the laid-out graph for one rendering and restored after it, so that the
// SVG keeps its natural size.
class Aufloesung {
public:
    Aufloesung(Agraph_t* graph, double dpi) : zeichnung_(*GD_drawing(graph)), vorher_(zeichnung_.dpi)
    {
        zeichnung_.dpi = dpi;
    }
    ~Aufloesung() { zeichnung_.dpi = vorher_; }
    Aufloesung(const Aufloesung&) = delete;
    Aufloesung& operator=(const Aufloesung&) = delete;

private:
    layout_t& zeichnung_;
    double vorher_;
};

constexpr double kPngDpi = 150.0;

// The room asked for before the layout, beyond its own numbers: a first
// drawing loads Graphviz's plugins and the font libraries with their caches
// and starts Pango's threads (some 36 MB were measured, at 2 as at 142
// persons); how many of those threads, 8 MB of stack each, run at once
// depends on the scheduler, so there is room for two more.
constexpr std::size_t kAnordnungsplatz = 56 * kMiB;
// The room asked for before a picture of lines and text (SVG, PDF): the
// renderer's state, the fonts' subsets, the bytes (some 3 MB were measured
// for 142 persons), and a font thread's stack.
constexpr std::size_t kTextbildplatz = 16 * kMiB;

// The PNG's bitmap at the rendering's resolution, with the border (pad) that
// Graphviz adds, four bytes a pixel, and room for the font cache and zlib.
std::size_t bildpunktplatz(Agraph_t* graph)
{
    const boxf bb = GD_bb(graph);
    const char* pad = agget(graph, const_cast<char*>("pad"));
    const double rand = (pad != nullptr && *pad != '\0' ? std::atof(pad) : 0.0555) * 72.0;
    const double dpi = GD_drawing(graph)->dpi;
    const double breite = std::ceil((bb.UR.x - bb.LL.x + 2.0 * rand) * dpi / 72.0) + 2.0;
    const double hoehe = std::ceil((bb.UR.y - bb.LL.y + 2.0 * rand) * dpi / 72.0) + 2.0;
    return static_cast<std::size_t>(std::max(0.0, breite) * std::max(0.0, hoehe) * 4.0) + 16 * kMiB;
}

void setzen(Agraph_t* graph, const char* name, const std::string& wert)
{
    agsafeset(graph, const_cast<char*>(name), const_cast<char*>(wert.c_str()), const_cast<char*>(""));
}

// The laid-out text gives a person whose name is wider than its shape the
// name's width; the copy draws the shapes at the sizes of the description.
void groessenzurueck(Agraph_t* kopie, std::string_view dot)
{
    const std::string text(dot);
    const Graph beschreibung(agmemread(text.c_str()));
    if (!beschreibung)
        zeichenfehler("Graphviz kann die Beschreibung nicht lesen");
    for (Agnode_t* knoten = agfstnode(beschreibung.get()); knoten != nullptr;
         knoten = agnxtnode(beschreibung.get(), knoten)) {
        Agnode_t* ziel = agnode(kopie, agnameof(knoten), 0);
        if (ziel == nullptr)
            zeichenfehler("der Seite des PDF fehlt eine Person");
        for (const char* groesse : {"width", "height"})
            agsafeset(ziel, const_cast<char*>(groesse), agget(knoten, const_cast<char*>(groesse)),
                      const_cast<char*>(""));
    }
}

// A graph of one's own that holds the finished layout fertig (Graphviz's
// dot output), every person at the size of the description, to be drawn into
// a box of a page (imkasten).
Graph fertigekopie(const std::string& fertig, std::string_view dot)
{
    Graph kopie(agmemread(fertig.c_str()));
    if (!kopie)
        zeichenfehler("Graphviz kann die Anordnung nicht lesen");
    groessenzurueck(kopie.get(), dot);
    setzen(kopie.get(), "pad", "0");
    // The page places and scales the copy itself; the PDF device's own margin
    // would shift it once more.
    setzen(kopie.get(), "margin", "0");
    return kopie;
}

// Draws the laid-out graph on cr, as large as fits the box at (x, y) of
// breite by hoehe and centred in it. Graphviz's PDF renderer finishes the
// surface it drew on; a part of the page of its own takes that, and the page
// goes on.
void imkasten(GVC_t* kontext, Agraph_t* graph, cairo_t* cr, double x, double y, double breite, double hoehe)
{
    const boxf bb = GD_bb(graph);
    const double b = std::max(1.0, bb.UR.x - bb.LL.x), h = std::max(1.0, bb.UR.y - bb.LL.y);
    const double massstab = std::min(breite / b, hoehe / h);
    const Flaeche teil(cairo_surface_create_for_rectangle(cairo_get_target(cr), x, y, breite, hoehe));
    const Zeichner zeichner(cairo_create(teil.get()));
    cairo_translate(zeichner.get(), (breite - b * massstab) / 2.0, (hoehe - h * massstab) / 2.0);
    cairo_scale(zeichner.get(), massstab, massstab);
    const int status = gvRenderContext(kontext, graph, "pdf:cairo", zeichner.get());
    if (status != 0 || !graphvizmeldungen.empty())
        zeichenfehler("Graphviz kann es nicht als PDF ausgeben");
}

// The page's margin is read when a graph is laid out, so the PDF draws a copy
// of the finished layout (positions and lines as they are, nothing routed
// again): first to measure it, then with the margins that centre it on one
// A4 page, portrait or landscape by its shape, scaled down to fit inside the
// page's border.
std::string a4pdf(GVC_t* kontext, const std::string& fertig, std::string_view dot)
{
    const Graph kopie = fertigekopie(fertig, dot);
    const Layout layout(kontext, kopie.get(), "nop2");
    const boxf bb = GD_bb(kopie.get());
    const double breite = std::max(1.0, bb.UR.x - bb.LL.x);
    const double hoehe = std::max(1.0, bb.UR.y - bb.LL.y);
    const bool quer = breite > hoehe;
    const double seitenbreite = quer ? kA4Hoehe : kA4Breite;
    const double seitenhoehe = quer ? kA4Breite : kA4Hoehe;
    const double massstab = std::min({1.0, (seitenbreite - 2.0 * kSeitenrand) / breite,
                                      (seitenhoehe - 2.0 * kSeitenrand) / hoehe});
    std::string pdf;
    const Flaeche seite = PdfAnlegen(pdf, seitenbreite, seitenhoehe, "");
    {
        const Zeichner zeichner(cairo_create(seite.get()));
        imkasten(kontext, kopie.get(), zeichner.get(), (seitenbreite - breite * massstab) / 2.0,
                 (seitenhoehe - hoehe * massstab) / 2.0, breite * massstab, hoehe * massstab);
        cairo_show_page(zeichner.get());
    }
    PdfAbschliessen(seite.get(), "Das Soziogramm");
    return pdf;
}

void grossendig(std::string& bytes, std::uint32_t wert)
{
    for (int verschiebung = 24; verschiebung >= 0; verschiebung -= 8)
        bytes += static_cast<char>((wert >> verschiebung) & 0xFF);
}

// Cairo writes no resolution into a PNG; its pHYs chunk, right after the
// header, tells programs that place the picture (a word processor, the
// workbook) its size on paper.
std::string png(GVC_t* kontext, Agraph_t* graph)
{
    const Aufloesung aufloesung(graph, kPngDpi);
    platzpruefen(bildpunktplatz(graph));
    std::string bild = rendern(kontext, graph, "png:cairo", "PNG");
    constexpr std::size_t kNachKopf = 8 + 25;  // signature, IHDR chunk
    if (bild.size() < kNachKopf)
        zeichenfehler("Graphviz gibt kein ganzes PNG aus");
    const auto proMeter = static_cast<std::uint32_t>(std::lround(kPngDpi / 0.0254));
    std::string chunk = "pHYs";
    grossendig(chunk, proMeter);
    grossendig(chunk, proMeter);
    chunk += '\x01';  // the unit is the metre
    std::string einfuegen;
    grossendig(einfuegen, 9);
    einfuegen += chunk;
    grossendig(einfuegen, static_cast<std::uint32_t>(
                              crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()))));
    return bild.insert(kNachKopf, einfuegen);
}

}  // namespace

// Graphviz keeps the attributes of the graph it laid out last in globals of
// its own: a graph is drawn only until another one is laid out. So every
// picture of the layout itself is rendered first, and the graph is freed
// before the PDF's copy of it is laid out.
std::vector<std::string> SoziogrammZeichnen(std::string_view dot, const std::vector<Bildformat>& formate)
{
    std::vector<std::string> bilder(formate.size());
    threadpruefen();
    const Meldungsfang fang;
    GVC_t* const kontext = gemeinsamerkontext();
    if (kontext == nullptr)
        zeichenfehler("Graphviz l\u00E4sst sich nicht starten");
    const std::string text(dot);
    const auto gefragt = [&](Bildformat format) { return std::find(formate.begin(), formate.end(), format) != formate.end(); };
    // The finished layout as Graphviz's text, for the PDF's copy and the overview's.
    std::string fertig;
    {
        const Graph graph(agmemread(text.c_str()));
        if (!graph)
            zeichenfehler("Graphviz kann die Beschreibung nicht lesen");
        const auto personen = static_cast<std::size_t>(std::max(0, agnnodes(graph.get())));
        platzpruefen(kAnordnungsplatz + personen * personen * 64);
        const char* verfahren = agget(graph.get(), const_cast<char*>("layout"));
        const Layout layout(kontext, graph.get(), verfahren != nullptr && *verfahren != '\0' ? verfahren : "neato");
        for (std::size_t k = 0; k < formate.size(); ++k) {
            switch (formate[k]) {
            case Bildformat::Svg:
                platzpruefen(kTextbildplatz + personen * 16 * 1024);
                bilder[k] = rendern(kontext, graph.get(), "svg", "SVG");
                break;
            case Bildformat::Png: bilder[k] = png(kontext, graph.get()); break;
            case Bildformat::Dot: bilder[k] = text; break;
            case Bildformat::Pdf:
            case Bildformat::Lage: break;
            }
        }
        if (gefragt(Bildformat::Pdf) || gefragt(Bildformat::Lage))
            fertig = rendern(kontext, graph.get(), "dot", "Text");
    }
    for (std::size_t k = 0; k < formate.size(); ++k) {
        if (formate[k] == Bildformat::Lage)
            bilder[k] = fertig;
        if (formate[k] == Bildformat::Pdf) {
            platzpruefen(kTextbildplatz + fertig.size() * 16);
            bilder[k] = a4pdf(kontext, fertig, text);
        }
    }
    return bilder;
}

void SoziogrammInKasten(std::string_view lage, std::string_view dot, _cairo* cr, double x, double y, double breite,
                        double hoehe)
{
    threadpruefen();
    const Meldungsfang fang;
    GVC_t* const kontext = gemeinsamerkontext();
    if (kontext == nullptr)
        zeichenfehler("Graphviz l\u00E4sst sich nicht starten");
    platzpruefen(kTextbildplatz + lage.size() * 16);
    const Graph graph = fertigekopie(std::string(lage), dot);
    const Layout layout(kontext, graph.get(), "nop2");
    imkasten(kontext, graph.get(), cr, x, y, breite, hoehe);
}
