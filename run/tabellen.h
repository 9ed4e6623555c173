#pragma once
// The position table, the notes on the run and the three correlation tables.

void positionstabelleausgeben();
void anmerkungenausgeben();
void korrelationstabellenausgeben();
