// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the calculator on this process's standard streams, as the command
// line asks: the conversation, the quiet form, help or the version.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "console/arguments.h"
#include "console/file_reading.h"
#include "console/heap.h"
#include "console/interaction_loop.h"
#include "console/options.h"
#include "console/record_file.h"
#include "engine/eval_state.h"
#include "learn/exercises.h"
#include "learn/grading.h"
#include "learn/recording.h"
#include "learn/trace.h"
#include "learn/trace_check.h"
#include "learn/trace_layout.h"
#include "terminal/input_list.h"
#include "terminal/terminal.h"
#include "text/message_streams.h"
#include "text/messages.h"
#include "text/texts.h"

namespace {

constexpr int exit_bad_usage = 2;

// What a conversation came to: the stream failure that ended it, or a quiz
// that had no terminal to ask on.
struct Conversed {
  std::optional<orvane::StreamFailure> failure;
  bool no_terminal_for_quiz = false;
};

// Joins `lines`, each ending in a line feed.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\n");
  return text;
}

// The lines that come in place of the input, or why they cannot.
struct Given {
  std::optional<std::string> lines;       // none where the input is read as it comes
  std::string refusal;                    // the command line's fault: status 2
  std::optional<std::string> unreadable;  // the system's words for why
};

Given given(std::string lines) { return {std::move(lines), "", std::nullopt}; }
Given refused(std::string why) { return {std::nullopt, std::move(why), std::nullopt}; }

// Returns the seeded exercises the options ask for, from `seed`; else, for the stepper or the quiz
// on a terminal whose standard input is not the terminal, the list of exercises read from it, the
// keys then coming from the terminal.
Given given_lines(const orvane::Options& options, std::uint32_t seed) {
  if (options.exercises != 0) {
    return given(joined(orvane::exercise_lines(options.exercises, seed, options.level)));
  }
  const bool views =
      (options.step || options.quiz) && options.trace_form == orvane::TraceForm::table;
  if (!views) return {std::nullopt, "", std::nullopt};
  const std::optional<orvane::InputList> list = orvane::take_input_as_list(orvane::most_list_bytes);
  if (!list) return {std::nullopt, "", std::nullopt};
  if (list->failure) return {std::nullopt, "", list->failure};
  const std::vector<std::string> lines = orvane::listed_exercises(list->bytes);
  if (list->too_long) {
    return refused(orvane::fill(orvane::message("the list of exercises is longer than %s bytes"),
                                std::to_string(orvane::most_list_bytes)));
  }
  if (lines.size() > orvane::most_exercises) {
    return refused(orvane::fill(orvane::message("the list of exercises holds more than %s lines"),
                                std::to_string(orvane::most_exercises)));
  }
  if (lines.empty()) return refused(orvane::message("the list of exercises is empty"));
  return given(joined(lines));
}

// Returns true where the stepper and the quiz take the plain form: --plain,
// or ACCESSIBLE set and not empty; and the quiz on a terminal that draws no
// views (TERM=dumb), where it could not be taken otherwise.
bool plain_asked(const orvane::Options& options, const orvane::Terminal& terminal) {
  const char* accessible = std::getenv("ACCESSIBLE");
  return options.plain || (accessible != nullptr && *accessible != '\0') ||
         (options.quiz && terminal.interactive() && !terminal.draws_views());
}

// Runs the conversation, or its quiet form. The terminal is given back
// before this returns.
Conversed converse(const orvane::Options& options, const std::optional<std::string>& given,
                   const orvane::QuizRecord& record) {
  const std::unique_ptr<orvane::Terminal> terminal = orvane::open_terminal(!options.quiet);
  const bool data = options.trace_form != orvane::TraceForm::table;
  const bool plain_form = (options.step || options.quiz) && plain_asked(options, *terminal);
  if (options.quiz && !data && !plain_form && !terminal->draws_views()) {
    return {std::nullopt, true};
  }
  const orvane::Encoding& console = terminal->encoding();
  const orvane::Texts texts = orvane::make_texts(console.encode, terminal->frame_as_glyph());
  // On a terminal the screen is cleared after each answer: each table has
  // its legend.
  const orvane::WorkShown work{.trace = options.trace || (options.step && !plain_form),
                               .step = options.step,
                               .quiz = options.quiz,
                               .quiz_values = options.quiz_values,
                               .reductions = options.reductions,
                               .plain_form = plain_form,
                               .legend_each_table = terminal->window_size().has_value()};
  if (data) {
    orvane::data_loop(*terminal, orvane::quiet_texts(texts), options.trace_form, options.blanks,
                      given);
  } else if (options.quiet) {
    orvane::quiet_loop(*terminal, orvane::quiet_texts(texts), work, given, record);
  } else {
    if (!plain_form) terminal->take_screen();
    orvane::interaction_loop(*terminal, texts, work, given, record);
  }
  terminal->flush();
  return {terminal->failure()};
}

