#pragma once
// The floating-point rule: division by zero, invalid operations and overflow
// (an extended value stored into a double included) end the run at the
// operation that causes them; underflow and inexact results stay silent.
//
// Double arithmetic runs on SSE, whose traps strike at the faulting
// instruction itself. An x87 fault, however, shows only at the next x87
// instruction, which may lie anywhere after it; so the x87 faults that a run
// can meet (an extended value too large for its double, a division whose
// divisor can be 0) are tested explicitly where they happen, by AlsDouble and
// Geteilt. The x87 traps stay armed behind them.
//
// With the software extended type the rule arms that type's faults instead,
// and only SSE traps where there is SSE; other processors have no traps for
// double arithmetic, so the computing does none that may fault.

#include "basis/erweitert.h"

#include <cmath>

// While one of these lives on the current thread, the x87 unit runs with the
// control word 0x1332 and SSE with the same three exceptions unmasked; a fault
// throws Failure with its message. The previous environment comes back when
// it goes, so code outside a run (the window toolkit, say) never sees a trap.
// Its end also clears x87 flags still pending: work under a rule of its own
// (a piece on a pool thread, a background solve) surfaces them first.
class FloatingPointRule {
public:
    FloatingPointRule();
    ~FloatingPointRule();
    FloatingPointRule(const FloatingPointRule&) = delete;
    FloatingPointRule& operator=(const FloatingPointRule&) = delete;

private:
    unsigned short savedControlWord_;
    unsigned int savedMxcsr_;
    bool savedSoftFaults_;
};

// Makes a pending x87 fault surface now, before anything is written after it.
// Called after work that may leave one pending: the next x87 instruction may
// be one that the compiler takes for harmless (loading a constant), and a
// fault there cannot unwind but ends the program.
void SurfacePendingFault();

// The smallest extended value whose rounding to double overflows: the
// midpoint between the largest double and 2^1024 rounds up (ties to even).
inline constexpr erweitert kDoubleUeberlauf = erweitert(0x1.fffffffffffff8p1023L);

// x stored into a double; an overflow ends the run here.
inline double AlsDouble(erweitert x)
{
    if (erw::fabs(x) >= kDoubleUeberlauf)
        FailOverflow();
    return static_cast<double>(x);
}

// A running sum's step: s + term in extended precision, stored into a double.
inline double Addiert(double s, erweitert term) { return AlsDouble(static_cast<erweitert>(s) + term); }

// a / b in extended precision; a zero divisor ends the run here, with the
// invalid operation for 0 / 0.
inline erweitert Geteilt(erweitert a, erweitert b)
{
    if (b == erweitert(0.0L)) {
        if (a == erweitert(0.0L) || erw::isnan(a))
            FailInvalidOperation();
        FailDivisionByZero();
    }
    return a / b;
}
