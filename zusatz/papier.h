#pragma once
// The printed page of every output: A4 in points and the margin kept free
// on each side.

inline constexpr double kA4Breite = 595.276;  // 210 mm
inline constexpr double kA4Hoehe = 841.89;    // 297 mm
inline constexpr double kSeitenrand = 28.0;
