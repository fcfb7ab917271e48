// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/options.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

// One row feeds one run of the parameterized test below. Rows are filled by position, so a new
// member belongs at the end with a default; put in the middle, it would shift the values of the
// rows already written.
struct OptionsCase {
  // Becomes the last part of the generated test's name through the lambda that closes each
  // instantiation, so it must be unique within its table and hold only letters, digits and
  // underscores.
  std::string name;
  std::vector<std::string> arguments;  // after the program's name
  // A row that expects refuse also gives a problem text; the rows for converse, help and version
  // leave that text empty.
  Options::Action action;
  // Expected on refused lines too: "-qx" wants true because q is read before the bad x, while
  // "--quiet=1" wants false because the option itself is refused.
  bool quiet;
  std::string problem;
  // Left out by rows that expect no trace, but a row that sets the spelling must write it, since
  // the spelling comes after it.
  bool trace = false;
  // An input to the parser, not an expected result, though it stands last among the expectations.
  HelpSpelling spelling = HelpSpelling::gnu;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OptionsCase. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

// Parses `arguments` as the command line after the program's name.
Options parsed(std::vector<std::string> arguments, HelpSpelling spelling = HelpSpelling::gnu) {
  // The parameter is taken by value, so this changes a local copy and leaves the caller's row as
  // it was.
  arguments.insert(arguments.begin(), "orvane");
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // The pointers lead into the strings' own buffers, so `arguments` must not grow or change from
  // here on: a reallocation would leave them dangling.
  for (std::string& s : arguments) argv.push_back(s.data());
  // Ends the array with a null pointer, as main's argv ends, but is not counted: for {"-q"} the
  // count passed is 2 and the array holds 3 entries.
  argv.push_back(nullptr);
  // Both vectors die on return, while the tests read the result afterwards, so an Options that
  // kept pointers into the command line would dangle.
  return parse_options(static_cast<int>(arguments.size()), argv.data(), spelling);
}

// Holds no state of its own. Its tests run under prefixed suite names such as
// "CommandLines/OptionsTest", which keeps them apart from the plain tests of the suite
// "OptionsTest" further down.
class OptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, Parses) {
  const Options options = parsed(GetParam().arguments, GetParam().spelling);
  EXPECT_EQ(options.action, GetParam().action);
  // The flags are compared whatever the action is, which pins down how far parsing got before it
  // stopped.
  EXPECT_EQ(options.quiet, GetParam().quiet);
  EXPECT_EQ(options.trace, GetParam().trace);
  EXPECT_EQ(options.problem, GetParam().problem);
}

using A = Options::Action;

// The argument that decides first wins: "--help -Z" gives help, "-Z --help" refuses. An
// abbreviation must fit one option only: "--quie" can only be --quiet, but "--qui" also begins
// --quiz and is ambiguous.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, OptionsTest,
    ::testing::Values(
        OptionsCase{"None", {}, A::converse, false, ""},
        OptionsCase{"QuietShort", {"-q"}, A::converse, true, ""},
        OptionsCase{"QuietLong", {"--quiet"}, A::converse, true, ""},
        OptionsCase{"QuietAbbreviated", {"--quie"}, A::converse, true, ""},
        OptionsCase{
            "AmbiguousAbbreviation", {"--qui"}, A::refuse, false, "option '--qui' is ambiguous"},
        OptionsCase{"TraceShort", {"-t"}, A::converse, false, "", true},
        OptionsCase{"TraceLong", {"--trace"}, A::converse, false, "", true},
        OptionsCase{"QuietAndTraceInACluster", {"-qt"}, A::converse, true, "", true},
        OptionsCase{"Help", {"-h"}, A::help, false, ""},
        OptionsCase{"HelpLong", {"--help"}, A::help, false, ""},
        OptionsCase{"Version", {"-V"}, A::version, false, ""},
        OptionsCase{"VersionLong", {"--version"}, A::version, false, ""},
        OptionsCase{"AnErrorBeforeHelpRefuses",
                    {"--bogus", "--help"},
                    A::refuse,
                    false,
                    "unrecognized option '--bogus'"},
        OptionsCase{"UnknownShortBeforeLongHelp",
                    {"-Z", "--help"},
                    A::refuse,
                    false,
                    "invalid option -- 'Z'"},
        OptionsCase{"UnknownLongBeforeShortHelp",
                    {"--bogus", "-h"},
                    A::refuse,
                    false,
                    "unrecognized option '--bogus'"},
        OptionsCase{"HelpBeforeAnError", {"--help", "-Z"}, A::help, false, ""},
        OptionsCase{"VersionBeforeAnError", {"-V", "--bogus"}, A::version, false, ""},
        OptionsCase{"BadLetterInAClusterAfterALongOption",
                    {"--quiet", "-xq"},
                    A::refuse,
                    true,
                    "invalid option -- 'x'"},
        OptionsCase{"BadLetterAfterALongOptionWithTheClusterLast",
                    {"--quiet", "-qx"},
                    A::refuse,
                    true,
                    "invalid option -- 'x'"},
        OptionsCase{"EndOfOptions", {"--"}, A::converse, false, ""},
        OptionsCase{"QuietThenEndOfOptions", {"-q", "--"}, A::converse, true, ""},
        OptionsCase{"UnknownLong", {"--bogus"}, A::refuse, false, "unrecognized option '--bogus'"},
        OptionsCase{"UnknownShort", {"-x"}, A::refuse, false, "invalid option -- 'x'"},
        OptionsCase{"UnknownShortAfterQuiet", {"-qx"}, A::refuse, true, "invalid option -- 'x'"},
        OptionsCase{"ArgumentToQuiet",
                    {"--quiet=1"},
                    A::refuse,
                    false,
                    "option '--quiet' doesn't allow an argument"},
        OptionsCase{"Operand", {"file"}, A::refuse, false, "extra operand 'file'"},
        OptionsCase{
            "OptionAfterEndOfOptions", {"--", "-q"}, A::refuse, false, "extra operand '-q'"},
        OptionsCase{
            "OperandBeforeAnOption", {"file", "-q"}, A::refuse, false, "extra operand 'file'"},
        OptionsCase{"FirstProblemIsTold",
                    {"--bogus", "-x"},
                    A::refuse,
                    false,
                    "unrecognized option '--bogus'"}),
    [](const ::testing::TestParamInfo<OptionsCase>& param_info) { return param_info.param.name; });

