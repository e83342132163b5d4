// The replacements for what the WebAssembly tool chain's library lacks give what the
// native library gives.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "base/portability.h"

namespace {

// Runs one of the two writers, passed as a function pointer so that both go through the same
// buffer and check. The shortest text of a double takes at most 24 characters, as in
// -2.2250738585072014e-308, so 64 are ample. The writers put no NUL at the end; the string is cut
// at the returned pointer.
std::string Text(std::to_chars_result (*write)(char*, char*, double), double value)
{
    char text[64];
    const auto [end, error] = write(text, text + sizeof text, value);
    EXPECT_EQ(error, std::errc());
    return std::string(text, end);
}

// Gives std::to_chars the one signature that Text takes, since the library's function is
// overloaded. Called with neither a format nor a precision, it writes the shortest text that reads
// back as the same double.
std::to_chars_result LibraryToChars(char* first, char* last, double value)
{
    return std::to_chars(first, last, value);
}

TEST(Portability, ShortestTextAsTheLibraryWritesIt)
{
    // A fixed seed makes a failure come back on the next run with the same library.
    std::mt19937_64 random(22);
    // The range goes below the smallest subnormal, about 4.9e-324, so that some powers underflow
    // to 0, and stops at 308 to stay finite.
    std::uniform_real_distribution<double> exponent(-330, 308);
    const double listed[] = {0,
                             -0.0,
                             1,
                             0.1,
                             100,
                             1e21,
                             1e22,
                             1e23,
                             123456789012345680000.0,
                             0.0001,
                             1e-05,
                             5e-324,
                             2.5e-308,
                             1.7976931348623157e308,
                             9007199254740993.0,
                             0.3,
                             2.0 / 3,
                             1234.5,
                             1.5e300,
                             4.35,
                             0.000123,
                             9.5367431640625e-07,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double value : listed)
        EXPECT_EQ(Text(portable::ShortestToChars, value), Text(LibraryToChars, value));
    for (int i = 0; i < 100000; ++i) {
        // Even rounds take powers of ten from the whole range, odd rounds quotients such as 1234 /
        // 10 = 123.4. The divisor is 1 to 1000, never 0.
        const double value = i % 2 == 0 ? std::pow(10.0, exponent(random))
                                        : static_cast<double>(random() % 1000000) / (1 + random() % 1000);
        // ASSERT ends the test at the first difference; a broken writer would otherwise report up
        // to 100 000 of them.
        ASSERT_EQ(Text(portable::ShortestToChars, value), Text(LibraryToChars, value)) << value;
    }
}

TEST(Portability, ParsesWhatTheLibraryParses)
{
    const char* const texts[] = {"1",    "-2.5", "1e3",  "1e",     "+1",     " 1",     "0x10",
                                 "-0x1", "inf",  "-nan", "1e400",  "1e-400", "1e-310", "",
                                 "-",    ".5",   "5.",   "1.5abc", "00012"};
    for (const std::string text : texts) {
        // Both results start at a value that no text holds. Where parsing fails, the comparison
        // below then also shows whether the replacement leaves its argument as the library does.
        double expected = -7;
        double parsed = -7;
        const auto library = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto replacement = portable::ParseDouble(text.data(), text.data() + text.size(), parsed);
        EXPECT_EQ(replacement.ec, library.ec) << text;
        // The end of the parsed part matters as much as the value: "1e" and "0x10" stop after one
        // character, "1.5abc" after three.
        EXPECT_EQ(replacement.ptr - text.data(), library.ptr - text.data()) << text;
        // A NaN is unequal even to itself, so for "-nan" the error code and the end have to do.
        if (!std::isnan(expected)) {
            EXPECT_EQ(parsed, expected) << text;
        }
    }
}

std::string FixedText(std::to_chars_result (*write)(char*, char*, double, int), double value, int precision)
{
    // The largest double has 309 digits before the point; with a point and six decimals that makes
    // 316 characters.
    char text[400];
    const auto [end, error] = write(text, text + sizeof text, value, precision);
    EXPECT_EQ(error, std::errc());
    return std::string(text, end);
}

// The battle file's columns are written by FixedToChars: its text must be printf's to
// the byte, ties between two texts rounded to the even one as printf rounds them.
TEST(Portability, FixedTextAsPrintfWritesIt)
{
    // 0.125 is an exact tie at two decimals and gives 0.12, while 0.375 gives 0.38. 1.005 only
    // looks like one: its binary value lies just below, so it gives 1.00.
    const double listed[] = {0,
                             -0.0,
                             0.125,
                             0.375,
                             2.5,
                             3.5,
                             -0.5,
                             0.005,
                             1.005,
                             2.675,
                             999.995,
                             99999.995,
                             0.045,
                             1e15,
                             -1e15,
                             1.0000000000000002e15,
                             9007199254740993.0,
                             1e22,
                             5e-324,
                             2.2250738585072014e-308,
                             1.7976931348623157e308,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (const double value : listed)
        for (int precision = 0; precision <= 6; ++precision)
            EXPECT_EQ(FixedText(portable::FixedToChars, value, precision),
                      FixedText(portable::PrintfFixedToChars, value, precision))
                << value << " to " << precision;
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> exponent(-6, 16);
    for (int i = 0; i < 100000; ++i) {
        // Drawn before the value, because the last case places its final 5 by the precision.
        const int precision = static_cast<int>(random() % 4);
        double value = 0;
        switch (i % 3) {
        case 0: // anywhere in the range a battle file holds
            value = std::pow(10.0, exponent(random));
            break;
        case 1: // a tie at the precision, when the binary value holds it exactly
            // Eighths are exact in binary: 1 / 8 = 0.125 is a tie at two decimals, 2 / 8 = 0.25 at
            // one, 4 / 8 = 0.5 at none.
            value = static_cast<double>(random() % 100000000) / 8;
            break;
        default: // decimals that lie next to a tie: 1.005, 2.675
            // The number ends in a 5 one place beyond the precision: 100 drawn at precision 2
            // gives 1005 / 1000 = 1.005.
            value = static_cast<double>(random() % 10000000 * 10 + 5) / std::pow(10.0, precision + 1);
        }
        ASSERT_EQ(FixedText(portable::FixedToChars, value, precision),
                  FixedText(portable::PrintfFixedToChars, value, precision))
            << value << " to " << precision;
    }
}

TEST(Portability, BitCastKeepsTheBits)
{
    // In the IEEE layout 1.0 has the biased exponent 1023, 0x3ff, and an empty fraction; 2.0 has
    // 1024, 0x400.
    EXPECT_EQ(portable::BitCast<std::uint64_t>(1.0), 0x3ff0000000000000ull);
    EXPECT_EQ(portable::BitCast<double>(0x4000000000000000ull), 2.0);
}

} // namespace
