// The text-file layer, the failure display and the floating-point rule.

#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/textfile.h"
#include "testhilfe.h"
#include "basis/erweitert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Volatile forces the operand to be read at run time. With plain constants the compiler could fold
// 1.0 / 0.0 in advance, and no floating-point exception would be raised.
volatile double nullDouble = 0.0;
erweitert nullExtended = erweitert(0.0L);
volatile double groessterDouble = DBL_MAX;
// 1e400 is far beyond DBL_MAX, about 1.8e308, but fits the extended type, so the overflow comes
// only when the value is narrowed to double.
erweitert riesigExtended = erweitert(1e400L);
// A store to a volatile must be carried out, so the calculations in the lambdas cannot be dropped
// as unused.
volatile double ergebnis = 0.0;

TEST(Gleitkomma, FaultsEndWithTheirMessagesWhileTheRuleHolds)
{
    // The rule holds for the lifetime of this object, so it has to stand before the first
    // calculation and live to the end of the test.
    const FloatingPointRule regel;
#if defined(__x86_64__) || defined(__i386__)
    // Double arithmetic traps in place; elsewhere the processor has no such traps.
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = 1.0 / nullDouble; }), "Gleitkommadivision durch Null");
    // IEEE 754 counts 0/0 as an invalid operation and not as a division by zero, hence the other
    // message.
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = nullDouble / nullDouble; }), "Ungültige Gleitkommaoperation");
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = groessterDouble * 2.0; }), "Gleitkommaüberlauf");
#endif
    // Extended values: stored into a double, and divided.
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = AlsDouble(riesigExtended); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = AlsDouble(-riesigExtended); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = AlsDouble(Geteilt(erweitert(1.0L), nullExtended)); }), "Gleitkommadivision durch Null");
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = AlsDouble(Geteilt(nullExtended, nullExtended)); }),
              "Ungültige Gleitkommaoperation");
    // Underflow is silent, and the rule still holds after a fault.
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = DBL_MIN * (DBL_MIN + nullDouble); }), "");
    // DBL_MIN squared is about 5e-616, far below the smallest subnormal double of about 4.9e-324,
    // so the product becomes zero.
    EXPECT_EQ(ergebnis, 0.0);
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = AlsDouble(Geteilt(erweitert(1.0L), nullExtended)); }), "Gleitkommadivision durch Null");
}

TEST(Gleitkomma, StoringIntoADoubleOverflowsExactlyWhereRoundingDoes)
{
    const FloatingPointRule regel;
    // Just below the midpoint to 2^1024 the value rounds to the largest double.
    const erweitert darunter = Naechster(kDoubleUeberlauf, erweitert(0.0L));
    EXPECT_EQ(AlsDouble(darunter), DBL_MAX);
    EXPECT_EQ(AlsDouble(-darunter), -DBL_MAX);
    // The midpoint is a tie, and rounding to even takes it up to 2^1024, so this is the smallest
    // value that overflows.
    EXPECT_EQ(FehlermeldungVon([] { ergebnis = AlsDouble(kDoubleUeberlauf); }), "Gleitkommaüberlauf");
    // 2^-1100 is less than half the smallest subnormal, 2^-1074, and is stored as zero without a
    // fault.
    EXPECT_EQ(AlsDouble(erweitert(0x1p-1100L)), 0.0);
}

TEST(Gleitkomma, NothingTrapsOutsideTheRule)
{
    {
        const FloatingPointRule regel;
    }
    ergebnis = 1.0 / nullDouble;
    EXPECT_TRUE(erw::isinf(ergebnis));
}

TEST(Fehleranzeige, PointAndTitle)
{
    EXPECT_EQ(DisplayText("Datei nicht gefunden"), "Datei nicht gefunden.");
    EXPECT_EQ(DisplayText("E/A-Fehler 28"), "E/A-Fehler 28.");
    EXPECT_EQ(DisplayText("Gleitkommaüberlauf"), "Gleitkommaüberlauf.");
    EXPECT_EQ(DisplayText("schon."), "schon.");
    // A closing parenthesis ends the text just as a full stop does, so nothing is appended.
    EXPECT_EQ(DisplayText("(Klammer)"), "(Klammer)");
    EXPECT_EQ(ProgramTitle("/usr/local/bin/quarvelin"), "quarvelin");
    // The folders and all from the first dot on are cut off. The name in capitals keeps only its
    // first one, while the lower-case name above stays as it is.
    EXPECT_EQ(ProgramTitle("/opt/QUARVELIN.bin.old"), "Quarvelin");
    EXPECT_EQ(IoMessage(2), "Datei nicht gefunden");
    EXPECT_EQ(IoMessage(106), "Ungültige numerische Eingabe");
    EXPECT_EQ(IoMessage(28), "E/A-Fehler 28");
}

TEST(Textdatei, ReportReachesTheDiskIn128ByteBlocks)
{
    TempFolder folder;
    const auto datei = folder.path() / "out.txt";
    OpenReport(datei.string());
    CheckResult();
    WriteText(std::string(127, 'a'));
    CheckResult();
    EXPECT_EQ(ReadBytes(datei).size(), 0u);
    // The umlaut is written as the single byte E4 and completes the block of 128. The b and the
    // line end wait in the buffer until the file is closed.
    WriteText("äb");
    EndLine();
    CheckResult();
    EXPECT_EQ(ReadBytes(datei), std::string(127, 'a') + "\xE4");
    WriteInteger(-2147483647 - 1);
    WriteChar('}');
    EXPECT_EQ(CloseText(ReportRecord()), 0);
    // The literal is split after E4 because a hex escape would swallow the following b as another
    // digit.
    EXPECT_EQ(ReadBytes(datei), std::string(127, 'a') + "\xE4" "b\r\n-2147483648}");
}

TEST(Textdatei, ReadingNumbers)
{
    struct Fall {
        std::string bytes;
        std::vector<std::int32_t> zahlen;
    };
    // A line end after the last number yields one more 0, since the end is not yet reached but no
    // digits follow; 1A ends the text before that happens. A run of 32 zeros and a 9 is read as
    // two numbers, 0 and 9.
    const Fall faelle[] = {
        {"1 0 0 1", {1, 0, 0, 1}},
        {"1 0 0 1\r\n", {1, 0, 0, 1, 0}},
        {"1 0 0 1\x1A\r\n", {1, 0, 0, 1}},
        {"\r\n\r\n\r\n", {0}},
        {"", {}},
        {"007 +5 -0 $1F 0x1f x10 -$10 $FFFFFFFF", {7, 5, 0, 31, 31, 16, -16, -1}},
        {std::string(32, '0') + "9", {0, 9}},
        {std::string("\x01\x02 3\x7F", 5), {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.bytes);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", fall.bytes);
        OpenInput((folder.path() / "in.txt").string());
        CheckResult();
        std::vector<std::int32_t> gelesen;
        std::string fehler;
        try {
            while (!AtEnd()) {
                CheckResult();
                gelesen.push_back(ReadInteger());
                CheckResult();
            }
        } catch (const Failure& f) {
            fehler = f.what();
        }
        CloseText(InputRecord());
        // An empty list for a file with content stands for a failed read. For the empty file it
        // means that the loop never ran.
        if (fall.zahlen.empty() && !fall.bytes.empty())
            EXPECT_EQ(fehler, "Ungültige numerische Eingabe");
        else
            EXPECT_EQ(gelesen, fall.zahlen);
    }
}

}  // namespace
