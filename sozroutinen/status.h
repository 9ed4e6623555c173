#pragma once
// The sociometric status of each person: how often it is chosen and
// rejected, and its status group after Coie and Dodge (standardised
// preference and impact) and after Newcomb and Bukowski (exact probabilities
// under chance nominations). A function of the matrix alone: an entry above
// 0 is a choice, below 0 a rejection, whatever its size; self-relations
// count for nothing.

#include "sozroutinen/sozroutinen.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Statusgruppe : std::uint8_t { Keine, Beliebt, Abgelehnt, Unbeachtet, Kontrovers, Durchschnittlich, NichtEingeordnet };
std::string_view Statusname(Statusgruppe g);  // "beliebt", "abgelehnt", "unbeachtet", "kontrovers", "durchschnittlich", "nicht eingeordnet"; "" for Keine
struct Personenstatus {
    std::int32_t gewaehlt = 0, abgelehnt = 0, gegenseitig = 0, wahlen = 0, ablehnungen = 0;
    double zlm = 0, zll = 0, sp = 0, si = 0;     // Coie/Dodge; meaningful only when the class has a status
    double plm = 0, pll = 0, plmll = 0;          // Newcomb/Bukowski p values
    Statusgruppe coiedodge = Statusgruppe::Keine, newcombbukowski = Statusgruppe::Keine;
};
struct Klassenstatus {
    std::vector<Personenstatus> personen;  // in matrix order
    std::string ohnestatus;                // why there is no status, one German line; empty when there is one
};
Klassenstatus StatusBerechnen(const integermatrix& m);
