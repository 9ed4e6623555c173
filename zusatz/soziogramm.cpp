#include "zusatz/soziogramm.h"

#include "textio/fehler.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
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
    Layout(GVC_t* kontext, Agraph_t* graph) : kontext_(kontext), graph_(graph)
    {
        const char* verfahren = agget(graph_, const_cast<char*>("layout"));
        if (gvLayout(kontext_, graph_, verfahren != nullptr && *verfahren != '\0' ? verfahren : "neato") != 0 ||
            !graphvizmeldungen.empty())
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

// Resolution and page are settings of a rendering, not of the layout: they
// are set on the laid-out graph for one rendering and restored after it, so
// that the SVG keeps its natural size.
class Ausgabeeinstellung {
public:
    explicit Ausgabeeinstellung(Agraph_t* graph) : zeichnung_(*GD_drawing(graph)), vorher_(zeichnung_) {}
    ~Ausgabeeinstellung()
    {
        zeichnung_.dpi = vorher_.dpi;
        zeichnung_.margin = vorher_.margin;
        zeichnung_.size = vorher_.size;
        zeichnung_.filled = vorher_.filled;
        zeichnung_.landscape = vorher_.landscape;
    }
    Ausgabeeinstellung(const Ausgabeeinstellung&) = delete;
    Ausgabeeinstellung& operator=(const Ausgabeeinstellung&) = delete;
    layout_t& zeichnung() { return zeichnung_; }

private:
    layout_t& zeichnung_;
    layout_t vorher_;
};

constexpr double kPngDpi = 150.0;
constexpr double kA4Breite = 595.276;  // points
constexpr double kA4Hoehe = 841.89;
constexpr double kSeitenrand = 28.0;

// One A4 page, portrait or landscape by the picture's shape: the picture is
// scaled down to fit inside the margin and centred by margins that fill the
// rest of the page, so the page is exactly A4.
std::string a4pdf(GVC_t* kontext, Agraph_t* graph)
{
    Ausgabeeinstellung einstellung(graph);
    const char* polster = agget(graph, const_cast<char*>("pad"));
    const double pad = polster != nullptr && *polster != '\0' ? std::atof(polster) * 72.0 : 4.0;
    const boxf bb = GD_bb(graph);
    const double breite = bb.UR.x - bb.LL.x + 2.0 * pad;
    const double hoehe = bb.UR.y - bb.LL.y + 2.0 * pad;
    const bool quer = breite > hoehe;
    const double seitenbreite = quer ? kA4Hoehe : kA4Breite;
    const double seitenhoehe = quer ? kA4Breite : kA4Hoehe;
    const double platzbreite = seitenbreite - 2.0 * kSeitenrand;
    const double platzhoehe = seitenhoehe - 2.0 * kSeitenrand;
    const double massstab = std::min({1.0, platzbreite / breite, platzhoehe / hoehe});
    layout_t& z = einstellung.zeichnung();
    z.size = {platzbreite, platzhoehe};
    z.filled = false;
    z.landscape = false;
    z.margin = {(seitenbreite - breite * massstab) / 2.0, (seitenhoehe - hoehe * massstab) / 2.0};
    return rendern(kontext, graph, "pdf:cairo");
}

std::string png(GVC_t* kontext, Agraph_t* graph)
{
    Ausgabeeinstellung einstellung(graph);
    einstellung.zeichnung().dpi = kPngDpi;
    return rendern(kontext, graph, "png:cairo");
}

}  // namespace

std::vector<std::string> SoziogrammZeichnen(std::string_view dot, const std::vector<Bildformat>& formate)
{
    const bool zeichnen = std::any_of(formate.begin(), formate.end(), [](Bildformat f) { return f != Bildformat::Dot; });
    std::vector<std::string> bilder;
    if (!zeichnen) {
        bilder.assign(formate.size(), std::string(dot));
        return bilder;
    }
    threadpruefen();
    const Meldungsfang fang;
    GVC_t* const kontext = gemeinsamerkontext();
    if (kontext == nullptr)
        zeichenfehler();
    const std::string text(dot);
    const Graph graph(agmemread(text.c_str()));
    if (!graph)
        zeichenfehler();
    const Layout layout(kontext, graph.get());
    for (const Bildformat format : formate) {
        switch (format) {
        case Bildformat::Svg: bilder.push_back(rendern(kontext, graph.get(), "svg")); break;
        case Bildformat::Png: bilder.push_back(png(kontext, graph.get())); break;
        case Bildformat::Pdf: bilder.push_back(a4pdf(kontext, graph.get())); break;
        case Bildformat::Dot: bilder.emplace_back(dot); break;
        }
    }
    return bilder;
}
