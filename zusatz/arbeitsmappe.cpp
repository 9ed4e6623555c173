#include "zusatz/arbeitsmappe.h"

#include "run/indirekt.h"
#include "basis/erweitert.h"
#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/textfile.h"
#include "textio/zahlformat.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

constexpr std::array<const char*, 6> kNetzmasse = {"1.1.Symmetrie",   "1.2.Verknuepftheit", "1.3.Reflexivitaet",
                                                   "1.4.Vernetztheit", "1.5.Cliquen",        "1.6.indAsym"};
constexpr lxw_col_t kMaxSpalten = 16384;
constexpr double kMinBreite = 4.0;

void pruefen(lxw_error fehler)
{
    if (fehler == LXW_NO_ERROR)
        return;
    if (fehler == LXW_ERROR_MEMORY_MALLOC_FAILED)
        Fail(kZuWenigSpeicher);
    if (fehler == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        Fail("Die Arbeitsmappe fasst höchstens " + std::to_string(kMaxSpalten) + " Spalten");
    Fail(IoMessage(IoCodeOf(errno != 0 ? errno : EIO)));
}

struct Formate {
    lxw_format* titel;
    lxw_format* kopf;
    lxw_format* ganz;
    lxw_format* vierstellig;
    lxw_format* exponent2;    // fixed notation's fallback: two significant digits
    lxw_format* exponent15;   // the default real notation
    lxw_format* undefiniert;  // a coefficient of -2
};

lxw_format* zahlformat(lxw_workbook* mappe, const char* muster)
{
    lxw_format* format = workbook_add_format(mappe);
    format_set_num_format(format, muster);
    return format;
}

Formate formateanlegen(lxw_workbook* mappe)
{
    Formate f{};
    f.titel = workbook_add_format(mappe);
    format_set_bold(f.titel);
    f.kopf = workbook_add_format(mappe);
    format_set_bold(f.kopf);
    format_set_bottom(f.kopf, LXW_BORDER_THIN);
    f.ganz = zahlformat(mappe, "0");
    f.vierstellig = zahlformat(mappe, "0.0000");
    f.exponent2 = zahlformat(mappe, "0.0E+0000");
    f.exponent15 = zahlformat(mappe, "0.00000000000000E+0000");
    f.undefiniert = zahlformat(mappe, "0.0000");
    format_set_font_color(f.undefiniert, 0x808080);
    format_set_italic(f.undefiniert);
    format_set_bg_color(f.undefiniert, 0xEEEEEE);
    return f;
}

// A sheet that remembers how wide its columns' contents are.
lxw_worksheet* blattanlegen(lxw_workbook* mappe, const std::string& name)
{
    lxw_worksheet* blatt = workbook_add_worksheet(mappe, name.c_str());
    if (blatt == nullptr)
        Fail(kZuWenigSpeicher);
    return blatt;
}

// The library does not look at the writes of the rows that it has already
// handed to each sheet's scratch file; a failed one would leave a cut sheet in
// a workbook that closes without complaint. A failed write whose reason is
// gone is taken for a full disk.
void zeilenpruefen(lxw_workbook* mappe)
{
    lxw_sheet* eintrag = nullptr;
    STAILQ_FOREACH(eintrag, mappe->sheets, list_pointers)
    {
        if (eintrag->is_chartsheet)
            continue;
        FILE* datei = eintrag->u.worksheet->optimize_tmpfile;
        if (datei != nullptr && (std::fflush(datei) != 0 || std::ferror(datei)))
            Fail(IoMessage(IoCodeOf(errno != 0 ? errno : ENOSPC)));
    }
}

class Blatt {
public:
    Blatt(lxw_workbook* mappe, const std::string& name) : blatt_(blattanlegen(mappe, name)) {}

    lxw_worksheet* zeiger() const { return blatt_; }

    // A label that its column must show whole.
    void text(lxw_row_t zeile, lxw_col_t spalte, const std::string& text, lxw_format* format = nullptr)
    {
        lauftext(zeile, spalte, text, format);
        breite(spalte, text.size());
    }

    // A title, note or group, which may run over the empty cells to its right.
    void lauftext(lxw_row_t zeile, lxw_col_t spalte, const std::string& text, lxw_format* format = nullptr)
    {
        pruefen(worksheet_write_string(blatt_, zeile, spalte, text.c_str(), format));
    }

    // A figure in the report's form: in fixed notation with breite and
    // dezimalen, or, where the report falls back to it, in exponent form.
    void fest(lxw_row_t zeile, lxw_col_t spalte, double wert, int breite, int dezimalen, const Formate& f,
              lxw_format* format = nullptr)
    {
        std::string dargestellt;
        AppendFixed(dargestellt, wert, breite, dezimalen);
        if (format == nullptr)
            format = dargestellt.find('E') != std::string::npos ? f.exponent2 : dezimalen == 0 ? f.ganz : f.vierstellig;
        zahl(zeile, spalte, wert, format, dargestellt);
    }

    void reell(lxw_row_t zeile, lxw_col_t spalte, double wert, const Formate& f)
    {
        std::string dargestellt;
        AppendReal(dargestellt, wert);
        zahl(zeile, spalte, wert, f.exponent15, dargestellt);
    }

    void ganz(lxw_row_t zeile, lxw_col_t spalte, double wert, const Formate& f)
    {
        fest(zeile, spalte, wert, 0, 0, f, f.ganz);
    }

    void breitensetzen()
    {
        for (lxw_col_t spalte = 0; spalte < breiten_.size(); ++spalte)
            if (breiten_[spalte] > 0)
                pruefen(worksheet_set_column(blatt_, spalte, spalte, std::max(kMinBreite, breiten_[spalte] + 1.5),
                                             nullptr));
    }

    void breite(lxw_col_t spalte, std::size_t zeichen)
    {
        if (spalte >= breiten_.size())
            breiten_.resize(spalte + 1u, 0.0);
        breiten_[spalte] = std::max(breiten_[spalte], static_cast<double>(zeichen));
    }

private:
    void zahl(lxw_row_t zeile, lxw_col_t spalte, double wert, lxw_format* format, const std::string& dargestellt)
    {
        pruefen(worksheet_write_number(blatt_, zeile, spalte, wert, format));
        const std::size_t anfang = dargestellt.find_first_not_of(' ');
        breite(spalte, dargestellt.size() - (anfang == std::string::npos ? 0 : anfang));
    }

    lxw_worksheet* blatt_;
    std::vector<double> breiten_;
};

std::string gruppentext(const std::vector<std::int32_t>& menge)
{
    std::string text = "{";
    for (std::size_t i = 0; i < menge.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(menge[i]);
    }
    text += '}';
    return text;
}

// Section 1, the groups and the position table; the row after the table.
lxw_row_t abschnitt1undpositionen(Blatt& blatt, const Formate& f, const Laufergebnis& e)
{
    const std::int32_t n = e.n;
    for (lxw_col_t c = 0; c < kNetzmasse.size(); ++c)
        blatt.text(0, c, kNetzmasse[c], f.kopf);
    blatt.fest(1, 0, e.symmetrie, 5, 4, f);
    blatt.fest(1, 1, e.verknuepftheit, 10, 4, f);
    blatt.fest(1, 2, e.reflexivitaet, 9, 4, f);
    blatt.ganz(1, 3, e.vernetzt ? 1 : 0, f);
    blatt.fest(1, 4, e.cliquenmass, 4, 4, f);
    blatt.ganz(1, 5, e.indasym ? 1 : 0, f);
    lxw_row_t zeile = 3;
    if (!e.vernetzt) {
        // One row for all groups, so that the header of the table below stays
        // near the top however many groups there are.
        blatt.lauftext(zeile++, 0, "Folgende Cliquen kommen vor:", f.titel);
        lxw_col_t spalte = 0;
        for (const std::vector<std::int32_t>& gruppe : e.cliquen)
            blatt.lauftext(zeile, spalte++, gruppentext(gruppe));
        zeile += 2;
    }
    blatt.lauftext(zeile++, 0, "Positionszahlen der Individuen", f.titel);
    blatt.text(zeile, 0, "Person", f.kopf);
    for (lxw_col_t c = 0; c < 16; ++c)
        blatt.text(zeile, c + 1, e.spaltentitel[c], f.kopf);
    ++zeile;
    worksheet_freeze_panes(blatt.zeiger(), zeile, 1);
    for (std::int32_t p = 0; p < n; ++p, ++zeile) {
        blatt.ganz(zeile, 0, p + 1, f);
        for (lxw_col_t c = 0; c < 16; ++c)
            if (c < 8)
                blatt.fest(zeile, c + 1, e.positionszahlen[c][p], 3, 0, f);
            else
                blatt.fest(zeile, c + 1, e.positionszahlen[c][p], 4, 4, f);
    }
    return zeile;
}

// The notes: the report's lines as text, each value they name in the cell before.
lxw_row_t anmerkungen(Blatt& blatt, const Formate& f, const Laufergebnis& e, lxw_row_t zeile)
{
    const auto eigenwert = [&](std::int32_t code, double wert, const char* matrix) {
        if (code != 0) {
            blatt.lauftext(zeile++, 1, "Es gibt keine reellen Eigenwerte");
            return;
        }
        std::string text = std::string("Der maximale reelle Eigenwert (") + matrix + " Matrix) ist: ";
        AppendReal(text, wert);
        blatt.reell(zeile, 0, wert, f);
        blatt.lauftext(zeile++, 1, text);
    };
    ++zeile;
    eigenwert(e.eigencode, e.maxeigenwert, "nicht zurueckgesetzte");
    eigenwert(e.eigencodezu, e.maxeigenwertzu, "zurueckgesetzte");
    blatt.ganz(zeile, 0, e.potenzen, f);
    blatt.lauftext(zeile++, 1, "Sie haben fuer die Anzahl Potenzen " + std::to_string(e.potenzen) + " gewaehlt");
    if (e.gewicht != 1.0) {
        std::string text = "Sie haben fuer PZRSeGN und PSRSeGN mit dem Faktor ";
        AppendReal(text, e.gewicht);
        blatt.reell(zeile, 0, e.gewicht, f);
        blatt.lauftext(zeile++, 1, text + " gerechnet.");
    } else {
        blatt.ganz(zeile, 0, 1, f);
        blatt.lauftext(zeile++, 1, "Sie haben fuer PZRSeGN und PSRSeGN mit dem Faktor 1 gerechnet.");
        blatt.lauftext(zeile++, 1, "Die Resultate von PZRSeGN und PSRSeGN stimmen deshalb mit PZRSoG und PSRSoG ueberein.");
    }
    return zeile + 1;
}

std::string zellname(lxw_row_t zeile, lxw_col_t spalte)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, zeile, spalte);
    return name;
}

