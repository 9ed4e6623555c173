/*
 * Raises every failure as a thrown Failure through Fail; none of these return, so callers' switch
 * cases need no break.
 */
#include "basis/fehlschlag.h"

void Fail(const std::string& message) { throw Failure(message); }

void FailOverflow() { Fail("Gleitkommaüberlauf"); }
void FailDivisionByZero() { Fail("Gleitkommadivision durch Null"); }
void FailInvalidOperation() { Fail("Ungültige Gleitkommaoperation"); }
