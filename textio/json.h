#pragma once
// Text as a JSON string, for what the core hands to the page as JSON.

#include <string>
#include <string_view>

// Appends text (UTF-8) to out as a quoted JSON string.
void JsonText(std::string& out, std::string_view text);
