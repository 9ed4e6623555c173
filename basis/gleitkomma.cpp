#include "basis/gleitkomma.h"

#include "basis/fehlschlag.h"

#include <csignal>

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Extended precision, rounding to nearest, traps on invalid operation,
// division by zero and overflow; denormal, underflow and inexact stay masked.
constexpr unsigned short kRunControlWord = 0x1332;
// SSE: the same three exceptions unmasked (bits 7, 9 and 10 clear), flags clear.
constexpr unsigned int kRunMxcsr = 0x1F80u & ~(0x0080u | 0x0200u | 0x0400u);

unsigned short ReadControlWord()
{
    unsigned short word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

unsigned int ReadMxcsr()
{
    unsigned int word = 0;
    asm volatile("stmxcsr %0" : "=m"(word));
    return word;
}

void LoadControlWords(unsigned short controlWord, unsigned int mxcsr)
{
    mxcsr &= ~0x3Fu;  // no sticky flags may survive into the new setting
    asm volatile("fnclex\n\tfldcw %0" : : "m"(controlWord));
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

#else
void LoadControlWords(unsigned short, unsigned int) {}
unsigned short ReadControlWord() { return 0; }
unsigned int ReadMxcsr() { return 0; }
constexpr unsigned short kRunControlWord = 0;
constexpr unsigned int kRunMxcsr = 0;
#endif

// Clears pending flags and loads the run's control words again.
void LoadRunControlWords() { LoadControlWords(kRunControlWord, kRunMxcsr); }

// The kernel hands the handler a fresh floating-point state; the exception
// unwinds from the faulting instruction into the run, which ends there.
void OnFloatingPointFault(int, siginfo_t* info, void*)
{
    LoadRunControlWords();
    switch (info->si_code) {
    case FPE_FLTDIV:
    case FPE_INTDIV: FailDivisionByZero();
    case FPE_FLTOVF: FailOverflow();
    default: FailInvalidOperation();
    }
}

void InstallHandlerOnce()
{
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = OnFloatingPointFault;
        // SA_NODEFER: the handler never returns, so SIGFPE must not stay blocked.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGFPE, &action, nullptr);
        return true;
    }();
    (void)installed;
}

}  // namespace

FloatingPointRule::FloatingPointRule()
    : savedControlWord_(ReadControlWord()), savedMxcsr_(ReadMxcsr()), savedSoftFaults_(ArmSoftFaults(true))
{
    InstallHandlerOnce();
    LoadRunControlWords();
}

FloatingPointRule::~FloatingPointRule()
{
    LoadControlWords(savedControlWord_, savedMxcsr_);
    ArmSoftFaults(savedSoftFaults_);
}

void SurfacePendingFault()
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("fwait");
#endif
}
