// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what the user asked for, or what is wrong with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "learn/trace_data.h"

namespace orvane {

struct Options {
  enum class Action { converse, help, version, check, grade, refuse };
  Action action = Action::converse;
  bool quiet = false;         // one line per expression and nothing else
  bool trace = false;         // the table of each line's evaluation steps before its answer
  bool step = false;          // each line's steps one at a time on a terminal (else the table)
  bool quiz = false;          // the steps one at a time, each operator step asked first
  bool reductions = false;    // the line rewritten after each operation, before its answer
  bool plain = false;         // the stepper and the quiz in sentences, for a screen reader
  bool quiz_values = false;   // the quiz, asking too for each operation's value
  std::string record_file;    // where the quiz's record is appended; empty: none
  std::string learner;        // the learner's name in the record
  std::size_t exercises = 0;  // that many seeded lines in place of the input; 0: none
  std::optional<std::uint32_t> seed;        // of the exercises; none given: the clock's
  int level = 1;                            // of the exercises
  TraceForm trace_form = TraceForm::table;  // json or tsv: the steps as data, and -q
  TsvBlanks blanks;                         // with tsv: the steps' columns left empty
  std::string check_file;                   // with check: the filled table to check
  std::vector<std::string> records;         // with grade: the records to grade
  std::string problem;  // with refuse: what is wrong, translated, without the program's name
};

// How a command line may ask for help besides -h and --help: on Windows also
// with "/?" or "-?", a whole argument where an option may stand, as every
// console program there takes them.
enum class HelpSpelling { gnu, windows };

// Returns the platform's spelling (help_spelling_posix.cpp, _windows.cpp).
HelpSpelling native_help_spelling();

// Parses `argv` with getopt_long (-h --help, -V --version, -q --quiet, -t --trace,
// -s --step, --quiz, --quiz-values (which implies --quiz), --plain, -r --reductions, --exercises=N,
// --seed=S, --level=L,
// --trace-format=json or tsv, which implies -q, --blank=COLUMNS with tsv,
// --check=FILE, --grade FILE..., --record=FILE and --learner=NAME with --quiz, "--" ending the
// options); prints nothing. --check decides
// as help does. N is from 1 to 1000, S from 0 to
// 4294967295, L from 1 to 3, each in decimal digits; --seed and --level go
// with --exercises. Left to right, the first option that
// decides, decides: help, version, or a refusal of an unknown option or an
// option given an argument. An operand after the options refuses too.
Options parse_options(int argc, char* argv[], HelpSpelling spelling = HelpSpelling::gnu);

}  // namespace orvane
