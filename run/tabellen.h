#pragma once
// The position table, the notes on the run and the three correlation tables.

void positionstabelleausgeben();
void anmerkungenausgeben();
// verteilt: the coefficients are computed on all cores before the tables are written.
void korrelationstabellenausgeben(bool verteilt = true);
