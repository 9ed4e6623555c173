#pragma once
// Writing DOT text: numbers as Graphviz reads them, strings and HTML-like
// labels escaped, and one statement with its attributes. No library.

#include <string>
#include <string_view>

// A number with two decimals and a decimal point, whatever the locale and
// the C library.
std::string DotZahl(double wert);

// For a DOT string that Graphviz also expands as an escString (tooltips).
std::string DotText(std::string_view text);

// For text in an HTML-like label.
std::string HtmlText(std::string_view text);

// One statement of the description: `kopf [name="wert", ...];`.
class DotAnweisung {
public:
    explicit DotAnweisung(std::string kopf) : text_(std::move(kopf) + " [") {}
    DotAnweisung& setze(std::string_view name, std::string_view wert)
    {
        trennen();
        text_.append(name).append("=\"").append(wert).append("\"");
        return *this;
    }
    DotAnweisung& html(std::string_view name, std::string_view html)
    {
        trennen();
        text_.append(name).append("=<").append(html).append(">");
        return *this;
    }
    std::string ende() const { return text_ + "];\n"; }

private:
    void trennen()
    {
        if (text_.back() != '[')
            text_ += ", ";
    }
    std::string text_;
};
