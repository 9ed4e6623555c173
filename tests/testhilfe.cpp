/*
 * Gives the tests their surroundings: throwaway folders, byte-exact file access, analysis runs
 * inside the process, runs of the command-line program as a child process, and steps on
 * extended-precision numbers. LaufImOrdner writes the input, changes into a temporary folder, runs
 * the callback and collects report and error text. RunCli builds the argument list for RunProgram,
 * which waits for the child and gathers its streams, whereas CliStarten returns at once and leaves
 * the waiting to its caller. Working directory and environment belong to the whole process, so the
 * guards that change them must be nested and end in reverse order.
 */
#include "testhilfe.h"

#include "textio/fehler.h"
#include "basis/gleitkomma.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quarvelin-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern must be writable and holds the real name
    // afterwards. The folder is open to its owner alone.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken rights away from the folder, and without write permission its entries
    // could not be deleted. The error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// The old directory is read before the change. If the change throws, the destructor does not run
// and the process stays where it was.
ImOrdner::ImOrdner(const std::filesystem::path& folder) : zurueck_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

ImOrdner::~ImOrdner()
{
    std::error_code ignored;
    std::filesystem::current_path(zurueck_, ignored);
}

Laufausgang LaufImOrdner(const std::string& eingabe, const std::function<void()>& lauf)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", eingabe);
    Laufausgang ausgang;
    {
        // The inner block restores the working directory before the report is read and before
        // folder is deleted.
        const ImOrdner im(folder.path());
        try {
            lauf();
        } catch (...) {
            ausgang.fehler = MessageOf(std::current_exception());
        }
    }
    // A run that wrote no out.txt yields an empty report, because ReadBytes returns an empty
    // string for a file it cannot open.
    ausgang.bericht = ReadBytes(folder.path() / "out.txt");
    return ausgang;
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string FehlermeldungVon(const std::function<void()>& call)
{
    try {
        // The rule is scoped to the try block, so it has ended by the time the message is
        // returned. Only Failure is turned into text; other exceptions reach the caller. An empty
        // result means that no Failure was thrown.
        const FloatingPointRule regel;
        call();
    } catch (const Failure& f) {
        return f.what();
    }
    return "";
}