// Returns one diagnostic line: the program, what, why.
std::string diagnostic(const std::string& what, const std::string& why = "") {
  return "orvane: " + what + (why.empty() ? "" : ": ") + why + "\n";
}

// Writes one diagnostic line on standard error.
void complain(const std::string& what, const std::string& why = "") {
  (void)orvane::write_message(stderr, diagnostic(what, why));
}

// Returns the table of `line`'s steps as --help shows it: a real trace, laid
// out as on an 80-column terminal (indented by two), from its header on (the
// help says what the legend says).
std::string example_trace(const char* line) {
  constexpr std::size_t indent = 2;
  constexpr std::size_t help_columns = 80;
  orvane::g_input = line;
  const orvane::TraceTable table = orvane::trace_table(orvane::Recorder().evaluate());
  orvane::reset_state();
  const orvane::TraceText laid = orvane::lay_out(
      table, help_columns - indent, orvane::trace_style(orvane::stream_encoding(stdout)));
  std::string text;
  for (std::size_t at = laid.block_start(laid.header); at < laid.lines.size(); ++at) {
    text += std::string(indent, ' ') + laid.lines[at] + "\n";
  }
  return text;
}

std::string usage() {
  return std::string(orvane::message("Usage: orvane [OPTION]...\n")) +
         orvane::message(
             "Evaluate arithmetic expressions, one a line, each closed by #: unsigned\n"
             "integers, + - * / and parentheses. On a terminal a key press clears the\n"
             "screen for the next line; from a pipe or a file every line is answered.\n") +
         "\n" +
         orvane::message(
             "  -q, --quiet     write one line for each expression and nothing else: its\n"
             "                  value, or the sentence of its error\n"
             "  -t, --trace     before each answer, show the evaluation step by step: the\n"
             "                  stacks, the rest of the line, the table's entry, the action\n"
             "  -s, --step      on a terminal, walk through the steps one at a time, forward\n"
             "                  and back, the stacks and the table's cell drawn; elsewhere\n"
             "                  as --trace\n"
             "      --quiz      as --step, but first say what each operator step will do:\n"
             "                  > stack, < reduce, = pair or end, ! the table or a rule\n"
             "                  itself gives an error\n"
             "      --quiz-values\n"
             "                  as --quiz, and at each operation the value it leaves, typed\n"
             "      --plain     with --step or --quiz, each step once in sentences and the\n"
             "                  quiz answered in typed lines, for a screen reader; the same\n"
             "                  where ACCESSIBLE is set (there the screen is not taken,\n"
             "                  coloured or cleared, as under TERM=dumb, where --quiz takes\n"
             "                  this form too)\n"
             "  -r, --reductions\n"
             "                  before each answer, the line rewritten after each\n"
             "                  operation: 3*(7-2), = 3*5, = 15\n"
             "      --trace-format=FORM\n"
             "                  in place of the answers (implies -q), each line's steps as\n"
             "                  data (orvane-trace/1): FORM json for JSON Lines, tsv for\n"
             "                  tab-separated rows\n"
             "      --blank=COLUMNS\n"
             "                  with --trace-format=tsv, those columns of each step empty,\n"
             "                  a template to fill in (operators,operands,action, say)\n"
             "      --record=FILE\n"
             "                  with --quiz, append each exercise and the run's totals to\n"
             "                  FILE as JSON Lines; --learner=NAME names the learner there\n"
             "      --grade     each learner's score in the record files that follow it,\n"
             "                  and the score of all\n"
             "      --check=FILE\n"
             "                  check a filled trace table against the program's steps:\n"
             "                  status 0 where every line agrees, 1 where one differs\n"
             "  -h, --help      display this help and exit\n"
             "  -V, --version   output version information and exit\n") +
         "\n" +
         orvane::message(
             "Exercises, in place of the input, for --step, --quiz or an answer sheet:\n"
             "      --exercises=N  N lines (1 to 1000), exactly one ending in an error\n"
             "      --seed=S       the same lines again for the same S (0 to 4294967295),\n"
             "                     on every platform: the seed is the answer key\n"
             "      --level=L      1 short lines, 2 precedence and parentheses, 3 nested\n"
             "A file or a pipe on standard input, with --step or --quiz on a terminal, is\n"
             "a list of exercises, a line each; blank lines and lines that begin with #\n"
             "are passed over, and the keys come from the terminal.\n") +
         "\n" +
         orvane::message(
             "Keys of --step and --quiz: Right, Down, Page Down, Space, Enter or n the next\n"
             "step; Left, Up, Page Up, Backspace or p the one before; Home and End the first\n"
             "and the last; a number and Enter that step (Backspace corrects it, Esc drops\n"
             "it); ? every key; q or Esc the end, with the answer, where q or Esc leave.\n") +
         "\n" +
         orvane::message(
             "Each row of a trace shows the state before its step. The entry is the\n"
             "precedence table's, read with the incoming character as the row and the top\n"
             "of the operator stack as the column: > stacks the incoming character, <\n"
             "reduces the top first (most course notes read their table the other way\n"
             "round). The trace of 3*(7-2)#:\n") +
         "\n" + example_trace("3*(7-2)#") + "\n" +
         orvane::message(
             "Exit status: 0 at the end of input, 1 when reading the input or writing the\n"
             "output failed, 2 when the command line is wrong.\n");
}

