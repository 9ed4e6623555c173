/*
 * Appends the DOT text in order: layout and styles, nodes numbered from 1, then edges read row by
 * row from the relation matrix.
 */
#include "web/platzhalterdot.h"

std::string PlatzhalterDot(const Laufergebnis& ergebnis, Soziogrammart art)
{
    std::string dot = "digraph Soziogramm {\n  layout=";
    // neato slows down on large graphs, so 99 persons still get it and 100 get sfdp.
    dot += art == Soziogrammart::Zielscheibe ? "twopi" : (ergebnis.n >= 100 ? "sfdp" : "neato");
    dot += "; overlap=false; splines=true;\n  node [shape=circle, style=filled, fillcolor=\"#e8f1fa\", "
           "fontname=\"sans-serif\"];\n";
    // Declaring each node keeps persons without any relation in the drawing.
    for (std::int32_t i = 1; i <= ergebnis.n; ++i)
        dot += "  " + std::to_string(i) + ";\n";
    for (std::int32_t i = 0; i < ergebnis.n; ++i)
        for (std::int32_t j = 0; j < ergebnis.n; ++j) {
            const std::int32_t wert = ergebnis.beziehungsmatrix[i][j];
            if (wert == 0 || i == j)
                continue;
            // A -1 in row 0, column 2 becomes a dashed 1 -> 3.
            dot += "  " + std::to_string(i + 1) + " -> " + std::to_string(j + 1);
            dot += wert < 0 ? " [style=dashed, color=\"#d55e00\"];\n" : " [color=\"#555555\"];\n";
        }
    return dot + "}\n";
}
