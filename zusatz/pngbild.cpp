#include "zusatz/pngbild.h"

#include <cstddef>
#include <cstdint>

namespace {

std::uint32_t grossendig(std::string_view daten, std::size_t stelle)
{
    std::uint32_t wert = 0;
    for (std::size_t i = 0; i < 4; ++i)
        wert = (wert << 8) | static_cast<unsigned char>(daten[stelle + i]);
    return wert;
}

}  // namespace

Bildmass PngMass(std::string_view png)
{
    Bildmass mass;
    if (png.size() < 24 || png.substr(12, 4) != "IHDR")
        return mass;
    mass.breite = grossendig(png, 16);
    mass.hoehe = grossendig(png, 20);
    // The chunks before the picture data: length, type, data, check sum.
    for (std::size_t stelle = 8; stelle + 8 <= png.size();) {
        const std::uint32_t laenge = grossendig(png, stelle);
        const std::string_view art = png.substr(stelle + 4, 4);
        if (art == "IDAT" || laenge > png.size() - stelle - 8)
            break;
        // Dots per metre, when its unit byte says metre; the library takes a
        // resolution of 0 for 96 dpi, and so does the picture's size here.
        if (art == "pHYs" && laenge == 9 && png[stelle + 16] == 1 && grossendig(png, stelle + 8) > 0 &&
            grossendig(png, stelle + 12) > 0) {
            mass.dpix = grossendig(png, stelle + 8) * 0.0254;
            mass.dpiy = grossendig(png, stelle + 12) * 0.0254;
        }
        stelle += 12u + laenge;
    }
    return mass;
}