// One correlation table from its title on; the colour scale covers the
// defined cells only, so that an undefined one shows just its own mark.
template <typename Wert, typename Definiert>
lxw_row_t korrelationstabelle(Blatt& blatt, const Formate& f, const std::array<std::string, 16>& spaltentitel,
                              lxw_row_t zeile, const char* titel, Wert wert, Definiert definiert, bool legende)
{
    blatt.lauftext(zeile++, 0, titel, f.titel);
    if (legende) {
        blatt.lauftext(zeile++, 0,
                   "(Bei den Korrelationskoeffizienten bedeutet eine Ausgabe von \"-2\", dass der Koeffizient nicht "
                       "definiert ist)");
        blatt.fest(zeile, 0, -2.0, 4, 4, f, f.undefiniert);
        blatt.lauftext(zeile++, 1, "So erscheint ein nicht definierter Koeffizient, in allen drei Tabellen.");
    }
    for (lxw_col_t c = 0; c < 16; ++c)
        blatt.text(zeile, c + 1, spaltentitel[c], f.kopf);
    ++zeile;
    std::string bereiche;
    lxw_row_t erstezeile = 0;
    lxw_col_t erstevon = 0;
    lxw_col_t erstebis = 0;
    for (std::size_t i = 0; i < 16; ++i, ++zeile) {
        blatt.text(zeile, 0, spaltentitel[i], f.titel);
        for (lxw_col_t j = 0; j < 16;) {
            if (!definiert(i, j)) {
                blatt.fest(zeile, j + 1, wert(i, j), 4, 4, f, f.undefiniert);
                ++j;
                continue;
            }
            const lxw_col_t von = j;
            for (; j < 16 && definiert(i, j); ++j)
                blatt.fest(zeile, j + 1, wert(i, j), 4, 4, f);
            if (bereiche.empty()) {
                erstezeile = zeile;
                erstevon = von + 1;
                erstebis = j;
            }
            else
                bereiche += ' ';
            bereiche += zellname(zeile, von + 1);
            bereiche += ':';
            bereiche += zellname(zeile, j);
        }
    }
    if (!bereiche.empty()) {
        lxw_conditional_format skala{};
        skala.type = LXW_CONDITIONAL_3_COLOR_SCALE;
        skala.min_rule_type = LXW_CONDITIONAL_RULE_TYPE_NUMBER;
        skala.min_value = -1.0;
        skala.min_color = 0xF8696B;
        skala.mid_rule_type = LXW_CONDITIONAL_RULE_TYPE_NUMBER;
        skala.mid_value = 0.0;
        skala.mid_color = 0xFFFFFF;
        skala.max_rule_type = LXW_CONDITIONAL_RULE_TYPE_NUMBER;
        skala.max_value = 1.0;
        skala.max_color = 0x5A8AC6;
        skala.multi_range = bereiche.data();
        pruefen(worksheet_conditional_format_range(blatt.zeiger(), erstezeile, erstevon, erstezeile, erstebis, &skala));
    }
    return zeile + 1;
}

