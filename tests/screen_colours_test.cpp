// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/screen_colours.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

// Checks which escape sequence colour_sequence picks from COLORTERM and terminfo's colour count,
// comparing whole strings, so a change to any parameter shows.
struct ColourCase {
  std::string name;
  const char* colorterm;  // null: COLORTERM unset
  int colours;            // terminfo's count; -1 for an unknown terminal
  std::string sequence;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ColourSequenceTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourSequenceTest, NearestTheConsolesAqua) {
  EXPECT_EQ(colour_sequence(GetParam().colorterm, GetParam().colours), GetParam().sequence);
}

const std::string true_colour = "\x1b[97;48;2;0;128;128m";
// Entry 30 of the 256-colour palette is 16 + 36*0 + 6*2 + 2: no red, equal green and blue, the
// cube's neighbour of 0;128;128 above.
const std::string cube = "\x1b[97;48;5;30m";
const std::string ansi = "\x1b[97;46m";

// A COLORTERM of truecolor or 24bit wins over any count here, even 8 or -1. Other values leave the
// count to decide: 256 and more take the cube, 8, 16 and the unknown -1 the basic cyan background.
INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourSequenceTest,
    ::testing::Values(ColourCase{"TrueColour", "truecolor", 256, true_colour},
                      ColourCase{"TwentyFourBit", "24bit", 8, true_colour},
                      ColourCase{"TrueColourOnAnUnknownTerminal", "truecolor", -1, true_colour},
                      ColourCase{"TwoHundredFiftySix", nullptr, 256, cube},
                      ColourCase{"MoreThanTwoHundredFiftySix", nullptr, 16777216, cube},
                      ColourCase{"OtherColorterm", "yes", 256, cube},
                      ColourCase{"Eight", nullptr, 8, ansi},
                      ColourCase{"EightWithAnEmptyColorterm", "", 8, ansi},
                      ColourCase{"Sixteen", nullptr, 16, ansi},
                      ColourCase{"Unknown", nullptr, -1, ansi}),
    [](const ::testing::TestParamInfo<ColourCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace orvane
