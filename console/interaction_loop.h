// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's conversation: banner and prompt, a line, its text, a key.
#pragma once

#include <optional>
#include <string>

#include "console/record_file.h"
#include "learn/quiz_record.h"
#include "learn/trace_data.h"
#include "terminal/terminal.h"
#include "text/texts.h"

namespace orvane {

// What the loops show of each evaluated line besides its answer, chosen once
// from the options. Each is a view of the one record of the line's
// evaluation: the line is evaluated once whatever is shown.
struct WorkShown {
  bool trace = false;        // the table of its steps: -t, and --step where no view can be drawn
  bool step = false;         // its steps one at a time, where the terminal draws views
  bool quiz = false;         // that, each operator step asked first
  bool quiz_values = false;  // the quiz asks too for the value each operation leaves
  bool reductions = false;   // the line rewritten after each operation
  // The stepper and the quiz in sentences, each step once, appended, the
  // quiz answered in typed lines; and the screen never cleared.
  bool plain_form = false;
  // Every table has the legend (on a terminal, where the screen is cleared
  // between lines), else the run's first only.
  bool legend_each_table = false;

  bool nothing() const { return !trace && !step && !quiz && !reductions; }
};

// Where the quiz is recorded (--record): the file, and what each object of
// the run carries. Each quizzed line is an exercise, appended once it ends,
// and the run's totals come last; a signal leaves the exercise under way as
// interrupted, and the totals.
struct QuizRecord {
  RecordFile* file = nullptr;
  RecordedRun run;
};

// Runs the loop until the input ends or a stream fails: shows the banner and
// the prompt, reads a line, clears the screen for a line that begins with "#",
// and otherwise has it evaluated, writes the text for its outcome, resets the
// engine, discards what was typed ahead, waits for a key and clears the screen.
// What `work` shows of each evaluated line comes before its text. The
// `texts` are UTF-8, converted once for the terminal. With `given`, its lines
// are read in place of the input, each written after the prompt as if typed.
// Returns false when it stopped on the terminal's failure().
bool interaction_loop(Terminal& terminal, const Texts& texts, const WorkShown& work = {},
                      const std::optional<std::string>& given = std::nullopt,
                      const QuizRecord& record = {});

// Runs the quiet form until the input ends or a stream fails: reads a line,
// passes over a line that begins with "#", and otherwise has it evaluated and
// writes the text for its outcome (quiet_texts: one line) and resets the engine.
// No banner, prompt, pause or clear. What `work` shows of each evaluated line
// comes before its line. With `given`, its lines are read in place of the
// input. Returns false when a stream failed.
bool quiet_loop(Terminal& terminal, const Texts& texts, const WorkShown& work = {},
                const std::optional<std::string>& given = std::nullopt,
                const QuizRecord& record = {});

// Runs the steps as data until the input ends or a stream fails: reads a
// line, passes over a line that begins with "#", and otherwise writes its
// evaluation in `form` (json or tsv; for tsv the header first, once), the
// answer's text in it from `texts` (quiet_texts, UTF-8), and resets the
// engine. Lines are numbered as read, from 1; the tsv form leaves the steps'
// cells of `blanks` empty. With `given`, its lines are read in place of the
// input. Returns false when a stream failed.
bool data_loop(Terminal& terminal, const Texts& texts, TraceForm form, TsvBlanks blanks = {},
               const std::optional<std::string>& given = std::nullopt);

}  // namespace orvane