void bericht(lxw_workbook* mappe, const Formate& f, const Laufergebnis& e)
{
    Blatt blatt(mappe, "Bericht");
    // Printed across, one page wide: the tables have seventeen columns.
    worksheet_set_landscape(blatt.zeiger());
    worksheet_fit_to_pages(blatt.zeiger(), 1, 0);
    lxw_row_t zeile = abschnitt1undpositionen(blatt, f, e);
    zeile = anmerkungen(blatt, f, e, zeile);
    const auto p = [&](std::size_t i, std::size_t j) { return e.pearson[i * 16 + j]; };
    const auto s = [&](std::size_t i, std::size_t j) { return e.spearman[i * 16 + j]; };
    zeile = korrelationstabelle(
        blatt, f, e.spaltentitel, zeile, "Pearson-Korrelationskoeffizienten zwischen den Positionszahlenspalten", p,
        [&](std::size_t i, std::size_t j) { return p(i, j) != -2.0; }, true);
    zeile = korrelationstabelle(
        blatt, f, e.spaltentitel, zeile, "Spearman-Korrelationskoeffizienten zwischen den Positionszahlenspalten", s,
        [&](std::size_t i, std::size_t j) { return s(i, j) != -2.0; }, false);
    korrelationstabelle(
        blatt, f, e.spaltentitel, zeile, "Differenzen zwischen den beiden Korrelationskoeffizienten",
        [&](std::size_t i, std::size_t j) {
            // The report's difference, taken in the extended type as out.txt takes it.
            return AlsDouble(static_cast<erweitert>(p(i, j)) - s(i, j));
        },
        [&](std::size_t i, std::size_t j) { return p(i, j) != -2.0 && s(i, j) != -2.0; }, false);
    blatt.breitensetzen();
}

