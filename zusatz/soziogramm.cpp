#include "zusatz/soziogramm.h"

#include "textio/fehler.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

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

[[noreturn]] void zeichenfehler()
{
    std::string meldung = graphvizmeldungen;
    while (!meldung.empty() && (meldung.back() == '\n' || meldung.back() == ' '))
        meldung.pop_back();
    Fail(std::string(kNichtGezeichnet) + (meldung.empty() ? "" : " (Graphviz: " + meldung + ")"));
}

// Pango starts a thread of its own for fontconfig; where none can be
// started, GLib ends the whole process with a trap. Better a failure first.
void threadpruefen()
{
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        Fail(std::string(kNichtGezeichnet) + ": das System l\u00E4sst keinen weiteren Thread zu");
    }
}

class Layout {
public:
    Layout(GVC_t* kontext, Agraph_t* graph, const char* verfahren) : kontext_(kontext), graph_(graph)
    {
        if (gvLayout(kontext_, graph_, verfahren) != 0 || !graphvizmeldungen.empty())
            zeichenfehler();
    }
    ~Layout() { gvFreeLayout(kontext_, graph_); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

private:
    GVC_t* kontext_;
    Agraph_t* graph_;
};

std::string rendern(GVC_t* kontext, Agraph_t* graph, const char* format)
{
    char* roh = nullptr;
    unsigned int laenge = 0;
    const int status = gvRenderData(kontext, graph, format, &roh, &laenge);
    const Daten daten(roh);
    // An error Graphviz only reports (a label it could not read) would leave a wrong picture.
    if (status != 0 || !daten || !graphvizmeldungen.empty())
        zeichenfehler();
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
constexpr double kA4Breite = 595.276;  // points
constexpr double kA4Hoehe = 841.89;
constexpr double kSeitenrand = 28.0;

void setzen(Agraph_t* graph, const char* name, const std::string& wert)
{
    agsafeset(graph, const_cast<char*>(name), const_cast<char*>(wert.c_str()), const_cast<char*>(""));
}

std::string zoll(double punkte)
{
    return std::to_string(punkte / 72.0);
}

// The laid-out text gives a person whose name is wider than its shape the
// name's width; the copy draws the shapes at the sizes of the description.
void groessenzurueck(Agraph_t* kopie, const std::string& dot)
{
    const Graph beschreibung(agmemread(dot.c_str()));
    if (!beschreibung)
        zeichenfehler();
    for (Agnode_t* knoten = agfstnode(beschreibung.get()); knoten != nullptr;
         knoten = agnxtnode(beschreibung.get(), knoten)) {
        Agnode_t* ziel = agnode(kopie, agnameof(knoten), 0);
        if (ziel == nullptr)
            zeichenfehler();
        for (const char* groesse : {"width", "height"})
            agsafeset(ziel, const_cast<char*>(groesse), agget(knoten, const_cast<char*>(groesse)),
                      const_cast<char*>(""));
    }
}

// The page's margin is read when a graph is laid out, so the PDF draws a copy
// of the finished layout (fertig, the layout as Graphviz's own text: positions
// and lines as they are, nothing routed again): first to measure it, then with
// the margins that centre it on one A4 page, portrait or landscape by its
// shape, scaled down to fit inside the page's border.
std::string a4pdf(GVC_t* kontext, const std::string& fertig, const std::string& dot)
{
    const Graph kopie(agmemread(fertig.c_str()));
    if (!kopie)
        zeichenfehler();
    groessenzurueck(kopie.get(), dot);
    setzen(kopie.get(), "pad", "0");
    boxf bb{};
    {
        const Layout messen(kontext, kopie.get(), "nop2");
        bb = GD_bb(kopie.get());
    }
    const double breite = std::max(1.0, bb.UR.x - bb.LL.x);
    const double hoehe = std::max(1.0, bb.UR.y - bb.LL.y);
    const bool quer = breite > hoehe;
    const double seitenbreite = quer ? kA4Hoehe : kA4Breite;
    const double seitenhoehe = quer ? kA4Breite : kA4Hoehe;
    const double platzbreite = seitenbreite - 2.0 * kSeitenrand;
    const double platzhoehe = seitenhoehe - 2.0 * kSeitenrand;
    const double massstab = std::min({1.0, platzbreite / breite, platzhoehe / hoehe});
    setzen(kopie.get(), "size", zoll(platzbreite) + "," + zoll(platzhoehe));
    setzen(kopie.get(), "margin",
           zoll((seitenbreite - breite * massstab) / 2.0) + "," + zoll((seitenhoehe - hoehe * massstab) / 2.0));
    const Layout layout(kontext, kopie.get(), "nop2");
    return rendern(kontext, kopie.get(), "pdf:cairo");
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
    std::string bild = rendern(kontext, graph, "png:cairo");
    constexpr std::size_t kNachKopf = 8 + 25;  // signature, IHDR chunk
    if (bild.size() < kNachKopf)
        zeichenfehler();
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
        zeichenfehler();
    const std::string text(dot);
    const bool pdf = std::find(formate.begin(), formate.end(), Bildformat::Pdf) != formate.end();
    std::string fertig;
    {
        const Graph graph(agmemread(text.c_str()));
        if (!graph)
            zeichenfehler();
        const char* verfahren = agget(graph.get(), const_cast<char*>("layout"));
        const Layout layout(kontext, graph.get(), verfahren != nullptr && *verfahren != '\0' ? verfahren : "neato");
        for (std::size_t k = 0; k < formate.size(); ++k) {
            switch (formate[k]) {
            case Bildformat::Svg: bilder[k] = rendern(kontext, graph.get(), "svg"); break;
            case Bildformat::Png: bilder[k] = png(kontext, graph.get()); break;
            case Bildformat::Pdf: break;
            case Bildformat::Dot: bilder[k] = text; break;
            }
        }
        if (pdf)
            fertig = rendern(kontext, graph.get(), "dot");
    }
    for (std::size_t k = 0; k < formate.size(); ++k)
        if (formate[k] == Bildformat::Pdf)
            bilder[k] = a4pdf(kontext, fertig, text);
    return bilder;
}