std::string version() {
  return "orvane " ORVANE_VERSION "\n" +
         std::string(orvane::message("Copyright (C) 2026 The Orvane developers.\n"
                                     "License GPLv3+: GNU GPL version 3 or later "
                                     "<https://gnu.org/licenses/gpl.html>.\n"
                                     "This is free software: you are free to change "
                                     "and redistribute it.\n"
                                     "There is NO WARRANTY, to the extent permitted by "
                                     "law.\n"));
}

// Writes `text` on standard output; status 0, or 1 when the output fails.
int print(const std::string& text) {
  if (orvane::write_message(stdout, text) && std::fflush(stdout) == 0) return EXIT_SUCCESS;
  const std::string reason = orvane::system_reason(errno);
  complain(orvane::message("cannot write the output"), reason);
  return EXIT_FAILURE;
}

// The most bytes of a table to check: a thousand lines of long steps.
constexpr std::size_t most_table_bytes = std::size_t{16} << 20;

// Reads the file at `path` whole, a table or a record; nothing, said on
// standard error, where it cannot be read or is longer than a table may be.
std::optional<orvane::FileRead> read_named(const std::string& path) {
  orvane::FileRead read = orvane::read_file(path, most_table_bytes);
  if (!read.failure && !read.too_long) return read;
  complain(orvane::fill(orvane::message("cannot read '%s'"), path),
           read.failure ? *read.failure
                        : orvane::fill(orvane::message("longer than %s bytes"),
                                       std::to_string(most_table_bytes)));
  return std::nullopt;
}

