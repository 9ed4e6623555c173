// Writes the table of the texts that the window and the page share, as JSON:
// the page's test compares what the page shows with it.

#include <iostream>

#include "textio/oberflaeche.h"

int main()
{
    std::cout << OberflaechentexteJson() << '\n';
    return std::cout ? 0 : 1;
}
