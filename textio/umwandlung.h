#pragma once
// Conversion of parameter texts and of the tokens of in.txt.

#include "basis/erweitert.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whole-number syntax: leading blanks, one optional sign, decimal digits or a
// hexadecimal prefix ($, x, X, 0x, 0X) with hex digits, nothing after.
// std::nullopt when the text is not a valid 32-bit whole number.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Real syntax with the given decimal separator. std::nullopt when the text is
// not a number or its value lies beyond the extended range.
std::optional<erweitert> ParseReal(std::string_view text, std::string_view decimalSeparator);

// The decimal symbol of the regional settings: LC_NUMERIC of the environment,
// "." when it gives none. Read once at program start.
void ReadDecimalSeparator();
const std::string& DecimalSeparator();
void SetDecimalSeparator(std::string separator);

// Conversions of parameter texts; a text that does not convert ends the run
// with "'%s' ist kein gültiger Integerwert" or "... Gleitkommawert".
std::int32_t TextToInteger(std::string_view text);
erweitert TextToReal(std::string_view text);
