#pragma once
// What a PNG picture says of its own size, read from its header chunks.

#include <string_view>

// A PNG's size in pixels and its resolution in dots per inch (96 when it names none).
struct Bildmass {
    double breite = 0.0;
    double hoehe = 0.0;
    double dpix = 96.0;
    double dpiy = 96.0;
};

// The measure of png; size 0 when it is no PNG.
Bildmass PngMass(std::string_view png);
