#pragma once
// The texts a person reads in the window and on the page: labels, tooltips,
// help and the texts of buttons and check boxes, each held once. The window
// reads them here; the page's build takes them from its module.

#include <span>
#include <string>
#include <string_view>

struct Texteintrag {
    std::string_view name;  // the key by which the window and the page find it
    std::string_view text;  // UTF-8
};

std::span<const Texteintrag> Oberflaechentexte();

// Throws std::out_of_range for a name the table lacks, so a mistyped name
// fails when the window is built, not silently.
std::string_view Oberflaechentext(std::string_view name);

// The table as one JSON object {"name": "text", ...}.
std::string OberflaechentexteJson();
