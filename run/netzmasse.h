#pragma once
// Section 1 of the report: six measures of the whole network.

// The header line with the labels 1.1 to 1.6.
void kopfzeileschreiben();
// Cells 1.1 (symmetry), 1.2 (share of related pairs) and 1.3 (reflexivity).
void masse11bis13schreiben();
// Cells 1.4 (connected) and 1.5 (group measure), from the person groups.
void masse14und15schreiben();
// Cell 1.6 from B^k, which ends the value line.
void mass16schreiben();