void spaltenpersonen(lxw_worksheet* blatt, lxw_row_t zeile, lxw_col_t erste, std::int32_t n, const Formate& f)
{
    for (std::int32_t q = 0; q < n; ++q)
        pruefen(worksheet_write_number(blatt, zeile, static_cast<lxw_col_t>(erste + q), q + 1, f.kopf));
}

// The listing, one row per matrix row, each with its person, degree and row
// person, the count beside the first row of its matrix.
void indirektebeziehungen(lxw_workbook* mappe, const Formate& f, const Laufergebnis& e, std::uint32_t zeilenjeblatt)
{
    const std::int32_t n = e.n;
    constexpr lxw_col_t kErste = 4;
    if (n > kMaxSpalten - kErste)
        pruefen(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    const double breite = std::max(3.0, static_cast<double>(std::to_string(n).size()) + 1.5);
    std::uint32_t blaetter = 0;
    lxw_worksheet* blatt = nullptr;
    lxw_row_t zeile = zeilenjeblatt;
    const auto neueszeile = [&] {
        if (zeile < zeilenjeblatt)
            return;
        ++blaetter;
        blatt = blattanlegen(mappe, blaetter == 1 ? "Indirekte Beziehungen"
                                                  : "Indirekte Beziehungen " + std::to_string(blaetter));
        pruefen(worksheet_write_string(blatt, 0, 0, "Person", f.kopf));
        pruefen(worksheet_write_string(blatt, 0, 1, "Grad", f.kopf));
        pruefen(worksheet_write_string(blatt, 0, 2, "Anzahl Beziehungen", f.kopf));
        pruefen(worksheet_write_string(blatt, 0, 3, "Zeile", f.kopf));
        spaltenpersonen(blatt, 0, kErste, n, f);
        pruefen(worksheet_set_column(blatt, 0, 0, 8.0, nullptr));
        pruefen(worksheet_set_column(blatt, 1, 1, 6.0, nullptr));
        pruefen(worksheet_set_column(blatt, 2, 2, 19.0, nullptr));
        pruefen(worksheet_set_column(blatt, 3, 3, 7.0, nullptr));
        pruefen(worksheet_set_column(blatt, kErste, static_cast<lxw_col_t>(kErste + n - 1), breite, nullptr));
        worksheet_freeze_panes(blatt, 1, kErste);
        zeile = 1;
    };
    listendurchlaufen(e.beziehungsmatrix, [&](std::int32_t person, std::int32_t grad, const std::vector<std::int32_t>& zeilen,
                          std::int32_t anzahl) {
        std::size_t naechste = 0;
        for (std::int32_t p = 0; p < n; ++p) {
            neueszeile();
            const bool zeiledabei = naechste < zeilen.size() && zeilen[naechste] == p;
            if (zeiledabei)
                ++naechste;
            pruefen(worksheet_write_number(blatt, zeile, 0, person + 1, f.ganz));
            pruefen(worksheet_write_number(blatt, zeile, 1, grad, f.ganz));
            if (p == 0)
                pruefen(worksheet_write_number(blatt, zeile, 2, anzahl, f.ganz));
            pruefen(worksheet_write_number(blatt, zeile, 3, p + 1, f.ganz));
            const integervektor& reihe = e.beziehungsmatrix[p];
            // The general format shows 0 and 1 as they are; a cell without a
            // format of its own is the shortest in the file, and these are
            // nearly all of its cells.
            for (std::int32_t q = 0; q < n; ++q)
                pruefen(worksheet_write_number(blatt, zeile, static_cast<lxw_col_t>(kErste + q),
                                               zeiledabei && reihe[q] > 0 ? 1 : 0, nullptr));
            ++zeile;
        }
    });
}

void beziehungsmatrixblatt(lxw_workbook* mappe, const Formate& f, const Laufergebnis& e)
{
    const std::int32_t n = e.n;
    if (n > kMaxSpalten - 1)
        pruefen(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    Blatt blatt(mappe, "Beziehungsmatrix");
    lxw_worksheet* const zeiger = blatt.zeiger();
    spaltenpersonen(zeiger, 0, 1, n, f);
    for (std::int32_t p = 0; p < n; ++p) {
        pruefen(worksheet_write_number(zeiger, p + 1, 0, p + 1, f.kopf));
        for (std::int32_t q = 0; q < n; ++q)
            blatt.ganz(p + 1, static_cast<lxw_col_t>(q + 1), e.beziehungsmatrix[p][q], f);
    }
    blatt.breite(0, std::to_string(n).size());
    worksheet_freeze_panes(zeiger, 1, 1);
    blatt.breitensetzen();
}

void nichtquadratisch(lxw_workbook* mappe, const Laufergebnis& e)
{
    Blatt blatt(mappe, "Bericht");
    for (lxw_row_t zeile = 0; zeile < e.nichtquadratisch.size(); ++zeile)
        blatt.lauftext(zeile, 0, e.nichtquadratisch[zeile]);
}

void soziogramm(lxw_workbook* mappe, std::string_view png)
{
    Blatt blatt(mappe, "Soziogramm");
    pruefen(worksheet_insert_image_buffer(blatt.zeiger(), 0, 0, reinterpret_cast<const unsigned char*>(png.data()),
                                          png.size()));
    // Printed, the picture stays whole on one page.
    worksheet_fit_to_pages(blatt.zeiger(), 1, 1);
}

// A workbook given up on the way is freed without being written.
struct Freigeben {
    void operator()(lxw_workbook* mappe) const { lxw_workbook_free(mappe); }
};

std::string ordnervon(const std::string& datei)
{
    const std::string::size_type schraegstrich = datei.rfind('/');
    return schraegstrich == std::string::npos ? "." : datei.substr(0, schraegstrich + 1);
}

}  // namespace

void ArbeitsmappeSchreiben(const std::string& datei, const Laufergebnis& e, std::string_view soziogrammpng,
                           std::uint32_t zeilenjeblatt)
{
    // The constant-memory mode keeps each sheet's rows in a scratch file; they
    // go into the target's folder, so the room they need is that of the result.
    std::string ordner = ordnervon(datei);
    errno = 0;
    lxw_workbook_options optionen{};
    optionen.constant_memory = LXW_TRUE;
    optionen.tmpdir = ordner.data();
    std::unique_ptr<lxw_workbook, Freigeben> mappe(workbook_new_opt(datei.c_str(), &optionen));
    if (!mappe)
        Fail(kZuWenigSpeicher);

    lxw_doc_properties eigenschaften{};
    std::string titel = "Bericht der Netzwerkanalyse";
    std::string programm = "Quarvelin";
    std::string kommentar = "Erstellt mit Quarvelin";
    eigenschaften.title = titel.data();
    eigenschaften.author = programm.data();
    eigenschaften.comments = kommentar.data();
    pruefen(workbook_set_properties(mappe.get(), &eigenschaften));

    const Formate f = formateanlegen(mappe.get());
    if (e.art == Berichtsart::NichtQuadratisch) {
        nichtquadratisch(mappe.get(), e);
    } else {
        bericht(mappe.get(), f, e);
        indirektebeziehungen(mappe.get(), f, e, zeilenjeblatt);
        beziehungsmatrixblatt(mappe.get(), f, e);
    }
    if (e.art == Berichtsart::Vollstaendig && !soziogrammpng.empty())
        soziogramm(mappe.get(), soziogrammpng);

    zeilenpruefen(mappe.get());
    errno = 0;
    pruefen(workbook_close(mappe.release()));
}
