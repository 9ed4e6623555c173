#include "zusatz/mappenblatt.h"

#include "textio/fehler.h"
#include "textio/namen.h"
#include "textio/zahlformat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr std::size_t kMaxTextlaenge = 32767;
// Wider than this many characters, a sheet printed one page wide would be too small to read.
constexpr double kLesbareBreite = 200.0;
constexpr std::uint8_t kA4 = 9;

lxw_format* zahlformat(lxw_workbook* mappe, const char* muster)
{
    lxw_format* format = workbook_add_format(mappe);
    format_set_num_format(format, muster);
    return format;
}

lxw_format* kopfformat(lxw_workbook* mappe, std::uint8_t ausrichtung)
{
    lxw_format* format = workbook_add_format(mappe);
    format_set_bold(format);
    format_set_bottom(format, LXW_BORDER_THIN);
    format_set_align(format, ausrichtung);
    format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
    format_set_text_wrap(format);
    return format;
}

// The library does not look at the writes of the rows that it has already
// handed to each sheet's scratch file; a failed one would leave a cut sheet in
// a workbook that closes without complaint. A failed write whose reason is
// gone is taken for a full disk.
void zeilenpruefen(const std::vector<lxw_worksheet*>& blaetter)
{
    for (lxw_worksheet* blatt : blaetter) {
        FILE* datei = blatt->optimize_tmpfile;
        if (datei != nullptr && (std::fflush(datei) != 0 || std::ferror(datei))) {
            if (errno == 0)
                errno = ENOSPC;
            FailSystemError();
        }
    }
}

}  // namespace

void pruefen(lxw_error fehler)
{
    if (fehler == LXW_NO_ERROR)
        return;
    if (fehler == LXW_ERROR_MEMORY_MALLOC_FAILED)
        Fail(kZuWenigSpeicher);
    if (fehler == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        Fail("Die Arbeitsmappe fasst höchstens " + std::to_string(kMaxSpalten) + " Spalten");
    if (fehler == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        Fail("Eine Zelle der Arbeitsmappe fasst höchstens " + std::to_string(kMaxTextlaenge) + " Zeichen");
    if (errno == 0)
        errno = EIO;
    FailSystemError();
}

Formate formateanlegen(Mappe& m)
{
    lxw_workbook* const mappe = m.zeiger();
    Formate f{};
    f.ueberschrift = workbook_add_format(mappe);
    format_set_bold(f.ueberschrift);
    format_set_font_size(f.ueberschrift, 14);
    f.titel = workbook_add_format(mappe);
    format_set_bold(f.titel);
    f.kopf = kopfformat(mappe, LXW_ALIGN_RIGHT);
    f.kopflinks = kopfformat(mappe, LXW_ALIGN_LEFT);
    format_set_indent(f.kopflinks, 1);
    f.senkrecht = kopfformat(mappe, LXW_ALIGN_CENTER);
    format_set_rotation(f.senkrecht, 90);
    f.umbruch = workbook_add_format(mappe);
    format_set_text_wrap(f.umbruch);
    format_set_align(f.umbruch, LXW_ALIGN_VERTICAL_TOP);
    f.name = workbook_add_format(mappe);
    format_set_indent(f.name, 1);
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

// The width that shows a text whole; bold letters need a little more.
double textbreite(std::string_view text, bool fett)
{
    return static_cast<double>(Utf8Zeichenzahl(text)) * (fett ? 1.1 : 1.0) + 1.5;
}

// A figure as the report prints it, without its leading blanks.
std::string reellgedruckt(double wert)
{
    std::string text;
    AppendReal(text, wert);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

Personenspalten personenspalten(const Laufergebnis& e, bool mituntergruppe)
{
    Personenspalten s;
    s.namen = !e.namen.empty();
    s.untergruppen = mituntergruppe && !e.untergruppen.empty();
    if (s.namen)
        s.name = s.erste++;
    if (s.untergruppen)
        s.untergruppe = s.erste++;
    return s;
}

std::string_view namevon(const Laufergebnis& e, std::int32_t person)
{
    return static_cast<std::size_t>(person) < e.namen.size() ? std::string_view(e.namen[person]) : std::string_view();
}

std::int32_t untergruppevon(const Laufergebnis& e, std::int32_t person)
{
    return static_cast<std::size_t>(person) < e.untergruppen.size() ? e.untergruppen[person] : 0;
}

// The width of a names column, its indent included; a very long name is cut at the edge.
double namensbreite(const Laufergebnis& e)
{
    double breite = textbreite("Name", true);
    for (const std::string& name : e.namen)
        breite = std::max(breite, textbreite(name));
    return std::min(breite + 2.0, 42.0);
}

// A4, across or upright; one page wide when that stays readable. Every page
// names its sheet and its number.
void drucken(Blatt& blatt, bool quer, double gesamtbreite)
{
    lxw_worksheet* const ws = blatt.zeiger();
    worksheet_set_paper(ws, kA4);
    if (quer)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    if (gesamtbreite <= kLesbareBreite)
        worksheet_fit_to_pages(ws, 1, 0);
    pruefen(worksheet_set_footer(ws, "&L&A&RSeite &P von &N"));
}

// The last column from von on whose widths together hold zeichen.
lxw_col_t spanne(const std::vector<double>& breiten, lxw_col_t von, double zeichen)
{
    double summe = 0.0;
    lxw_col_t bis = von;
    for (; bis + 1u < breiten.size(); ++bis) {
        summe += breiten[bis];
        if (summe >= zeichen)
            break;
    }
    return bis;
}

// A text over all columns, wrapped, its row as high as its lines.
void umbrochen(Blatt& blatt, lxw_row_t zeile, const std::vector<double>& breiten, std::string_view text,
               lxw_format* format)
{
    const double gesamt = std::accumulate(breiten.begin(), breiten.end(), 0.0);
    const double zeilen = std::max(1.0, std::ceil(textbreite(text) * 1.1 / std::max(1.0, gesamt - 1.0)));
    if (zeilen > 1.0)
        blatt.hoehe(zeile, std::min(409.0, zeilen * kZeilenhoehe));
    blatt.ueber(zeile, 0, static_cast<lxw_col_t>(breiten.size() - 1), text, format);
}

Mappe::Mappe(const std::string& datei)
{
    // The constant-memory mode keeps each sheet's rows in a scratch file, which
    // the library names and unlinks at once. They go to the system's temporary
    // folder: a run killed in that instant leaves one there, not beside the
    // outputs, where the next run would find a file it does not know.
    errno = 0;
    lxw_workbook_options optionen{};
    optionen.constant_memory = LXW_TRUE;
    mappe_.reset(workbook_new_opt(datei.c_str(), &optionen));
    if (!mappe_)
        Fail(kZuWenigSpeicher);
}

lxw_worksheet* Mappe::blattanlegen(const std::string& name)
{
    lxw_worksheet* blatt = workbook_add_worksheet(mappe_.get(), name.c_str());
    if (blatt == nullptr)
        Fail(kZuWenigSpeicher);
    blaetter_.push_back(blatt);
    return blatt;
}

void Mappe::schliessen()
{
    zeilenpruefen(blaetter_);
    errno = 0;
    pruefen(workbook_close(mappe_.release()));
}