// "/?" and "-?" as Windows spells help: a whole argument where an option may
// stand, deciding in its turn; under the GNU spelling they stay refused.
constexpr HelpSpelling windows = HelpSpelling::windows;
// The last two rows leave the spelling at its GNU default: "/?" has no dash and counts as an
// operand, while "-?" is read as an unknown letter. The prefix must differ from the other
// instantiation of this fixture.
INSTANTIATE_TEST_SUITE_P(
    QuestionMark, OptionsTest,
    ::testing::Values(
        OptionsCase{"Slash", {"/?"}, A::help, false, "", false, windows},
        OptionsCase{"Dash", {"-?"}, A::help, false, "", false, windows},
        OptionsCase{"SlashAfterQuiet", {"-q", "/?"}, A::help, true, "", false, windows},
        OptionsCase{"DashBeforeAnError", {"-?", "--bogus"}, A::help, false, "", false, windows},
        OptionsCase{"VersionFirst", {"-V", "/?"}, A::version, false, "", false, windows},
        OptionsCase{"ErrorFirst",
                    {"--bogus", "-?"},
                    A::refuse,
                    false,
                    "unrecognized option '--bogus'",
                    false,
                    windows},
        OptionsCase{
            "InACluster", {"-q?"}, A::refuse, true, "invalid option -- '?'", false, windows},
        OptionsCase{"AfterEndOfOptions",
                    {"--", "/?"},
                    A::refuse,
                    false,
                    "extra operand '/?'",
                    false,
                    windows},
        OptionsCase{"AfterAnOperand",
                    {"file", "/?"},
                    A::refuse,
                    false,
                    "extra operand 'file'",
                    false,
                    windows},
        OptionsCase{"SlashOnPosix", {"/?"}, A::refuse, false, "extra operand '/?'"},
        OptionsCase{"DashOnPosix", {"-?"}, A::refuse, false, "invalid option -- '?'"}),
    [](const ::testing::TestParamInfo<OptionsCase>& param_info) { return param_info.param.name; });

// The learner's options: each alone, long and short, and in a cluster.
TEST(OptionsTest, StepQuizAndReductions) {
  EXPECT_TRUE(parsed({"-s"}).step);
  EXPECT_TRUE(parsed({"--step"}).step);
  EXPECT_TRUE(parsed({"--quiz"}).quiz);
  EXPECT_TRUE(parsed({"--quiz-values"}).quiz) << "values are asked in the quiz";
  EXPECT_TRUE(parsed({"--quiz-values"}).quiz_values);
  // The implication runs one way only. "--quiz" also begins "--quiz-values", yet as an exact name
  // it is neither ambiguous nor taken for the longer option.
  EXPECT_FALSE(parsed({"--quiz"}).quiz_values);
  EXPECT_TRUE(parsed({"--plain"}).plain);
  EXPECT_FALSE(parsed({"--quiz"}).step);
  EXPECT_TRUE(parsed({"-r"}).reductions);
  EXPECT_TRUE(parsed({"--reductions"}).reductions);
  // Letters in a cluster act as if given one by one, so all three flags must be set.
  const Options cluster = parsed({"-qrs"});
  EXPECT_TRUE(cluster.quiet && cluster.reductions && cluster.step);
  EXPECT_EQ(parsed({"--quiz=yes"}).problem, "option '--quiz' doesn't allow an argument");
}

