#pragma once
// The report as a spreadsheet workbook (.xlsx), made from the values that the
// run just left behind: the same figures as out.txt, but as numbers that a
// spreadsheet under any regional settings reads as numbers.

#include "run/laufergebnis.h"

#include <cstdint>
#include <string>
#include <string_view>

// The most rows a sheet may hold.
inline constexpr std::uint32_t kZeilenJeBlatt = 1048576;

// Writes the workbook of the result of a run that ended normally into datei.
// soziogrammpng, when not empty, is a PNG picture that a last sheet
// "Soziogramm" shows. The detailed listing continues on a further sheet
// after zeilenjeblatt rows. The persons' names, when the result has them,
// stand beside their numbers, always as text. A workbook that cannot be
// written fails with the I/O message of its system error; one that the
// format cannot hold (too many persons, a name longer than a cell) with a
// message that says so.
void ArbeitsmappeSchreiben(const std::string& datei, const Laufergebnis& ergebnis, std::string_view soziogrammpng = {},
                           std::uint32_t zeilenjeblatt = kZeilenJeBlatt);
