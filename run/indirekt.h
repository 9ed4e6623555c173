#pragma once
// Indirect relationships: columns 2.15 and 2.16 and the detailed listing of
// the relationships of every degree for every person.

// Row 14 from the power sum of the value matrix; then `indgewicht` is taken
// from its text and row 15 computed.
void spalten215und216();
// The detailed listing at the end of the report.
void indirektebeziehungenausgeben();