// Checks the filled trace table in the file at `path` and writes what it
// says: status 0 where every line agrees, 1 where one differs, 2 where the
// file cannot be read or holds no such table (said on standard error, with
// the place as "FILE:LINE:COLUMN").
int check(const std::string& path) {
  const std::optional<orvane::FileRead> read = read_named(path);
  if (!read) return exit_bad_usage;
  const orvane::TraceCheck checked = orvane::check_trace(read->bytes);
  if (checked.fault) {
    const orvane::TableFault& fault = *checked.fault;
    complain(path + ":" + std::to_string(fault.line) + ":" + std::to_string(fault.column),
             fault.what);
    return exit_bad_usage;
  }
  std::string report;
  for (const std::string& line : orvane::check_report(checked)) report += line + "\n";
  const int printed = print(report);
  if (printed != EXIT_SUCCESS) return printed;
  return orvane::all_agree(checked) ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Grades the records in the files at `paths` and writes each learner's
// score and the score in all: status 0, or 2 where a file cannot be read or
// a line of it does not read back (said as "FILE:LINE").
int grade(const std::vector<std::string>& paths) {
  orvane::Grading grading;
  for (const std::string& path : paths) {
    const std::optional<orvane::FileRead> read = read_named(path);
    if (!read) return exit_bad_usage;
    if (const std::optional<orvane::RecordFault> fault = grading.add(read->bytes)) {
      complain(path + ":" + std::to_string(fault->line), fault->what);
      return exit_bad_usage;
    }
  }
  std::string report;
  for (const std::string& line : grading.report()) report += line + "\n";
  return print(report);
}

int run(const orvane::Options& options) {
  switch (options.action) {
    case orvane::Options::Action::help: return print(usage());
    case orvane::Options::Action::version: return print(version());
    case orvane::Options::Action::check: return check(options.check_file);
    case orvane::Options::Action::grade: return grade(options.records);
    case orvane::Options::Action::refuse:
      complain(options.problem);
      (void)orvane::write_message(
          stderr,
          orvane::fill(orvane::message("Try '%s --help' for more information."), "orvane") + "\n");
      return exit_bad_usage;
    case orvane::Options::Action::converse: break;
  }

  // Without --seed the clock gives one.
  const std::uint32_t seed = options.seed.value_or(
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  // The record is opened before the first exercise, so that a path that
  // cannot take it is said at once.
  std::unique_ptr<orvane::RecordFile> record_file;
  if (!options.record_file.empty()) {
    std::string why;
    record_file = orvane::open_record(options.record_file, why);
    if (!record_file) {
      complain(orvane::fill(orvane::message("cannot open the record '%s'"), options.record_file),
               why);
      return exit_bad_usage;
    }
  }
  const orvane::QuizRecord record{
      record_file.get(),
      {ORVANE_VERSION, options.learner,
       options.exercises != 0 ? std::optional<std::uint32_t>(seed) : std::nullopt,
       options.exercises != 0 ? std::optional<int>(options.level) : std::nullopt}};
  const Given given = given_lines(options, seed);
  if (!given.refusal.empty()) {
    complain(given.refusal);
    return exit_bad_usage;
  }
  if (given.unreadable) {
    complain(orvane::message("cannot read the input"), *given.unreadable);
    return EXIT_FAILURE;
  }
  const Conversed conversed = converse(options, given.lines, record);
  if (conversed.no_terminal_for_quiz) {
    complain(orvane::message("--quiz asks on a terminal, and there is none"));
    return exit_bad_usage;
  }
  const std::optional<orvane::StreamFailure>& failure = conversed.failure;
  if (!failure) return EXIT_SUCCESS;
  const bool output = failure->stream == orvane::StreamFailure::Stream::output;
  complain(output ? orvane::message("cannot write the output")
                  : orvane::message("cannot read the input"),
           failure->reason);
  return EXIT_FAILURE;
}

}  // namespace

// The command line in UTF-8, as every text inside: a refusal names an
// argument, and a path is opened by it.
class Arguments {
 public:
  Arguments(int argc, char* argv[]) : texts_(orvane::utf8_arguments(argc, argv)) {
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  int count() const { return static_cast<int>(texts_.size()); }
  char** values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

int main(int argc, char* argv[]) {
  orvane::on_heap_failure_say("orvane: out of memory\n");  // before anything is allocated
  try {
    orvane::init_messages();
    orvane::on_heap_failure_say(diagnostic(orvane::message("out of memory")));
    orvane::hold_node_page();
    Arguments arguments(argc, argv);
    return run(orvane::parse_options(arguments.count(), arguments.values(),
                                     orvane::native_help_spelling()));
  } catch (const std::bad_alloc&) {  // the terminal is given back by now
    complain(orvane::message("out of memory"));
  } catch (const std::exception& error) {
    complain(error.what());
  }
  return EXIT_FAILURE;
}
