/*
 * Checks how text becomes 32-bit integers and extended reals, through parsers that return an empty
 * optional on bad input and through conversions that throw a message quoting it. Tables of texts
 * cover the accepted forms, and further tests cover signs, rounding and the limits of the range.
 * The decimal separator and the environment it is read from are shared state, so scope objects
 * change them and put the old values back. At the end a list of extreme texts is parsed without
 * and with floating-point traps, and both results must agree.
 */
#include "textio/umwandlung.h"

#include "textio/zahlformat.h"
#include "testhilfe.h"
#include "basis/erweitert.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct IntegerCase {
    std::string_view text;
    std::optional<std::int32_t> expected;
};

// Decimal values must fit the signed range, while hexadecimal ones may use all 32 bits and wrap:
// $FFFFFFFF is -1, and the minus sign then negates that to 1. Leading zeros do not count towards
// the length. Only blanks in front are skipped; a blank at the end, a tab or a no-break space
// makes the text invalid.
const IntegerCase kIntegerCases[] = {
    {"007", 7},
    {"+5", 5},
    {"-0", 0},
    {"$1F", 31},
    {"0x1f", 31},
    {"x10", 16},
    {"X10", 16},
    {"0X10", 16},
    {"-2147483648", -2147483647 - 1},
    {"2147483647", 2147483647},
    {"00000000000000000000000000002147483647", 2147483647},
    {" 12", 12},
    {"   -12", -12},
    {"$FFFFFFFF", -1},
    {"-$10", -16},
    {"$80000000", -2147483647 - 1},
    {"-$80000000", -2147483647 - 1},
    {"-$FFFFFFFF", 1},
    {"+$7fffffff", 2147483647},
    {"$0000000000000000ABCDEF01", static_cast<std::int32_t>(0xABCDEF01U)},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"x", std::nullopt},
    {"0x", std::nullopt},
    {"-0X", std::nullopt},
    {"1.0", std::nullopt},
    {"1,0", std::nullopt},
    {"1e3", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999999999", std::nullopt},
    {"$100000000", std::nullopt},
    {"$1G", std::nullopt},
    {"$-1", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"00x1", std::nullopt},
    {"12 ", std::nullopt},
    {"\t12", std::nullopt},
    {"\xEF\xBB\xBF" "12", std::nullopt},
    {"1\xA0" "2", std::nullopt},
    {"\xA0" "12", std::nullopt},
};

TEST(ParseInteger, AcceptsAndRejects)
{
    for (const auto& c : kIntegerCases)
        EXPECT_EQ(ParseInteger(c.text), c.expected) << "'" << c.text << "'";
}

// The separator is handed to the parser with each case, so this table does not depend on the one
// currently set.
struct RealCase {
    std::string_view text;
    std::string_view separator;
    std::optional<erweitert> expected;
};

// Unlike integers, reals may have blanks at both ends. A lone separator counts as 0, and an
// exponent without digits is ignored, so 1e+ is 1. Too small a value becomes 0, too large a one is
// rejected. Only the given separator is accepted, and digits cannot be grouped: with a comma,
// 1.000,5 fails.
const RealCase kRealCases[] = {
    {"1.5", ".", erweitert(1.5L)},
    {"1e3", ".", erweitert(1000.0L)},
    {"1E3", ".", erweitert(1000.0L)},
    {"  +2.5e-1  ", ".", erweitert(0.25L)},
    {"-.5", ".", -erweitert(0.5L)},
    {"5.", ".", erweitert(5.0L)},
    {".", ".", erweitert(0.0L)},
    {"0", ".", erweitert(0.0L)},
    {"1e", ".", erweitert(1.0L)},
    {"1e+", ".", erweitert(1.0L)},
    {"007.250", ".", erweitert(7.25L)},
    {"1e-99999", ".", erweitert(0.0L)},
    {"0e99999", ".", erweitert(0.0L)},
    {"", ".", std::nullopt},
    {"   ", ".", std::nullopt},
    {"+", ".", std::nullopt},
    {"e5", ".", std::nullopt},
    {"1,5", ".", std::nullopt},
    {"1.5.3", ".", std::nullopt},
    {"1 e3", ".", std::nullopt},
    {"1e3.5", ".", std::nullopt},
    {"1e--3", ".", std::nullopt},
    {"0x10", ".", std::nullopt},
    {"$10", ".", std::nullopt},
    {"inf", ".", std::nullopt},
    {"nan", ".", std::nullopt},
    {"\t1", ".", std::nullopt},
    {"1\xA0", ".", std::nullopt},
    {"1e5000", ".", std::nullopt},
    {"-1e5000", ".", std::nullopt},
    {"1e99999", ".", std::nullopt},
    {"1,5", ",", erweitert(1.5L)},
    {"1E3", ",", erweitert(1000.0L)},
    {"  1,5  ", ",", erweitert(1.5L)},
    {"-,25", ",", -erweitert(0.25L)},
    {",", ",", erweitert(0.0L)},
    {"1.5", ",", std::nullopt},
    {"1.000,5", ",", std::nullopt},
    {"1,000,5", ",", std::nullopt},
};

