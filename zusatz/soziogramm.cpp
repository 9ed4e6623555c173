#include "zusatz/soziogramm.h"

#include "zusatz/papier.h"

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
struct FlaecheFreigabe {
    void operator()(cairo_surface_t* flaeche) const { cairo_surface_destroy(flaeche); }
};
struct ZeichnerFreigabe {
    void operator()(cairo_t* zeichner) const { cairo_destroy(zeichner); }
};
using Flaeche = std::unique_ptr<cairo_surface_t, FlaecheFreigabe>;
using Zeichner = std::unique_ptr<cairo_t, ZeichnerFreigabe>;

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
void groessenzurueck(Agraph_t* kopie, std::string_view dot)
{
    const std::string text(dot);
    const Graph beschreibung(agmemread(text.c_str()));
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
// of the finished layout (positions and lines as they are, nothing routed
// again): first to measure it, then with the margins that centre it on one
// A4 page, portrait or landscape by its shape, scaled down to fit inside the
// page's border.
// A graph of one's own that holds the finished layout fertig (Graphviz's
// dot output), every person at the size of the description.
Graph fertigekopie(const std::string& fertig, std::string_view dot)
{
    Graph kopie(agmemread(fertig.c_str()));
    if (!kopie)
        zeichenfehler();
    groessenzurueck(kopie.get(), dot);
    setzen(kopie.get(), "pad", "0");
    return kopie;
}

std::string a4pdf(GVC_t* kontext, Agraph_t* graph, const std::string& dot)
{
    const Graph kopie = fertigekopie(rendern(kontext, graph, "dot"), dot);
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

std::vector<std::string> SoziogrammZeichnen(std::string_view dot, const std::vector<Bildformat>& formate)
{
    std::vector<std::string> bilder;
    threadpruefen();
    const Meldungsfang fang;
    GVC_t* const kontext = gemeinsamerkontext();
    if (kontext == nullptr)
        zeichenfehler();
    const std::string text(dot);
    const Graph graph(agmemread(text.c_str()));
    if (!graph)
        zeichenfehler();
    const char* verfahren = agget(graph.get(), const_cast<char*>("layout"));
    const Layout layout(kontext, graph.get(), verfahren != nullptr && *verfahren != '\0' ? verfahren : "neato");
    for (const Bildformat format : formate) {
        switch (format) {
        case Bildformat::Svg: bilder.push_back(rendern(kontext, graph.get(), "svg")); break;
        case Bildformat::Png: bilder.push_back(png(kontext, graph.get())); break;
        case Bildformat::Pdf: bilder.push_back(a4pdf(kontext, graph.get(), text)); break;
        case Bildformat::Dot: bilder.emplace_back(dot); break;
        case Bildformat::Lage: bilder.push_back(rendern(kontext, graph.get(), "dot")); break;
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
        zeichenfehler();
    const Graph graph = fertigekopie(std::string(lage), dot);
    const Layout layout(kontext, graph.get(), "nop2");
    const boxf bb = GD_bb(graph.get());
    const double b = std::max(1.0, bb.UR.x - bb.LL.x), h = std::max(1.0, bb.UR.y - bb.LL.y);
    const double massstab = std::min(breite / b, hoehe / h);
    // Graphviz's PDF renderer finishes the surface it drew on; a part of the
    // page of its own takes that, and the page goes on.
    const Flaeche teil(cairo_surface_create_for_rectangle(cairo_get_target(cr), x, y, breite, hoehe));
    const Zeichner zeichner(cairo_create(teil.get()));
    cairo_translate(zeichner.get(), (breite - b * massstab) / 2.0, (hoehe - h * massstab) / 2.0);
    cairo_scale(zeichner.get(), massstab, massstab);
    const int status = gvRenderContext(kontext, graph.get(), "pdf:cairo", zeichner.get());
    if (status != 0 || !graphvizmeldungen.empty())
        zeichenfehler();
}
