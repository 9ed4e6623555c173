#pragma once
// The workbook's cells, formats and sheets, shared by the functions that
// write its sheets: libxlsxwriter's calls wrapped so that every failure ends
// the run, and the workbook that lists the sheets it made.

#include "run/berichtszellen.h"
#include "run/laufergebnis.h"

#include <xlsxwriter.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr lxw_col_t kMaxSpalten = 16384;
inline constexpr double kZeilenhoehe = 15.0;

// Ends the run on a failed call of the library, with its reason.
void pruefen(lxw_error fehler);

// The workbook being written, in the constant-memory mode, and its sheets in
// the order made: this list, not the library's own, finds their scratch files.
class Mappe {
public:
    explicit Mappe(const std::string& datei);
    lxw_workbook* zeiger() const { return mappe_.get(); }
    lxw_worksheet* blattanlegen(const std::string& name);
    // Checks every sheet's rows and writes the file; a workbook that goes
    // without it is freed unwritten.
    void schliessen();

private:
    struct Freigeben {
        void operator()(lxw_workbook* mappe) const { lxw_workbook_free(mappe); }
    };
    std::unique_ptr<lxw_workbook, Freigeben> mappe_;
    std::vector<lxw_worksheet*> blaetter_;
};

struct Formate {
    lxw_format* ueberschrift;
    lxw_format* titel;
    lxw_format* kopf;       // over numbers: right-aligned like them
    lxw_format* kopflinks;  // over texts
    lxw_format* senkrecht;  // a name over a matrix column
    lxw_format* umbruch;
    lxw_format* name;  // set off from the number before it
    lxw_format* ganz;
    lxw_format* vierstellig;
    lxw_format* exponent2;   // fixed notation's fallback: two significant digits
    lxw_format* exponent15;  // the default real notation
    lxw_format* undefiniert;  // a coefficient of -2
};

Formate formateanlegen(Mappe& mappe);

// The width that shows a text whole; bold letters need a little more.
double textbreite(std::string_view text, bool fett = false);

// A figure as the report prints it, without its leading blanks.
std::string reellgedruckt(double wert);

// Where the persons stand in a table: number, then name and subgroup when the
// run has them, then the table's own columns.
struct Personenspalten {
    bool namen = false;
    bool untergruppen = false;
    lxw_col_t name = 0;
    lxw_col_t untergruppe = 0;
    lxw_col_t erste = 1;
};

Personenspalten personenspalten(const Laufergebnis& e, bool mituntergruppe);
std::string_view namevon(const Laufergebnis& e, std::int32_t person);
std::int32_t untergruppevon(const Laufergebnis& e, std::int32_t person);

// The width of a names column, its indent included; a very long name is cut at the edge.
double namensbreite(const Laufergebnis& e);

class Blatt {
public:
    Blatt(Mappe& mappe, const std::string& name) : blatt_(mappe.blattanlegen(name)) {}

    lxw_worksheet* zeiger() const { return blatt_; }

    // A string as it is: a name that begins with "=" stays a name.
    void text(lxw_row_t zeile, lxw_col_t spalte, std::string_view text, lxw_format* format = nullptr)
    {
        const std::string kopie(text);
        pruefen(worksheet_write_string(blatt_, zeile, spalte, kopie.c_str(), format));
    }

    void zahl(lxw_row_t zeile, lxw_col_t spalte, double wert, lxw_format* format)
    {
        pruefen(worksheet_write_number(blatt_, zeile, spalte, wert, format));
    }

    // A figure in the report's form: in fixed notation, or, where the report
    // falls back to it, in exponent form.
    void fest(lxw_row_t zeile, lxw_col_t spalte, double wert, Zahlform form, const Formate& f,
              lxw_format* format = nullptr)
    {
        if (format == nullptr)
            format = Festgedruckt(wert, form).find('E') != std::string::npos ? f.exponent2
                     : form.dezimalen == 0                                 ? f.ganz
                                                                           : f.vierstellig;
        zahl(zeile, spalte, wert, format);
    }

    // One cell over the columns von to bis; a number is written into it afterwards.
    void ueber(lxw_row_t zeile, lxw_col_t von, lxw_col_t bis, std::string_view text, lxw_format* format = nullptr)
    {
        if (von == bis)
            return this->text(zeile, von, text, format);
        const std::string kopie(text);
        pruefen(worksheet_merge_range(blatt_, zeile, von, zeile, bis, kopie.c_str(), format));
    }

    void breite(lxw_col_t von, lxw_col_t bis, double zeichen)
    {
        pruefen(worksheet_set_column(blatt_, von, bis, zeichen, nullptr));
    }

    void hoehe(lxw_row_t zeile, double punkte) { pruefen(worksheet_set_row(blatt_, zeile, punkte, nullptr)); }

private:
    lxw_worksheet* blatt_;
};

// A4, across or upright; one page wide when that stays readable. Every page
// names its sheet and its number.
void drucken(Blatt& blatt, bool quer, double gesamtbreite);

// The last column from von on whose widths together hold zeichen.
lxw_col_t spanne(const std::vector<double>& breiten, lxw_col_t von, double zeichen);

// A text over all columns, wrapped, its row as high as its lines.
void umbrochen(Blatt& blatt, lxw_row_t zeile, const std::vector<double>& breiten, std::string_view text,
               lxw_format* format);