TEST(ParseReal, AcceptsAndRejects)
{
    for (const auto& c : kRealCases)
        EXPECT_EQ(ParseReal(c.text, c.separator), c.expected) << "'" << c.text << "' with '" << c.separator << "'";
}

TEST(ParseReal, SignIsAppliedLast)
{
    const auto zero = ParseReal("-0", ".");
    ASSERT_TRUE(zero);
    // Minus zero compares equal to zero, so only the sign bit shows whether the minus was kept.
    EXPECT_TRUE(erw::signbit(*zero));
    const auto small = ParseReal("-1e-99999", ".");
    ASSERT_TRUE(small);
    EXPECT_TRUE(erw::signbit(*small));
}

// All digits form one integer that is then scaled once by the remaining power.
TEST(ParseReal, AccumulatesDigitsThenScales)
{
    EXPECT_EQ(ParseReal("0.1", "."), erweitert(1.0L) / erweitert(10.0L));
    EXPECT_EQ(ParseReal("123.456", "."), erweitert(123456.0L) / erweitert(1000.0L));
    // The digits form 25, and the power is -3 from the exponent less one decimal place, -4 in all,
    // hence 25 / 10000.
    EXPECT_EQ(ParseReal("2.5e-3", "."), erweitert(25.0L) / erweitert(10000.0L));
    EXPECT_EQ(ParseReal("12.5e2", "."), erweitert(1250.0L));
    // Twenty significant digits: the accumulation rounds at each step.
    erweitert accumulated = 0;
    for (const char c : std::string_view("12345678901234567891"))
        accumulated = accumulated * 10 + (c - '0');
    // Ten of the twenty digits stand behind the separator, so the whole number is divided by 1e10.
    EXPECT_EQ(ParseReal("1234567890.1234567891", "."), accumulated / erweitert(1e10L));
}

TEST(ParseReal, ExtendedRange)
{
    const auto big = ParseReal("1e400", ".");
    ASSERT_TRUE(big);
    std::string text;
    AppendReal(text, *big);
    // The value is beyond the double range, so it is checked as text: a blank in the sign's place,
    // 15 significant digits and an exponent of four digits.
    EXPECT_EQ(text, " 1.00000000000000E+0400");
    EXPECT_TRUE(ParseReal("1.18973149535723e4932", "."));
    // The largest extended value is about 1.189731495357231765e4932, between this text and the one
    // before it.
    EXPECT_FALSE(ParseReal("1.18973149535724e4932", "."));
    const auto top = ParseReal("1" + std::string(4932, '0'), ".");
    ASSERT_TRUE(top);
    // The 4932 zeros are multiplied in one by one and may round, so a tolerance is allowed. The
    // division comes before the cast because either number alone would overflow a double.
    EXPECT_NEAR(static_cast<double>(*top / ScaleByPowerOfTen(1, 4932)), 1.0, 1e-15);
    EXPECT_FALSE(ParseReal(std::string(4933, '9'), "."));
    // Once the digits leave the range no exponent brings them back.
    EXPECT_FALSE(ParseReal(std::string(4933, '9') + "e-5000", "."));
    EXPECT_FALSE(ParseReal(std::string(4933, '9') + "e-6000", "."));
    // A long fraction only adds to the negative power.
    EXPECT_EQ(ParseReal("0." + std::string(6000, '0') + "1", "."), erweitert(0.0L));
    // The fraction has 6001 digits, so its power of -6001 and the exponent 6001 cancel, leaving
    // the digit 1.
    EXPECT_EQ(ParseReal("0." + std::string(6000, '0') + "1e6001", "."), erweitert(1.0L));
    EXPECT_FALSE(ParseReal("1e" + std::string(10000, '9'), "."));
    // An exponent of 10000 nines fits no built-in integer type, yet its sign must still decide
    // between zero here and rejection above.
    EXPECT_EQ(ParseReal("1e-" + std::string(10000, '9'), "."), erweitert(0.0L));
}

