// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the calculator with options, as a user's shell or script would, and
// checks the exit status and every byte of standard output and standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "expected_texts.h"

namespace orvane {
namespace {

// Starts the built calculator as a child process for each check and compares its exit status,
// output and error text with strings written here or with golden files. Two parameterized suites
// walk through tables, one of command lines and one of locales; the single tests follow longer
// paths, such as a table made by one run and checked by the next. Calculator runs go through
// run_program, which passes on exactly the environment given, so the constants below fix language
// and encoding whatever the tester's own settings are. Where a redirection or several processes
// are needed, /bin/sh is run instead, with the calculator's path as its $0. Tests that need files
// make a folder of their own under /tmp.
const std::vector<std::string> english{"LC_ALL=C.UTF-8", "TERM=xterm"};
// LOCPATH tells the C library where to look for compiled locales, so the Chinese cases don't
// depend on which locales the system has installed. LOCALE_DIR has to be a string literal, since
// it is joined to the text before it at compile time.
const std::vector<std::string> chinese{"LC_ALL=zh_CN.UTF-8", "LOCPATH=" LOCALE_DIR, "TERM=xterm"};
const std::vector<std::string> gbk{"LC_ALL=zh_CN.GBK", "LOCPATH=" LOCALE_DIR, "TERM=xterm"};

struct CommandCase {
  std::string name;
  std::vector<std::string> arguments;
  // The child's whole environment: nothing is inherited, so a variable missing here is unset in
  // the calculator.
  std::vector<std::string> env;
  std::string input;
  // The exit code itself, compared after WEXITSTATUS, not the raw word that waitpid reports.
  int status;
  std::string output;  // all of standard output
  std::string errors;  // all of standard error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase. A failure then shows the case's name instead of a dump of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Carries only the parameter. The table's cases run under the suite name Options/CommandLineTest,
// so the plain TESTs named CommandLineTest below form a separate suite and don't use this class.
class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, StatusOutputAndErrors) {
  const CommandCase& c = GetParam();
  const test::Finished finished =
      test::run_program(ORVANE_BINARY, c.input, c.env, test::Feed::pipe, c.arguments);
  // WEXITSTATUS means something only after a normal exit, so a child ended by a signal stops the
  // test here. A binary that could not be started shows up below as status 127, from run_program's
  // _exit.
  ASSERT_TRUE(WIFEXITED(finished.status)) << finished.status;
  EXPECT_EQ(WEXITSTATUS(finished.status), c.status);
  EXPECT_EQ(finished.output, c.output);
  EXPECT_EQ(finished.errors, c.errors);
}

// Eight lines that give seven answers: "#1+2#" begins with the terminator and prints nothing,
// while the empty line counts as one without a terminator. The last number is 2 to the power of
// 31, one more than a signed 32-bit integer holds, and must come out unharmed.
const std::string outcomes_input = "1+2*3#\n7/0#\n#1+2#\n(1#\n1+/2#\n1+2\n\n2147483648#\n";
// The answers stand in the order of the input lines, with no banner or prompt between them. They
// are Chinese even though the cases using them run in the English environment: only help,
// diagnostics and the working shown follow the locale.
const std::string quiet_outcomes =
    "7.0000\n"
    "你输入的表达式存在除数为0，请检查后重新输入。\n"
    "你输入的表达式括号不匹配，请检查后重新输入。\n"
    "你输入的表达式不符合数学定义。\n"
    "你输入的表达式末尾没有结束符#，请重新输入。\n"
    "你输入的表达式末尾没有结束符#，请重新输入。\n"
    "2147483648.0000\n";
// Closes the usage errors in the table below, after the line that names the offending option or
// operand.
const std::string try_help = "Try 'orvane --help' for more information.\n";
const std::string try_help_chinese = "请尝试执行“orvane --help”来获取更多信息。\n";
using test::banner_and_prompt;

// Each row is one test, named by the lambda at the end, so names must be unique and made of
// characters GoogleTest accepts in a test name. Rows that refuse an option or operand expect
// status 2 and empty output although most of them supply a valid "1#": the refusal comes before
// any answer. An expression judged wrong is no such failure; "7/0#" still ends with status 0. In
// FullWidthInUtf8 six lines give five answers, because a full-width # alone prints nothing, just
// as "#" does.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        CommandCase{"QuietShort", {"-q"}, english, outcomes_input, 0, quiet_outcomes, ""},
        CommandCase{"QuietLong", {"--quiet"}, english, outcomes_input, 0, quiet_outcomes, ""},
        CommandCase{"QuietEmptyInput", {"-q"}, english, "", 0, "", ""},
        CommandCase{"QuietClearCommandOnly", {"-q"}, english, "#\n#5#\n", 0, "", ""},
        // What an input method types in full-width mode is read as meant,
        // however the line comes: in UTF-8, GBK and GB18030 (whose four-byte
        // characters have digit bytes, which stay unread).
        CommandCase{"FullWidthInUtf8",
                    {"-q"},
                    english,
                    "\uff081+2\uff09*3#\n\uff11\uff12+3#\n2\u00d73#\n\uff03\n"
                    "\uff08-1\uff09#\n\uff11\uff0b\uff12\uff03\n",
                    0,
                    "9.0000\n15.0000\n6.0000\n你输入的表达式不符合数学定义。\n3.0000\n",
                    ""},
        CommandCase{"FullWidthInGbk",
                    {"-q"},
                    gbk,
                    "\xa3\xa8"
                    "1+2\xa3\xa9*3#\n2\xa1\xc1"
                    "3#\n\xb0\xa3\xb0\xa1#\n",
                    0,
                    "9.0000\n6.0000\n"
                    "\xc4\xe3\xca\xe4\xc8\xeb\xb5\xc4\xb1\xed\xb4\xef\xca\xbd\xb2\xbb"
                    "\xb7\xfb\xba\xcf\xca\xfd\xd1\xa7\xb6\xa8\xd2\xe5\xa1\xa3\n",
                    ""},
        CommandCase{"FourByteCharacterInGb18030",
                    {"-q"},
                    {"LC_ALL=zh_CN.GB18030", "LOCPATH=" LOCALE_DIR},
                    "2\x95\x32\x82\x36#\n",
                    0,
                    "2.0000\n",
                    ""},
        CommandCase{
            "QuietInGbk",
            {"-q"},
            gbk,
            "1/3#\n7/0#\n",
            0,
            "0.3333\n\xc4\xe3\xca\xe4\xc8\xeb\xb5\xc4\xb1\xed\xb4\xef\xca\xbd\xb4\xe6\xd4\xda"
            "\xb3\xfd\xca\xfd\xce\xaa"
            "0\xa3\xac\xc7\xeb\xbc\xec\xb2\xe9\xba\xf3\xd6\xd8\xd0"
            "\xc2\xca\xe4\xc8\xeb\xa1\xa3\n",
            ""},
        CommandCase{"EndOfOptionsAlone",
                    {"--"},
                    english,
                    "5#\n",
                    0,
                    banner_and_prompt + "\n计算结果为:5.0000。\n" + banner_and_prompt,
                    ""},
        CommandCase{"UnknownLong",
                    {"--bogus"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: unrecognized option '--bogus'\n" + try_help},
        CommandCase{"UnknownShort",
                    {"-x"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: invalid option -- 'x'\n" + try_help},
        CommandCase{"UnknownBeforeHelp",
                    {"-Z", "--help"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: invalid option -- 'Z'\n" + try_help},
        CommandCase{"UnknownLongBeforeHelp",
                    {"--bogus", "-h"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: unrecognized option '--bogus'\n" + try_help},
        CommandCase{"BadLetterInAClusterIsNamed",
                    {"--quiet", "-xq"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: invalid option -- 'x'\n" + try_help},
        CommandCase{"ArgumentToAnOption",
                    {"--quiet=yes"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: option '--quiet' doesn't allow an argument\n" + try_help},
        CommandCase{"Operand",
                    {"exprs.txt"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: extra operand 'exprs.txt'\n" + try_help},
        CommandCase{"OptionAfterEndOfOptions",
                    {"--", "-q"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: extra operand '-q'\n" + try_help},
        CommandCase{"UnknownLongInChinese",
                    {"--bogus"},
                    chinese,
                    "",
                    2,
                    "",
                    "orvane: 无法识别的选项“--bogus”\n" + try_help_chinese},
        CommandCase{"OperandInChinese",
                    {"x"},
                    chinese,
                    "",
                    2,
                    "",
                    "orvane: 多余的操作数“x”\n" + try_help_chinese},
        CommandCase{"QuietTextsStayInChinese", {"-q"}, chinese, "2*3#\n", 0, "6.0000\n", ""},
        CommandCase{"Reductions",
                    {"-q", "--reductions"},
                    english,
                    "3*(7-2)#\n1-(2-5)#\n7/(2-2)#\n",
                    0,
                    "3*(7-2)\n= 3*5\n= 15\n15.0000\n1-(2-5)\n= 1-(-3)\n= 4\n4.0000\n"
                    "7/(2-2)\n= 7/0\ndivision by zero\n"
                    "你输入的表达式存在除数为0，请检查后重新输入。\n",
                    ""},
        CommandCase{"ReductionsInChinese",
                    {"-qr"},
                    chinese,
                    "(1+2#\n1+2\n",
                    0,
                    "(1+2\n= (3\n括号不匹配\n你输入的表达式括号不匹配，请检查后重新输入。\n"
                    "1+2\n没有结束符\n你输入的表达式末尾没有结束符#，请重新输入。\n",
                    ""},
        CommandCase{"QuizOffATerminal",
                    {"--quiz"},
                    english,
                    "1#\n",
                    2,
                    "",
                    "orvane: --quiz asks on a terminal, and there is none\n"},
        CommandCase{"QuizOffATerminalInChinese",
                    {"--quiz"},
                    chinese,
                    "1#\n",
                    2,
                    "",
                    "orvane: --quiz 需要在终端上提问，但这里没有终端\n"}),
    [](const ::testing::TestParamInfo<CommandCase>& param_info) { return param_info.param.name; });

// For options that finish without needing input: the pipe is closed with nothing written, so a
// read would meet the end at once.
test::Finished run(const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
  return test::run_program(ORVANE_BINARY, "", env, test::Feed::pipe, arguments);
}

// Help decides when it comes first, whatever follows it.
TEST(CommandLineTest, HelpListsEveryOption) {
  // The third list puts the unknown -Z after --help and must still succeed. The table's
  // UnknownBeforeHelp row has the two the other way round and expects status 2.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-h"}, {"--help"}, {"--help", "-Z"}}) {
    const test::Finished finished = run(arguments, english);
    // The raw waitpid word is 0 only for a normal exit with code 0, so this one comparison also
    // rules out death by a signal.
    EXPECT_EQ(finished.status, 0);
    EXPECT_TRUE(finished.output.starts_with("Usage: orvane [OPTION]...\n")) << finished.output;
    // The last two strings belong to the sample trace in the help, and their spacing counts: they
    // pin the trace's column layout as well as its words.
    for (const char* listed :
         {"-q, --quiet", "-t, --trace", "-h, --help", "-V, --version", "Exit status",
          "  Step  Operators  Operands  Rest      Entry  Action",
          "  10    #          15        #         =      # meets the marker: result 15"}) {
      EXPECT_NE(finished.output.find(listed), std::string::npos) << listed;
    }
    EXPECT_EQ(finished.errors, "");
  }
}

// Off a terminal --step writes what --trace writes: a lesson's transcript
// still shows the work.
TEST(CommandLineTest, StepOffATerminalIsTheTrace) {
  // One line that reaches a result and one that is refused, so both ways a trace can end are
  // compared.
  const std::string lines = "3*(7-2)#\n1+/2#\n";
  const test::Finished stepped =
      test::run_program(ORVANE_BINARY, lines, english, test::Feed::pipe, {"-q", "--step"});
  const test::Finished traced =
      test::run_program(ORVANE_BINARY, lines, english, test::Feed::pipe, {"-q", "-t"});
  EXPECT_EQ(stepped.status, 0);
  EXPECT_EQ(stepped.output, traced.output);
  // Two equal outputs could both lack the trace; finding its heading rules that out.
  EXPECT_NE(stepped.output.find("Step  Operators"), std::string::npos);
}

// Seeded exercises in place of the input, which is not read: off a terminal
// with -q -r they are the answer sheet, the same for the same seed; a bad
// number is refused before anything is read.
TEST(CommandLineTest, ExercisesAreTheAnswerSheet) {
  // Four exercises of level 2 from seed 7, with the reductions written out.
  const std::vector<std::string> sheet{"--exercises", "4", "--seed", "7",
                                       "--level",     "2", "-q",     "-r"};
  // The "5#" must leave no mark: had it been read, a 5.0000 would appear in the output.
  const test::Finished finished =
      test::run_program(ORVANE_BINARY, "5#\n", english, test::Feed::pipe, sheet);
  EXPECT_EQ(finished.status, 0);
  // These exercises are what the generator draws for this seed, so a change in how or in what
  // order it draws changes this text. The second one lacks an operand on purpose of the expected
  // text: it ends in the verdict instead of a value. Working lines carry full precision and the
  // answer four decimals, as in -1.3333333333333333 and then -1.3333.
  EXPECT_EQ(finished.output,
            "8*15-(49/28)\n= 120-(49/28)\n= 120-1.75\n= 118.25\n118.2500\n"
            "(20-34)-38+\n= (-14)-38+\n= (-52)+\nnot a valid expression\n"
            "你输入的表达式不符合数学定义。\n"
            "(2-6)/3\n= (-4)/3\n= -1.3333333333333333\n-1.3333\n"
            "(39-17/23)-42\n= (39-0.7391304347826086)-42\n= 38.26086956521739-42\n"
            "= -3.7391304347826093\n-3.7391\n");
  EXPECT_EQ(finished.errors, "");
  // Only the level is out of range here; the count of 4 is the one accepted above.
  const test::Finished refused = test::run_program(ORVANE_BINARY, "5#\n", english, test::Feed::pipe,
                                                   {"--exercises", "4", "--level", "9"});
  EXPECT_TRUE(WIFEXITED(refused.status) && WEXITSTATUS(refused.status) == 2) << refused.status;
  EXPECT_EQ(refused.output, "");
  EXPECT_TRUE(refused.errors.starts_with("orvane: invalid level '9': 1, 2 or 3\n"))
      << refused.errors;
}

// A template made with --blank, handed back as it is, then filled: the
// checker's status says whether every line agrees; a file that is no table,
// or none at all, is status 2 with its place or the system's reason.
TEST(CommandLineTest, CheckAFilledTable) {
  // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/orvane-check-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string table = std::string(folder) + "/table.tsv";
  // Each call replaces the table's content and then checks it. The ofstream is a temporary that
  // ends with its statement, so the file is flushed and closed before the child opens it; a named
  // stream still open at that point could leave the child an incomplete file.
  const auto check = [&table](const std::string& text, const std::vector<std::string>& env) {
    std::ofstream(table, std::ios::binary) << text;
    return test::run_program(ORVANE_BINARY, "", env, test::Feed::pipe, {"--check", table});
  };
  // The template comes from the calculator itself, so the test follows the table's format without
  // spelling it out.
  const test::Finished blank = test::run_program(ORVANE_BINARY, "2*3#\n", english, test::Feed::pipe,
                                                 {"--trace-format=tsv", "--blank=operands"});
  ASSERT_EQ(blank.status, 0);
  test::Finished checked = check(blank.output, english);
  // Status 1 means a table that was read and disagrees; status 2, further down, means one that
  // could not be checked.
  EXPECT_EQ(WEXITSTATUS(checked.status), 1);
  // Step 1 pushes the literal 2, so the operands cell should read '2' and is empty. The later
  // steps' operands are blank too, yet the expected report for the line names just this first
  // difference.
  EXPECT_EQ(checked.output,
            "line 1, 2*3#: step 1, operands: empty where the program has '2'\n"
            "0 of 1 lines agree\n");
  const test::Finished full =
      test::run_program(ORVANE_BINARY, "2*3#\n", english, test::Feed::pipe, {"--trace-format=tsv"});
  checked = check(full.output, english);
  EXPECT_EQ(WEXITSTATUS(checked.status), 0);
  EXPECT_EQ(checked.output, "line 1, 2*3#: every step agrees\n1 of 1 lines agree\n");
  // The message gives row and column: "line" and its tab fill columns 1 to 5, "step" and its tab 6
  // to 10, so "colour" starts at 11, hence ":1:11:".
  checked = check("line\tstep\tcolour\n", english);
  EXPECT_EQ(WEXITSTATUS(checked.status), 2);
  EXPECT_EQ(checked.errors, "orvane: " + table +
                                ":1:11: 'colour' is no column of a trace table, or a second one\n");
  EXPECT_EQ(checked.output, "");
  // Besides cleaning up, this sets up the next check, which needs the table gone. run_quietly
  // waits for rm to end, so the file is no longer there when the calculator looks for it.
  test::run_quietly("/bin/rm", {"-rf", folder});
  checked = test::run_program(ORVANE_BINARY, "", english, test::Feed::pipe, {"--check", table});
  EXPECT_EQ(WEXITSTATUS(checked.status), 2);
  EXPECT_EQ(checked.errors, "orvane: cannot read '" + table + "': No such file or directory\n");
  const test::Finished refused =
      test::run_program(ORVANE_BINARY, "", english, test::Feed::pipe, {"--blank=operands"});
  EXPECT_EQ(WEXITSTATUS(refused.status), 2);
  EXPECT_TRUE(refused.errors.starts_with("orvane: --blank goes with --trace-format=tsv\n"))
      << refused.errors;
}

// The plain form, for a screen reader: each step once, in sentences, with
// no control byte; ACCESSIBLE asks for it as --plain does. The quiz in it is
// answered in typed lines, in symbols or in words, English or Chinese; a
// line it does not take is asked again.
TEST(CommandLineTest, PlainFormInSentences) {
  // Eight characters take ten steps because a reduction doesn't consume what was read: ")" at
  // column 7 first applies 7-2 and then removes the pair, and "#" at column 8 first applies 3*5
  // and then ends. The row is the character read and the column the operator on top of the stack;
  // > stacks, < reduces and = pairs or ends, except that "(" is stacked in spite of its <.
  const std::string sentences =
      "Step 1 of 10. Reads 3 at column 1. Action: push the literal 3. Operators: #. Operands: 3.\n"
      "Step 2 of 10. Reads * at column 2. Row *, column #: entry >. Action: push *. Operators: # "
      "*. Operands: 3.\n"
      "Step 3 of 10. Reads ( at column 3. Row (, column *: entry <. Action: push ( : ( is always "
      "stacked. Operators: # * (. Operands: 3.\n"
      "Step 4 of 10. Reads 7 at column 4. Action: push the literal 7. Operators: # * (. Operands: "
      "3 7.\n"
      "Step 5 of 10. Reads - at column 5. Row -, column (: entry >. Action: push -. Operators: # * "
      "( -. Operands: 3 7.\n"
      "Step 6 of 10. Reads 2 at column 6. Action: push the literal 2. Operators: # * ( -. "
      "Operands: 3 7 2.\n"
      "Step 7 of 10. Reads ) at column 7. Row ), column -: entry <. Action: apply 7-2=5. "
      "Operators: # * (. Operands: 3 5.\n"
      "Step 8 of 10. Reads ) at column 7. Row ), column (: entry =. Action: remove the pair ( ). "
      "Operators: # *. Operands: 3 5.\n"
      "Step 9 of 10. Reads # at column 8. Row #, column *: entry <. Action: apply 3*5=15. "
      "Operators: #. Operands: 15.\n"
      "Step 10 of 10. Reads # at column 8. Row #, column #: entry =. Action: # meets the marker: "
      "result 15. Operators: #. Operands: 15.\n"
      "15.0000\n";
  // The same transcript is expected from the option and from the variable. The list's length tells
  // the two apart: the one with two arguments lacks --plain and gets ACCESSIBLE instead.
  for (const std::vector<std::string>& asked :
       {std::vector<std::string>{"--plain", "-s", "-q"}, std::vector<std::string>{"-s", "-q"}}) {
    // A copy, so that the added variable doesn't stay in the shared environment for later runs.
    std::vector<std::string> env = english;
    if (asked.size() == 2) env.push_back("ACCESSIBLE=1");
    const test::Finished finished =
        test::run_program(ORVANE_BINARY, "3*(7-2)#\n", env, test::Feed::pipe, asked);
    EXPECT_EQ(finished.output, sentences);
  }
  // The output was compared with this text above, so checking the expected text covers the output
  // as well. The cast keeps a byte of 0x80 or more from counting as negative where char is signed.
  EXPECT_TRUE(std::all_of(sentences.begin(), sentences.end(), [](char c) {
    return c == '\n' || static_cast<unsigned char>(c) >= 0x20;
  }));
  // The steps asked: 3 > ( 7 > 2 < = < =
  const test::Finished quiz =
      test::run_program(ORVANE_BINARY, "3*(7-2)#\nstack\n>\n入栈\nperhaps\nReduce\n=\n<\n结束\n",
                        english, test::Feed::pipe, {"--plain", "--quiz", "-q"});
  EXPECT_EQ(quiz.status, 0);
  // This is the step where "perhaps" was typed: it is not taken, and "Reduce" then answers the
  // same step, capital letter and all. The verdict follows the prompt directly because typed lines
  // are not echoed through a pipe.
  EXPECT_NE(quiz.output.find("Answer >, <, = or !, or stack, reduce, pair or error:\n"
                             "Correct. row ), column -: < — reduce first: 7-2\n"),
            std::string::npos)
      << quiz.output;
  // Eight lines were typed after the expression but seven steps are counted: the line that was not
  // taken costs nothing. The ">" given for "(" counts as right, since that step stacks.
  EXPECT_NE(quiz.output.find("steps right: 7 of 7\n15.0000\n"), std::string::npos) << quiz.output;
}

// The record: an object a line for each exercise and one for the run, each
// whole even with two learners appending to one file at once; a path that
// cannot take it, or standard input itself, is refused before anything.
TEST(CommandLineTest, RecordOfAQuiz) {
  char folder[] = "/tmp/orvane-record-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string record = std::string(folder) + "/class.jsonl";
  // The steps asked: 2*3#: > < =, with the value 6; 1+#: >, then a reduction that
  // finds an operand missing (<).
  const std::string answers = "2*3#\n>\n<\n6\n=\n1+#\n>\n<\n";
  // The shell receives the calculator as $0, the answers as $1 and the record's path as $2, so
  // none of them needs quoting inside the script. Eight quizzes run in the background and append
  // to one file together; the final wait keeps the shell alive until they have ended, so the
  // record is complete when it is read below.
  const std::string command =
      "for i in 1 2 3 4 5 6 7 8; do printf '%s' \"$1\" | \"$0\" --plain --quiz-values -q "
      "--record=\"$2\" --learner=\"learner $i\" >/dev/null & done; wait";
  const test::Finished both = test::run_program("/bin/sh", "", english, test::Feed::file,
                                                {"-c", command, ORVANE_BINARY, answers, record});
  // A wait without operands returns 0 whatever its jobs returned, so this speaks for the shell
  // alone. Whether the eight quizzes worked is shown by the lines they left.
  EXPECT_EQ(both.status, 0);
  std::ifstream in(record);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 24U);  // two exercises and the run, eight times
  std::size_t runs = 0;
  // Lines arrive in an unpredictable order, so each is checked by itself. Two writes mixed into
  // each other would spoil the beginning or the end of a line.
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with(R"j({"format":"orvane-record/1","kind":")j")) << line;
    EXPECT_TRUE(line.ends_with("}")) << line;
    if (line.find(R"j("kind":"run")j") != std::string::npos) {
      ++runs;
      // Five steps are asked: three for 2*3# and two for 1+#. The value 6 is counted apart, under
      // values_asked, so it does not make the steps six.
      EXPECT_NE(line.find(R"j("status":"done","exercises":2,"asked":5,"answered":5,"right":5,)j"
                          R"j("values_asked":1,"values_right":1})j"),
                std::string::npos)
          << line;
    }
  }
  // With 24 lines in all, eight runs leave sixteen lines for the exercises, two for each learner.
  EXPECT_EQ(runs, 8U);
  // The grader recomputes each learner's score from the record.
  const test::Finished graded =
      test::run_program(ORVANE_BINARY, "", english, test::Feed::pipe, {"--grade", record});
  EXPECT_EQ(graded.status, 0) << graded.errors;
  // One learner is looked up instead of comparing the whole report, whose order this test leaves
  // open.
  EXPECT_NE(graded.output.find("learner 3: steps right: 5 of 5 in 2 exercises; values right: 1 "
                               "of 1\n"),
            std::string::npos)
      << graded.output;
  // The sums over eight learners: 8 times 5 steps, 8 times 2 exercises and 8 times 1 value.
  EXPECT_TRUE(graded.output.ends_with(
      "in all: steps right: 40 of 40 in 16 exercises; values right: 8 of 8\n"))
      << graded.output;
  // One readable record doesn't make up for a missing one: the run still ends with status 2.
  const test::Finished missing = test::run_program(ORVANE_BINARY, "", english, test::Feed::pipe,
                                                   {"--grade", record, record + ".none"});
  EXPECT_EQ(WEXITSTATUS(missing.status), 2);
  EXPECT_TRUE(missing.errors.starts_with("orvane: cannot read '" + record + ".none'"))
      << missing.errors;
  // Without --plain, a quiz away from a terminal is refused with a message of its own, as the
  // QuizOffATerminal row shows. Expecting the record's message here fixes the order: the record is
  // tried first.
  const test::Finished unwritable =
      test::run_program(ORVANE_BINARY, "", english, test::Feed::pipe,
                        {"--quiz", "--record", std::string(folder) + "/no/such/folder/x.jsonl"});
  EXPECT_EQ(WEXITSTATUS(unwritable.status), 2);
  EXPECT_TRUE(unwritable.errors.starts_with("orvane: cannot open the record '"))
      << unwritable.errors;
  // The shell is needed to open the record as standard input. Were this accepted, the quiz would
  // append to the very file it takes its answers from.
  const test::Finished input = test::run_program(
      "/bin/sh", "", english, test::Feed::file,
      {"-c", "\"$0\" --plain --quiz --record=\"$1\" <\"$1\"", ORVANE_BINARY, record});
  EXPECT_EQ(WEXITSTATUS(input.status), 2);
  EXPECT_EQ(input.errors,
            "orvane: cannot open the record '" + record + "': it is standard input\n");
  const test::Finished alone =
      test::run_program(ORVANE_BINARY, "", english, test::Feed::pipe, {"-s", "--record", record});
  EXPECT_EQ(WEXITSTATUS(alone.status), 2);
  EXPECT_TRUE(alone.errors.starts_with("orvane: --record and --learner go with --quiz\n"));
  test::run_quietly("/bin/rm", {"-rf", folder});
}

// Headings are translated while the options keep their spelling, so both are looked for.
TEST(CommandLineTest, HelpInChinese) {
  const test::Finished finished = run({"--help"}, chinese);
  EXPECT_EQ(finished.status, 0);
  EXPECT_TRUE(finished.output.starts_with("用法：orvane [选项]...\n")) << finished.output;
  EXPECT_NE(finished.output.find("-q, --quiet"), std::string::npos);
  EXPECT_NE(finished.output.find("  步骤  运算符栈  操作数栈  剩余输入  表项  动作\n"),
            std::string::npos)
      << finished.output;
}

// Returns the columns a terminal gives `line`: two for each character from
// U+3000 on (the Chinese texts' characters and full-width marks), one for
// every other.
std::size_t columns_of(const std::string& line) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    // The lead byte of a UTF-8 character tells its length, so the loop steps from lead byte to
    // lead byte. It relies on valid UTF-8 and on starting at the beginning of a character.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    // U+3000 is encoded as E3 80 80, and lead bytes grow with the code point, so comparing the
    // lead byte is enough to find the wide characters. "选项" is six bytes and counts four columns;
    // a curly quote, with lead byte E2, counts one.
    columns += lead >= 0xe3 ? 2 : 1;
    at += length;
  }
  return columns;
}

// The help is read on an 80-column terminal: no line is wider, in English
// or in Chinese.
TEST(CommandLineTest, HelpFitsEightyColumns) {
  for (const std::vector<std::string>& env : {english, chinese}) {
    const test::Finished finished = run({"--help"}, env);
    ASSERT_EQ(finished.status, 0);
    std::size_t lines = 0;
    // The condition also sets end, so a line is measured only once its newline is found; the step
    // moves past that newline.
    for (std::size_t start = 0, end = 0;
         (end = finished.output.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
      const std::string line = finished.output.substr(start, end - start);
      EXPECT_LE(columns_of(line), 80U) << line;
    }
    // Empty or nearly empty help would pass the width check without testing anything.
    EXPECT_GT(lines, 20U);
  }
}

// The options' descriptions stand in one column, the 19th, in English and in
// Chinese: an option too long for its room has its description on the next
// line, and no description runs into its option.
TEST(CommandLineTest, HelpRowsLineUp) {
  // Counted from zero, so the 19th column.
  constexpr std::size_t description = 18;
  for (const std::vector<std::string>& env : {english, chinese}) {
    const std::string help = run({"--help"}, env).output;
    // The match begins at the newline before the first option, which is why the rows start at
    // first + 1. The blank line found next ends the list of options.
    const std::size_t first = help.find("\n  -q, --quiet");
    ASSERT_NE(first, std::string::npos) << help;
    const std::size_t last = help.find("\n\n", first);
    std::size_t rows = 0;
    for (std::size_t start = first + 1, end = 0; start < last; start = end + 1, ++rows) {
      end = help.find('\n', start);
      const std::string line = help.substr(start, end - start);
      // A line that starts with 18 spaces continues a description, and its text must begin exactly
      // there, not further in.
      if (line.starts_with(std::string(description, ' '))) {
        EXPECT_NE(line[description], ' ') << "a description goes on in its column: " << line;
        continue;
      }
      ASSERT_TRUE(line.starts_with("  -") || line.starts_with("      --")) << line;
      // Searching from "--" passes over the space after a short option's comma. In "  -q, --quiet"
      // the long option takes positions 6 to 12, the space after it is at 13, and the description
      // should be found at 18. When nothing follows the option, both searches give npos.
      const std::size_t text = line.find_first_not_of(' ', line.find(' ', line.find("--")));
      if (text == std::string::npos) continue;  // alone: the description on the next line
      // Measured in terminal columns, not bytes: a Chinese character before the description would
      // take three bytes but two columns.
      EXPECT_EQ(columns_of(line.substr(0, text)), description) << line;
    }
    // Guards against a list cut short. Continuation lines are counted too, since continue still
    // runs the loop's step.
    EXPECT_GE(rows, 11U);
  }
}

TEST(CommandLineTest, VersionAsGnuProgramsPrintIt) {
  for (const char* option : {"-V", "--version"}) {
    const test::Finished finished = run({option}, english);
    EXPECT_EQ(finished.status, 0);
    EXPECT_TRUE(finished.output.starts_with("orvane " ORVANE_VERSION_TEXT "\nCopyright (C) "))
        << finished.output;
    EXPECT_NE(finished.output.find("License GPLv3+: GNU GPL version 3 or later"),
              std::string::npos);
    EXPECT_EQ(finished.errors, "");
  }
}

// The diagnostics of a failed stream are translated too; the reason is the
// system's own words.
TEST(CommandLineTest, FailedOutputInChinese) {
  // Writes to /dev/full fail with "no space left", which gives a failing output without filling a
  // disk. Only standard output is redirected, so the diagnostic still reaches the error pipe.
  const test::Finished finished =
      test::run_program("/bin/sh", "", chinese, test::Feed::file,
                        {"-c", "echo 1# | \"$0\" -q >/dev/full", ORVANE_BINARY});
  EXPECT_TRUE(finished.errors.starts_with("orvane: 无法写出输出: ")) << finished.errors;
}

struct LocaleCase {
  std::string name;
  std::vector<std::string> env;
  std::string golden;  // the golden files' prefix in sessions/locales
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

// Reads the file in binary mode, so its bytes are compared in whatever encoding they were
// recorded. A missing file is reported by name and gives an empty string; the test goes on to its
// other comparisons.
std::string golden(const std::string& name) {
  std::ifstream in(std::string(SESSIONS_DIR) + "/locales/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LocaleSessionTest : public ::testing::TestWithParam<LocaleCase> {};

// Under encodings beyond UTF-8 and GBK, every message reaches its stream
// whole: the help, a refused option, a failed read and a trace. A
// translation the encoding cannot hold (Chinese under Latin-1) comes out in
// English, the system's reason too, never as question marks.
TEST_P(LocaleSessionTest, MessagesAsRecorded) {
  const LocaleCase& c = GetParam();
  const test::Finished help = run({"--help"}, c.env);
  EXPECT_EQ(help.output, golden(c.golden + ".help.out"));
  EXPECT_EQ(run({"-x"}, c.env).errors, golden(c.golden + ".bad_option.err"));
  // Standard input is the root directory: it can be opened, but reading it fails, which gives a
  // read error that needs no special file. The status is 1, unlike the 2 of a refused option.
  const test::Finished unreadable = test::run_program("/bin/sh", "", c.env, test::Feed::file,
                                                      {"-c", "\"$0\" -q </", ORVANE_BINARY});
  EXPECT_EQ(WEXITSTATUS(unreadable.status), 1);
  EXPECT_EQ(unreadable.errors, golden(c.golden + ".unreadable.err"));
  // One input serves all the locales and lies beside their folder; only the expected trace differs
  // by encoding.
  std::ifstream in(std::string(SESSIONS_DIR) + "/trace.in", std::ios::binary);
  const std::string lines{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const test::Finished trace =
      test::run_program(ORVANE_BINARY, lines, c.env, test::Feed::pipe, {"-t"});
  EXPECT_EQ(trace.output, golden(c.golden + ".trace.out"));
}

// The last two cases share the golden files of "latin1". LANGUAGE asks for Chinese in the second,
// Latin-1 cannot hold it, and the output must therefore equal the plain English one byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleSessionTest,
    ::testing::Values(
        LocaleCase{"gb18030", {"LC_ALL=zh_CN.GB18030", "LOCPATH=" LOCALE_DIR}, "gb18030"},
        LocaleCase{"latin1", {"LC_ALL=en_US.ISO-8859-1", "LOCPATH=" LOCALE_DIR}, "latin1"},
        LocaleCase{"latin1_chinese",
                   {"LC_ALL=en_US.ISO-8859-1", "LANGUAGE=zh_CN", "LOCPATH=" LOCALE_DIR},
                   "latin1"}),
    [](const ::testing::TestParamInfo<LocaleCase>& param_info) { return param_info.param.name; });

TEST(CommandLineTest, HelpIntoAFailingOutput) {
  const test::Finished finished = test::run_program(
      "/bin/sh", "", english, test::Feed::file, {"-c", "\"$0\" --help >/dev/full", ORVANE_BINARY});
  // Compared whole, so the failure must be reported once, with nothing before or after it.
  EXPECT_EQ(finished.errors, "orvane: cannot write the output: No space left on device\n");
}

}  // namespace
}  // namespace orvane
