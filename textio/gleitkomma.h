#pragma once
// The floating-point rule: division by zero, invalid operations and overflow
// (an extended value stored into a double included) end the run at the
// instruction that causes them; underflow and inexact results stay silent.

// While one of these lives on the current thread, the x87 unit runs with the
// control word 0x1332 and SSE with the same three exceptions unmasked; a fault
// throws Failure with its message from the faulting instruction. The previous
// environment comes back when it goes, so code outside a run (the window
// toolkit, say) never sees a trap.
class FloatingPointRule {
public:
    FloatingPointRule();
    ~FloatingPointRule();
    FloatingPointRule(const FloatingPointRule&) = delete;
    FloatingPointRule& operator=(const FloatingPointRule&) = delete;

private:
    unsigned short savedControlWord_;
    unsigned int savedMxcsr_;
};

// Clears pending flags and loads the run's control words again; used after a
// fault has been turned into an exception.
void LoadRunControlWords();

// An x87 fault shows only at the next x87 instruction; this makes a pending
// one surface now, before anything is written after it.
void SurfacePendingFault();

// Ends the run with the overflow message, for a computation that has been
// shown to overflow without being carried out step by step.
[[noreturn]] void FailOverflow();
