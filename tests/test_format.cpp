// The fields that rows are made of are what the C library's formats make of the values.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "base/format.h"

namespace {

// Each row starts as "x", so a helper that replaced the text instead of appending to it would fail
// the comparison.
TEST(Format, FieldsAsPrintfWritesThem)
{
    // 0.125 is an exact tie in binary, while 2.675 is stored just below one; -0.0 must keep its
    // sign. 1e300 with 200 decimals takes 502 characters.
    struct Fixed {
        double value;
        int width;
        int precision;
    } fixed[] = {{1.5, 6, 2},    {-1.5, 6, 2},   {0.125, 6, 2},  {2.675, 6, 2},   {-0.0, 6, 2},
                 {123456.789, 6, 2}, {1e15, 8, 2}, {0.0005, 9, 3}, {99.95, 5, 1}, {1e300, 10, 2},
                 {1e300, 0, 200}, {3.25, 0, 1}};
    for (const Fixed& c : fixed) {
        std::string row = "x";
        AppendFixed(row, c.value, c.width, c.precision);
        EXPECT_EQ(row, "x" + Format("%*.*f", c.width, c.precision, c.value)) << c.value;
    }

    // A width is a minimum: 12345 in a field of 4 keeps all five digits. INT64_MIN has no positive
    // counterpart in 64 bits.
    struct Whole {
        std::int64_t value;
        int width;
    } wholes[] = {{0, 4}, {-7, 4}, {12345, 4}, {INT_MIN, 5}, {INT64_MAX, 8}, {INT64_MIN, 0}, {42, 0}};
    for (const Whole& c : wholes) {
        std::string row = "x";
        AppendWhole(row, c.value, c.width);
        EXPECT_EQ(row, "x" + Format("%*lld", c.width, static_cast<long long>(c.value))) << c.value;
    }

    struct Text {
        std::string text;
        int width;
    } texts[] = {{"Drone", 20}, {"", 3}, {"COL", 3}, {"LongerThanItsField", 5}, {std::string("A\0B", 3), 4}};
    for (const Text& c : texts) {
        std::string row = "x";
        AppendLeftAligned(row, c.text, c.width);
        // %s stops at the null character, so the text "A\0B" is expected as A and three spaces.
        EXPECT_EQ(row, "x" + Format("%-*s", c.width, c.text.c_str())) << c.text;
    }
}

} // namespace
