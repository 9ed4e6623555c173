#pragma once
// How the sociogram draws persons and lines: the colours, and each
// subgroup's fill and shape. The persons, the lines and the legend share them.

#include "zusatz/soziogrammnetz.h"

#include <array>
#include <cstddef>
#include <string_view>

// Lines have colours that no fill uses.
inline constexpr std::string_view kWahlfarbe = "#555555";
inline constexpr std::string_view kGegenseitigfarbe = "#000000";
inline constexpr std::string_view kAblehnungsfarbe = "#CC3311";
inline constexpr std::string_view kRandfarbe = "#333333";
inline constexpr std::string_view kOhneUntergruppe = "#FFFFFF";

// Paul Tol's light scheme without its orange, which lies near the
// rejections' red: pale fills that readers with a colour blindness tell
// apart. Each subgroup has a shape of its own too, so greyscale keeps them
// apart; the glyph stands for the shape in the legend.
inline constexpr std::array<std::string_view, 7> kFuellungen = {"#77AADD", "#EEDD88", "#44BB99", "#FFAABB",
                                                         "#99DDFF", "#BBCC33", "#AAAA00"};
// The corners are those Graphviz draws for the shape in a square of side 2
// round the centre, for where the target's lines end; a circle has none.
struct Personenform {
    std::string_view name;
    std::string_view glyphe;
    std::size_t ecken;
    std::array<Punkt, 6> umriss;
};
inline constexpr std::array<Personenform, 7> kFormen = {{
    {"circle", "\u25CF", 0, {}},
    {"box", "\u25A0", 4, {{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}}},
    {"diamond", "\u25C6", 4, {{{0, 1}, {-1, 0}, {0, -1}, {1, 0}}}},
    {"triangle", "\u25B2", 3, {{{0, 1}, {-1, -0.5}, {1, -0.5}}}},
    {"hexagon", "\u2B22", 6, {{{1, 0}, {0.5, 1}, {-0.5, 1}, {-1, 0}, {-0.5, -1}, {0.5, -1}}}},
    {"pentagon", "\u2B1F", 5, {{{1, 0.3089}, {0, 1}, {-1, 0.3089}, {-0.618, -0.8089}, {0.618, -0.8089}}}},
    {"invtriangle", "\u25BC", 3, {{{0, -1}, {1, 0.5}, {-1, 0.5}}}},
}};

// The shape and fill of subgroup k + 1: past the palette the pairs shift, so
// that no two subgroups share both.
inline const Personenform& FormDerGruppe(std::size_t k) { return kFormen[(k + k / kFormen.size()) % kFormen.size()]; }
inline std::string_view FuellungDerGruppe(std::size_t k) { return kFuellungen[k % kFuellungen.size()]; }