// The exercises' numbers: in range, in decimal digits alone, and --seed and
// --level only with --exercises; else refused, saying what they may be.
TEST(OptionsTest, ExercisesSeedAndLevel) {
  const struct {
    std::vector<std::string> arguments;
    // 0 is expected when the option is absent and also when its number is refused; the problem
    // text tells the two apart.
    std::size_t exercises;
    // Optional so that "--seed 0" differs from no seed at all. 4294967295 is the largest 32-bit
    // value; 4294967296 must be refused rather than wrap round to 0.
    std::optional<std::uint32_t> seed;
    // Stays 1 when absent or refused. "--level 2" without --exercises still expects 2: the value
    // is kept although the combination is refused.
    int level;
    std::string problem;
  } cases[] = {
      {{"--exercises", "5"}, 5, std::nullopt, 1, ""},
      {{"--exercises=1000", "--seed=4294967295", "--level=3"}, 1000, 4294967295U, 3, ""},
      {{"--exercises", "1", "--seed", "0", "--level", "1"}, 1, 0U, 1, ""},
      {{"--exercises", "0"}, 0, std::nullopt, 1, "invalid number of exercises '0': from 1 to 1000"},
      {{"--exercises", "1001"},
       0,
       std::nullopt,
       1,
       "invalid number of exercises '1001': from 1 to 1000"},
      {{"--exercises", "+5"},
       0,
       std::nullopt,
       1,
       "invalid number of exercises '+5': from 1 to 1000"},
      {{"--exercises", ""}, 0, std::nullopt, 1, "invalid number of exercises '': from 1 to 1000"},
      {{"--exercises", "3", "--seed", "4294967296"},
       3,
       std::nullopt,
       1,
       "invalid seed '4294967296': a number from 0 to 4294967295"},
      {{"--exercises", "3", "--seed", "99999999999"},
       3,
       std::nullopt,
       1,
       "invalid seed '99999999999': a number from 0 to 4294967295"},
      {{"--exercises", "3", "--level", "0"}, 3, std::nullopt, 1, "invalid level '0': 1, 2 or 3"},
      {{"--exercises", "3", "--level", "2x"}, 3, std::nullopt, 1, "invalid level '2x': 1, 2 or 3"},
      {{"--seed", "5"}, 0, 5U, 1, "--seed and --level go with --exercises"},
      {{"--level", "2"}, 0, std::nullopt, 2, "--seed and --level go with --exercises"},
      {{"--exercises"}, 0, std::nullopt, 1, "option '--exercises' requires an argument"},
  };
  for (const auto& c : cases) {
    const Options options = parsed(c.arguments);
    // The rows share one test and have no names, so the printed arguments are what identifies a
    // failing row.
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(options.problem, c.problem) << shown;
    // The expected action is derived from the problem text, so a row for help or version would not
    // fit this table.
    EXPECT_EQ(options.action, c.problem.empty() ? A::converse : A::refuse) << shown;
    EXPECT_EQ(options.exercises, c.exercises) << shown;
    EXPECT_EQ(options.seed, c.seed) << shown;
    EXPECT_EQ(options.level, c.level) << shown;
  }
}

// --trace-format names a data form and implies -q; nothing else is a form,
// and --trace alone is still --trace, though it begins --trace-format.
TEST(OptionsTest, TraceFormat) {
  const struct {
    std::vector<std::string> arguments;
    // Stays at table when no form is given and when the name is refused; names are matched by
    // case, so "JSON" is no form.
    TraceForm form;
    // No row passes -q, so true here comes from an accepted form alone; a refused name must leave
    // it false.
    bool quiet;
    // Choosing a form does not switch this on: only the rows with -t or --trace expect true.
    bool trace;
    // An empty argument differs from a missing one: "--trace-format=" is an invalid name, while a
    // bare "--trace-format" lacks its argument.
    std::string problem;
  } cases[] = {
      {{"--trace-format=json"}, TraceForm::json, true, false, ""},
      {{"--trace-format", "tsv", "-t"}, TraceForm::tsv, true, true, ""},
      {{"--trace"}, TraceForm::table, false, true, ""},
      {{"--trace-f=json"}, TraceForm::json, true, false, ""},
      {{"--trace-format=JSON"},
       TraceForm::table,
       false,
       false,
       "invalid trace format 'JSON': json or tsv"},
      {{"--trace-format="}, TraceForm::table, false, false, "invalid trace format '': json or tsv"},
      {{"--trace-format"},
       TraceForm::table,
       false,
       false,
       "option '--trace-format' requires an argument"},
  };
  // The action is not compared here; a refusal shows through the problem text.
  for (const auto& c : cases) {
    const Options options = parsed(c.arguments);
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(options.problem, c.problem) << shown;
    EXPECT_EQ(options.trace_form, c.form) << shown;
    EXPECT_EQ(options.quiet, c.quiet) << shown;
    EXPECT_EQ(options.trace, c.trace) << shown;
  }
}

}  // namespace
}  // namespace orvane