CliErgebnis RunProgram(std::vector<std::string> argv, const std::filesystem::path& folder, bool asNobody,
                       const std::filesystem::path& standardOutput)
{
    TempFolder streams;
    const std::string out = standardOutput.empty() ? (streams.path() / "stdout").string() : standardOutput.string();
    const std::string err = (streams.path() / "stderr").string();
    // execv wants a null-terminated array of writable strings. The pointers refer into argv, which
    // therefore must not change before the call.
    std::vector<char*> pointers;
    for (std::string& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Both files are opened before chdir and before the change of user: relative paths still
        // refer to the caller's directory, and nobody could not enter the private streams folder.
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // Standard input at end of file keeps a program that reads it from waiting for the
        // terminal.
        const int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        // The group goes first, since a process that has given up root may no longer change it.
        // Without root the flag has no effect. _exit leaves without running the exit handlers
        // inherited from the test process.
        if (asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    CliErgebnis result;
    // -1 marks a child ended by a signal and cannot be confused with an exit code, which lies
    // between 0 and 255.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Output sent to a file of the caller's choice is left there, and ausgabe stays empty.
    if (standardOutput.empty())
        result.ausgabe = ReadBytes(out);
    result.fehler = ReadBytes(err);
    return result;
}

pid_t CliStarten(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 const std::filesystem::path& fehler)
{
    std::vector<std::string> argv{QUARVELIN_CLI};
    if (const std::string emulator = QUARVELIN_CLI_EMULATOR; !emulator.empty())
        argv.insert(argv.begin(), emulator);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> zeiger;
    for (std::string& arg : argv)
        zeiger.push_back(arg.data());
    zeiger.push_back(nullptr);
    // The caller owns the returned process and has to wait for it. Unlike in RunProgram, standard
    // input and output stay those of the test.
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (!fehler.empty()) {
            // O_CLOEXEC closes this descriptor at execv; the duplicate on 2 does not inherit the
            // flag and stays open.
            const int e = ::open(fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (e < 0 || ::dup2(e, 2) < 0)
                ::_exit(127);
        }
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execv(zeiger[0], zeiger.data());
        ::_exit(127);
    }
    return kind;
}

CliErgebnis RunCli(const std::filesystem::path& folder, const std::vector<std::string>& args, bool asNobody,
                   const std::filesystem::path& standardOutput)
{
    // Holds the copy of the program, so it has to live until RunProgram has returned.
    TempFolder kopien;
    std::string programm = QUARVELIN_CLI;
    if (asNobody) {
        // The build folder may lie where nobody may not go (below /root, say).
        std::filesystem::permissions(kopien.path(), std::filesystem::perms::owner_all |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::group_exec |
                                                        std::filesystem::perms::others_read |
                                                        std::filesystem::perms::others_exec);
        const auto kopie = kopien.path() / "quarvelin-cli";
        std::filesystem::copy_file(programm, kopie);
        programm = kopie.string();
    }
    std::vector<std::string> argv{programm};
    argv.insert(argv.end(), args.begin(), args.end());
    // A program of another processor runs through its emulator.
    if (const std::string emulator = QUARVELIN_CLI_EMULATOR; !emulator.empty())
        argv.insert(argv.begin(), emulator);
    return RunProgram(std::move(argv), folder, asNobody, standardOutput);
}

std::string OhneOpenpyxl()
{
    // As a static, the import is tried once per process, and later calls reuse the answer.
    static const bool da =
        RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}, std::filesystem::temp_directory_path()).status == 0;
    if (da)
        return "";
    return "/usr/bin/python3 cannot import openpyxl, which reads the workbook back: install the Debian package "
           "python3-openpyxl (apt-get install python3-openpyxl)";
}

void FremdeLeckeUebergehen()
{
    // Options already set are kept and the new one is appended. Full unwinding gives complete
    // stacks through libraries built without frame pointers, which suppressions need to match.
    // Sanitizers read these variables at start, so programs launched afterwards are affected.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan == nullptr ? "" : asan) + ":fast_unwind_on_malloc=0").c_str(), 1);
    ::setenv("LSAN_OPTIONS", "print_suppressions=0:suppressions=" QUARVELIN_FREMDE_LECKS, 1);
}

Umgebungsvariable::Umgebungsvariable(const char* name, const std::string& wert) : name_(name)
{
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The
    // name is kept as a pointer only, so it must outlive the object.
    if (const char* alt = std::getenv(name))
        alt_ = alt;
    ::setenv(name, wert.c_str(), 1);
}

Umgebungsvariable::~Umgebungsvariable()
{
    // An unset variable is removed again rather than left behind as an empty one.
    if (alt_)
        ::setenv(name_, alt_->c_str(), 1);
    else
        ::unsetenv(name_);
}

