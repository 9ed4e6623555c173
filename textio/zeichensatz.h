#pragma once
// The two code pages of the program's texts: UTF-8 inside and in the names
// and questionnaire files, Windows-1252 in out.txt and in older text files.

#include <cstddef>
#include <string>
#include <string_view>

// The length of the UTF-8 character at text[i], 0 when it is malformed
// (a stray byte, overlong, a surrogate, beyond U+10FFFF or cut off).
std::size_t Utf8Laenge(std::string_view text, std::size_t i);

// The number of characters of a UTF-8 text: its bytes that continue none.
std::size_t Utf8Zeichenzahl(std::string_view text);

// Whether every character of text is well-formed UTF-8.
bool IstUtf8(std::string_view text);

// The UTF-8 character at text[i], with i moved past it; a malformed byte is
// one character, U+FFFD.
char32_t Utf8Zeichen(std::string_view text, std::size_t& i);

void Utf8Anhaengen(std::string& text, char32_t zeichen);

// The characters of a UTF-8 text and back.
std::u32string Utf8Dekodiert(std::string_view text);
std::string Utf8Kodiert(std::u32string_view zeichen);

// The Windows-1252 byte of a character; "?" for one the code page cannot hold.
char Cp1252Byte(char32_t zeichen);

// Windows-1252 bytes as UTF-8; the five bytes the code page leaves unused
// become U+FFFD, so that no control character slips in.
std::string Cp1252NachUtf8(std::string_view bytes);

// The text of a file's bytes as UTF-8: without a UTF-8 byte order mark, and
// read as Windows-1252 when the bytes are not UTF-8.
std::string TextAlsUtf8(std::string_view bytes);

// Whether bytes begin with a UTF-16 byte order mark.
bool IstUtf16(std::string_view bytes);
