#pragma once
// The person groups: persons joined by chains of relationships, whatever
// their directions.

// Forms `cliquen` and `vernetzt` from `beziehungsmatrix`.
void cliquenbilden();
// The listing "Folgende Cliquen kommen vor:" with one line per group.
void cliquenausgeben();