Erweitert80 Skaliert(Erweitert80 x, int n)
{
    if (!x.IstEndlich() || x.IstNull())
        return x;
    int e = 0;
    const std::uint64_t signifikand = x.Zerlegen(e).Signifikand();  // leading bit at 63
    const auto vorzeichen = static_cast<std::uint16_t>(x.Vorzeichen() ? 0x8000 : 0);
    // Zerlegen counts the mantissa as lying in [0.5, 1), hence the -1: 1.0 has e = 1, and n = 3
    // gives the field kBias + 3, that of 8.
    const long feld = Erweitert80::kBias - 1L + e + n;
    const auto gebaut = [&](long f) {
        return Erweitert80::AusBits(static_cast<std::uint16_t>(vorzeichen | f), signifikand);
    };
    if (feld >= 1 && feld < Erweitert80::kFeldMax)
        return gebaut(feld);  // a normal result is exact
    // Beyond the normal range one product rounds: the value with the nearest
    // normal exponent times the power of two that is left, which is a value
    // of the type itself (or, where it is not, a result decided anyway).
    const long rand = feld < 1 ? 1 : Erweitert80::kFeldMax - 1;
    // Example: 1.0 with n = -16445 gives the field -62, so rand is 1 and rest is -63. The product
    // 2^-16382 * 2^-63 is the smallest denormal.
    const long rest = feld - rand;
    Erweitert80 zweihoch;  // 0 below the denormals: the product's exact value rounds to 0 anyway
    // The cases are 2^rest too large for the type, normal, and denormal. In the last, rest =
    // -16445 gives shift 0, the lowest bit, and rest = -16383 gives shift 62.
    if (rest > Erweitert80::kBias)
        zweihoch = Erweitert80::AusBits(Erweitert80::kFeldMax - 1, Erweitert80::kEins);  // overflows as well
    else if (rest >= 1 - Erweitert80::kBias)
        zweihoch = Erweitert80::AusBits(static_cast<std::uint16_t>(Erweitert80::kBias + rest), Erweitert80::kEins);
    else if (rest >= 1 - Erweitert80::kBias - 63)
        zweihoch = Erweitert80::AusBits(0, std::uint64_t{1} << (rest + Erweitert80::kBias + 62));
    return gebaut(rand) * zweihoch;
}

Erweitert80 Naechster(Erweitert80 x, Erweitert80 y)
{
    if (x.IstNan() || y.IstNan())
        return x + y;
    if (x == y)
        return y;
    // Leaving zero, the sign comes from y, since x has no direction of its own.
    if (x.IstNull())
        return Erweitert80::AusBits(y.Vorzeichen() ? 0x8000 : 0, 1);
    // The finite magnitudes counted without gaps: denormals, then each binade.
    using U128 = unsigned __int128;
    const std::uint16_t feld = x.VorzeichenExponent() & 0x7FFF;
    const std::uint64_t sig = x.Signifikand();
    // Dropping the explicit leading bit closes the gap between binades: the largest denormal is
    // 2^63 - 1 and field 1 starts at 2^63. Field and fraction need 78 bits, hence the 128-bit
    // type.
    U128 stelle = feld == 0 ? sig : (static_cast<U128>(feld) << 63) + (sig & ~Erweitert80::kEins);
    // The magnitude grows when y lies on the far side of x from zero. For x = -1 and y = 0, y is
    // greater but x is negative, so the position goes down.
    if ((y > x) != x.Vorzeichen())
        ++stelle;
    else
        --stelle;
    const auto neuesfeld = static_cast<std::uint16_t>(stelle >> 63);
    // Puts the leading bit back for normal numbers. One step below 1.0 the field drops to kBias -
    // 1 and the significand becomes all ones; one step above the largest finite value is infinity.
    const std::uint64_t neuersig = neuesfeld == 0 ? static_cast<std::uint64_t>(stelle)
                                                  : (static_cast<std::uint64_t>(stelle) & ~Erweitert80::kEins) |
                                                        Erweitert80::kEins;
    return Erweitert80::AusBits(static_cast<std::uint16_t>((x.VorzeichenExponent() & 0x8000u) | neuesfeld), neuersig);
}

std::string Attribut(const std::string& element, const std::string& name)
{
    // The leading blank keeps a search for id from matching the end of a longer name such as grid.
    // A missing attribute and an empty one both return "".
    const std::string muster = " " + name + "=\"";
    const std::size_t von = element.find(muster);
    if (von == std::string::npos)
        return "";
    const std::size_t anfang = von + muster.size();
    return element.substr(anfang, element.find('"', anfang) - anfang);
}

std::vector<std::string> Zeilen(const std::string& text)
{
    std::vector<std::string> zeilen;
    std::istringstream ein(text);
    // A final line end adds no empty entry, but blank lines in between are kept: "a\n\nb\n" gives
    // three entries.
    for (std::string z; std::getline(ein, z);)
        zeilen.push_back(z);
    return zeilen;
}