// Sets the decimal separator for a scope. Copying is ruled out, as each copy would restore the old
// value once more.
class SeparatorScope {
public:
    // The member initializer saves the old separator before the body replaces it.
    explicit SeparatorScope(std::string separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(std::move(separator)); }
    ~SeparatorScope() { SetDecimalSeparator(saved_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    std::string saved_;
};

TEST(TextConversions, ValuesAndMessages)
{
    // TextToReal takes no separator argument and goes by the one set here.
    SeparatorScope german(",");
    EXPECT_EQ(TextToInteger(" 12"), 12);
    EXPECT_EQ(TextToReal(" 1,5 "), erweitert(1.5L));
    EXPECT_EQ(TextToReal("1E3"), erweitert(1000.0L));
    // The blank at the end is an error for an integer, though the real above allows it, and the
    // message quotes the text with the blank still in place.
    EXPECT_EQ(FehlermeldungVon([] { TextToInteger("12 "); }), "'12 ' ist kein gültiger Integerwert");
    EXPECT_EQ(FehlermeldungVon([] { TextToInteger("1,0"); }), "'1,0' ist kein gültiger Integerwert");
    EXPECT_EQ(FehlermeldungVon([] { TextToInteger(""); }), "'' ist kein gültiger Integerwert");
    EXPECT_EQ(FehlermeldungVon([] { TextToReal("1.5"); }), "'1.5' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(FehlermeldungVon([] { TextToReal("1.000,5"); }), "'1.000,5' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(FehlermeldungVon([] { TextToReal("1e5000"); }), "'1e5000' ist kein gültiger Gleitkommawert");
}

// Sets one environment variable for the scope and restores it afterwards.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const std::string& value) : name_(name)
    {
        // The old value is copied at once, because the pointer from getenv may become invalid when
        // setenv changes the variable.
        if (const char* old = std::getenv(name)) {
            had_ = true;
            saved_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentScope()
    {
        // A variable that was not set before is removed again. Setting it to an empty text instead
        // would leave it defined.
        if (had_)
            ::setenv(name_, saved_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed in
    // this file do.
    const char* name_;
    bool had_ = false;
    std::string saved_;
};

// Returns the separator that is read under the given locale. LC_ALL is used because it overrides
// LC_NUMERIC and LANG.
std::string SeparatorUnder(const std::string& locale)
{
    // The question mark is no locale's answer here, so a call that set nothing would be noticed.
    // The result is copied out before the two scopes restore their old values.
    SeparatorScope keep("?");
    EnvironmentScope all("LC_ALL", locale);
    ReadDecimalSeparator();
    return DecimalSeparator();
}

TEST(DecimalSeparator, ReadFromEnvironmentAndCRestored)
{
    EXPECT_EQ(SeparatorUnder("C"), ".");
    // A null pointer only queries the locale. It must be C again, or the C library's number
    // functions would go on using the other separator.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // A locale that does not exist falls back to the point.
    EXPECT_EQ(SeparatorUnder("xx_YY.nirgends"), ".");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(DecimalSeparator, GermanLocaleGivesComma)
{
    TempFolder folder;
    // The locale is built in the temporary folder, so the test needs no German locale installed,
    // only localedef and its sources.
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (folder.path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build de_DE here";
    // glibc looks for locales in LOCPATH. Declared after the folder, this object is destroyed
    // first, so the variable never names a folder already removed.
    EnvironmentScope path("LOCPATH", folder.path().string());
    EXPECT_EQ(SeparatorUnder("de_DE.UTF-8"), ",");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}


// Texts on both sides of the limits: 4932 nines, just under 1e4932, still fit the extended type,
// while 4933 do not. The two long values near 1.19e4932 lie at its maximum and just above.
std::vector<std::string> ExtremeTexts()
{
    std::vector<std::string> texts = {
        std::string(4933, '9'),
        std::string(4932, '9'),
        "1" + std::string(4932, '0'),
        "9." + std::string(6000, '9'),
        std::string(6000, '9') + "e-6000",
        "0." + std::string(6000, '0') + "1",
        "1e99999",
        "-1e99999",
        "1e-99999",
        "1e" + std::string(10000, '9'),
        "1e-" + std::string(10000, '9'),
        "1e400",
        "1e4932",
        "1.18973149535723176502e4932",
        "1.18973149535723176503e4932",
        "3.6451995318824746025e-4951",
        "1e-4951",
        "1e-4952",
        "4.9406564584124654e-324",
        "1.7976931348623157e308",
        "$FFFFFFFF",
        "-2147483648",
        "99999999999999999999999999999999",
    };
    // Powers above 1e308 and below about 1e-324 leave the range of double but stay within the
    // extended one.
    for (int e = -1074; e <= 1023; ++e)
        texts.push_back("1e" + std::to_string(e));
    return texts;
}

// Writes one line per text: the integer, then the real read with a point and the real read with a
// comma, each behind a semicolon and with a dash for a rejection. For 1e400 that is a dash
// followed by the same real twice.
std::string ParseAll(const std::vector<std::string>& texts)
{
    std::string out;
    for (const auto& text : texts) {
        const auto integer = ParseInteger(text);
        out += integer ? std::to_string(*integer) : "-";
        for (const std::string_view separator : {".", ","}) {
            const auto real = ParseReal(text, separator);
            out += ';';
            if (real)
                AppendReal(out, *real);
            else
                out += '-';
        }
        out += '\n';
    }
    return out;
}

// A trap would end this test with SIGFPE; the results must not change either.
TEST(ParsingTraps, NeverTrapAndStayTheSame)
{
    const std::vector<std::string> texts = ExtremeTexts();
    // This run has to come before the traps are switched on, since it supplies the results to
    // compare with.
    const std::string quiet = ParseAll(texts);
    std::string trapping;
    {
        // The inner block ends the traps before the comparison, so only the parsing and formatting
        // run under them.
        TrapsEnabled traps;
        trapping = ParseAll(texts);
    }
    EXPECT_EQ(trapping, quiet);
}

}  // namespace
