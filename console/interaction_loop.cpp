// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/interaction_loop.h"

#include <algorithm>

#include "console/pager.h"
#include "console/stepper.h"
#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "learn/plain_steps.h"
#include "learn/quiz.h"
#include "learn/quiz_record.h"
#include "learn/recording.h"
#include "learn/rewrite.h"
#include "learn/trace.h"
#include "learn/trace_data.h"
#include "learn/trace_layout.h"
#include "terminal/line_reader.h"
#include "text/format_result.h"
#include "text/messages.h"
#include "text/outcome_text.h"
#include "text/text_wrap.h"

namespace orvane {
namespace {

// Writes the text of the line's outcome on the terminal: a result's made in
// the output's own buffer where the platform takes texts as they are.
void write_outcome(Terminal& terminal, const Texts& texts) {
  if (g_outcome == OUTCOME_DONE &&
      terminal.write_made(
          texts.result_before.size() + texts.result_after.size() + result_room(g_result),
          [&texts](char* out) {
            return write_result_text(texts.result_before, g_result, texts.result_after, out);
          })) {
    return;
  }
  outcome_text(texts, g_outcome, g_result,
               [&terminal](std::string_view text) { terminal.write_text(text); });
}

// Writes `lines` (UTF-8), each with its line feed.
void write_lines(Terminal& terminal, const std::vector<std::string>& lines) {
  for (const std::string& shown : lines) {
    terminal.write_utf8(shown);
    terminal.write_text("\n");
  }
}

// How a line is broken into a window's rows: between words (wrap_words), or
// between a rewrite's items (rewrite_rows).
using RowsOf = std::vector<std::string> (*)(std::string_view, std::size_t, AmbiguousWidth);

// Writes `lines` (UTF-8) as write_lines does, each broken by `rows_of`
// (between words unless told) where standard output is a window narrower
// than it.
void write_wrapped(Terminal& terminal, const std::vector<std::string>& lines,
                   const TraceStyle& style, RowsOf rows_of = wrap_words) {
  const std::optional<WindowSize> window = terminal.window_size();
  if (!window) {
    write_lines(terminal, lines);
    return;
  }
  for (const std::string& line : lines) {
    if (display_width(line, style.ambiguous) <= window->columns) {
      terminal.write_utf8(line);
      terminal.write_text("\n");
    } else {
      write_lines(terminal, rows_of(line, window->columns, style.ambiguous));
    }
  }
}

// Returns whether what is shown of a line shows where its stacks' items came
// from: the rewrite does, and the stepper's line as it stands; the table not.
Places places_shown(const WorkShown& work) {
  return work.reductions || work.step || work.quiz ? Places::kept : Places::left_out;
}

// Answers the evaluated lines of one run: the calculator's texts in UTF-8
// and as the terminal takes them (converted once), what is shown of each
// line, and whether the next table has the legend.
class Answers {
 public:
  // `exercises`: the lines are a set of that many exercises; 0: none.
  Answers(Terminal& terminal, const Texts& texts, const WorkShown& work, std::size_t exercises = 0)
      : terminal_(terminal),
        texts_(texts),
        written_(texts_for_stream(texts, terminal.encoding().encode)),
        work_(work),
        plain_(work.nothing()),
        style_(plain_ ? TraceStyle{} : trace_style(terminal.encoding())),
        exercises_(exercises),
        recorder_(places_shown(work)) {}

  // The texts as the terminal takes them.
  const Texts& written() const { return written_; }
  // Takes the plain quiz's typed answers from `reader`.
  void take_answers_from(LineReader& reader) { answers_from_ = &reader; }

  // Records each quizzed line in `record`'s file, where it has one; the
  // run's totals at finish(), or at an ending signal before.
  void record_to(const QuizRecord& record) {
    if (record.file == nullptr || !work_.quiz) return;
    record_ = record;
    run_started_ = utc_now();
    record_.file->keep_last_words(
        run_record(record_.run, run_started_, run_started_, totals_, true));
  }

  // Appends the run's totals to the record, where there is one.
  void finish() {
    if (record_.file == nullptr) return;
    (void)record_.file->append(run_record(record_.run, run_started_, utc_now(), totals_, false));
    record_.file->keep_last_words("");
    record_.file = nullptr;
  }

  // Evaluates `line`, writes the text for its outcome, and resets the engine;
  // with anything to show of it, that first: below the banner, the prompt and
  // the line where `paged`, saying so first where `full_width` forms were
  // read as ASCII. Returns true when keys were read on the way.
  bool answer(const LineBuffer& line, bool paged, bool full_width) {
    g_input = line.data();
    bool keys_read = false;
    if (plain_) {
      evaluate_line();
      write_outcome(terminal_, written_);
    } else {
      keys_read = answer_shown(line, paged, full_width);
    }
    reset_state();
    return keys_read;
  }

 private:
  // Writes what is shown of the line just read, then its answer, all drawn
  // from the one record of its evaluation. The stepper or the quiz where the
  // terminal draws views (then the answer on the screen as without them); the
  // table of the steps, a windowful at a time where `paged`, fitted to the
  // window wherever standard output is a terminal; the line rewritten.
  bool answer_shown(const LineBuffer& line, bool paged, bool full_width) {
    const std::string note =
        full_width ? message("Full-width characters were read as the ASCII ones they stand for.")
                   : std::string();
    const bool sentences = work_.plain_form && (work_.step || work_.quiz);
    const bool view = !sentences && (work_.step || work_.quiz) && terminal_.draws_views();
    const bool tabled = work_.trace && !view;
    recorder_.evaluate(recording_);
    const Recording& recording = recording_;
    bool note_said = tabled;  // the table says it first
    std::string answer;       // UTF-8, to measure and to show in a view
    outcome_text(texts_, g_outcome, g_result, [&answer](std::string_view text) { answer += text; });
    std::string written_answer;
    outcome_text(written_, g_outcome, g_result,
                 [&written_answer](std::string_view text) { written_answer += text; });
    if (view && recording.refused_at) {
      TraceTable refusal = trace_table(recording);
      refusal.note = note;
      note_said = true;
      write_lines(terminal_, laid_out(refusal));
    }
    bool keys_read = false;
    const std::string exercise = next_exercise();
    // The stepper's and the quiz's views say in their heading that
    // full-width forms were read; the sentences say it before the first step.
    const std::string heading = with_read_note(exercise, full_width);
    const bool recorded = record_.file != nullptr && (view || sentences);
    AnsweredExercise answered{recorded_ + 1, "", "", &recording, {}, std::nullopt, true};
    if (work_.quiz_values) answered.values.emplace();
    if (recorded) {
      answered.started = utc_now();  // the clock is read only for a record
      // Until it ends, a signal leaves the exercise as interrupted.
      RunTotals with_it = totals_;
      std::string words = exercise_record(record_.run, answered, with_it);
      record_.file->keep_last_words(
          words + run_record(record_.run, run_started_, answered.started, with_it, true));
    }
    QuizAnswers given;
    bool interrupted = false;
    if (sentences && !note.empty() && !note_said) {
      write_wrapped(terminal_, {note}, style_);
      note_said = true;
    }
    if (sentences) keys_read = walk_in_sentences(recording, exercise, given, interrupted);
    if (view && !recording.refused_at) {
      keys_read = true;
      const QuizScore score = step_through(terminal_, recording, style_, work_.quiz, answer,
                                           heading, work_.quiz_values, &given);
      terminal_.clear_screen();
      if (paged) terminal_.write_text(written_.banner_and_prompt + line.data() + "\n");
      if (work_.quiz) write_wrapped(terminal_, score_lines(score), style_);
    }
    if (recorded) {
      ++recorded_;
      answered.ended = utc_now();
      answered.answers = std::move(given.answers);
      if (answered.values) answered.values = std::move(given.values);
      answered.interrupted = interrupted;
      (void)record_.file->append(exercise_record(record_.run, answered, totals_));
      record_.file->keep_last_words(
          run_record(record_.run, run_started_, answered.ended, totals_, true));
    }
    if (tabled) {
      TraceTable& table = table_of(recording);
      table.note = note;
      if (paged) {
        // The typed line comes in the terminal's encoding: it is measured in UTF-8.
        const std::string above =
            texts_.banner_and_prompt + terminal_.encoding().decode(line.data()) + "\n";
        keys_read = page_trace(terminal_, table, style_, above, answer + texts_.pause);
      } else if (terminal_.window_size()) {
        write_lines(terminal_, laid_out(table));
      } else {
        table_text_.clear();
        append_laid_out(table_text_, table, style_);
        terminal_.write_utf8(table_text_);
      }
    }
    if (work_.reductions) {
      if (!note_said && !note.empty()) write_wrapped(terminal_, {note}, style_);
      // Between items, so that the terminal never breaks a value.
      write_wrapped(terminal_, rewritten_lines(recording), style_, rewrite_rows);
    }
    terminal_.write_text(written_answer);
    return keys_read;
  }

  // Writes the steps of `recording` in sentences, each once, broken between
  // words in a narrow window (a screen reader reads a row as words); in the quiz each
  // asked step's question first, its typed answer and the verdict on it, and
  // after the last step the score. Without an answer (the end of input) the
  // rest is not asked. Returns true when lines were read.
  bool walk_in_sentences(const Recording& recording, const std::string& exercise,
                         QuizAnswers& answered, bool& interrupted) {
    if (!exercise.empty()) {
      write_wrapped(terminal_,
                    {fill(message("Exercise %1$s of %2$s."),
                          {std::to_string(exercise_), std::to_string(exercises_)})},
                    style_);
    }
    if (recording.refused_at) {
      write_wrapped(
          terminal_,
          {refusal_sentence(recording.line, *recording.refused_at, recording.refused_why)}, style_);
      return false;
    }
    std::vector<std::optional<char>>& given = answered.answers;
    std::vector<std::optional<double>>& values = answered.values;
    given.assign(recording.steps.size(), std::nullopt);
    values.assign(recording.steps.size(), std::nullopt);
    bool asking = work_.quiz && answers_from_ != nullptr;
    bool read = false;
    for (std::size_t i = 0; i < recording.steps.size(); ++i) {
      const Step& step = recording.steps[i].step;
      if (asking && asked_in_quiz(step)) {
        write_wrapped(terminal_, {plain_question(recording, i)}, style_);
        given[i] = typed_answer();
        read = true;
        asking = given[i].has_value();
        interrupted = !asking;
        if (given[i]) write_wrapped(terminal_, {verdict_on(step, *given[i])}, style_);
      }
      if (asking && work_.quiz_values && value_asked(step)) {
        write_wrapped(terminal_, {value_question()}, style_);
        values[i] = typed_number();
        asking = values[i].has_value();
        interrupted = !asking;
        if (values[i]) write_wrapped(terminal_, {value_verdict(step, *values[i])}, style_);
      }
      write_wrapped(terminal_, {plain_step(recording, i)}, style_);
    }
    if (work_.quiz) {
      write_wrapped(
          terminal_,
          score_lines(quiz_score(recording, given, work_.quiz_values ? &values : nullptr)), style_);
    }
    return read;
  }

  // Reads typed lines until one is a number; nullopt at the end of input.
  std::optional<double> typed_number() {
    LineBuffer typed{};
    while (answers_from_->read_line(typed)) {
      if (const std::optional<double> value = typed_value(typed.data())) return value;
      write_wrapped(terminal_, {message("Type the value as a number:")}, style_);
    }
    return std::nullopt;
  }

  // Reads typed lines until one is an answer the quiz takes; nullopt at the
  // end of input.
  std::optional<char> typed_answer() {
    LineBuffer typed{};
    while (answers_from_->read_line(typed)) {
      if (const std::optional<char> answer = plain_answer(typed.data())) return answer;
      write_wrapped(terminal_, {plain_answers_taken()}, style_);
    }
    return std::nullopt;
  }

  // The heading's words after the step: the exercise's place in its set, and
  // that full-width forms were read where they were.
  static std::string with_read_note(const std::string& exercise, bool full_width) {
    if (!full_width) return exercise;
    const std::string read = message("full-width characters read as ASCII");
    return exercise.empty() ? read : fill(message("%1$s; %2$s"), {exercise, read});
  }

  // Returns "exercise 2 of 5" for the line about to be shown, where the lines
  // are a set; empty otherwise.
  std::string next_exercise() {
    if (exercises_ == 0) return {};
    ++exercise_;
    return fill(message("exercise %1$s of %2$s"),
                {std::to_string(exercise_), std::to_string(exercises_)});
  }

  // The score of the line just quizzed; after the last of a set, the set's.
  std::vector<std::string> score_lines(const QuizScore& score) {
    std::vector<std::string> lines{score_line(score)};
    set_asked_ += score.asked;
    set_right_ += score.right;
    if (exercises_ > 0 && exercise_ == exercises_) {
      lines.push_back(fill(
          exercises_ == 1 ? message("steps right: %1$s of %2$s in 1 exercise")
                          : message("steps right: %1$s of %2$s in %3$s exercises"),
          {std::to_string(set_right_), std::to_string(set_asked_), std::to_string(exercises_)}));
    }
    return lines;
  }

  // The table of the steps, with the legend before the run's first, or
  // before each where the screen is cleared between lines; a refusal has
  // none, and leaves it for the next.
  TraceTable& table_of(const Recording& recording) {
    trace_table(recording, table_);
    if (!table_.refused() && legend_due_) {
      table_.legend = trace_legend();
      legend_due_ = work_.legend_each_table;
    }
    return table_;
  }

  // Returns the lines of `table` laid out for the window, or for a page off a
  // terminal.
  std::vector<std::string> laid_out(const TraceTable& table) const {
    const std::optional<WindowSize> window = terminal_.window_size();
    return lay_out(table, window ? std::optional(window->columns) : std::nullopt, style_).lines;
  }

  Terminal& terminal_;
  const Texts texts_;
  const Texts written_;
  const WorkShown work_;
  const bool plain_;  // nothing to show: the fast path
  const TraceStyle style_;
  bool legend_due_ = true;
  const std::size_t exercises_;
  std::size_t exercise_ = 0;  // the exercises shown so far
  std::size_t set_asked_ = 0;
  std::size_t set_right_ = 0;
  LineReader* answers_from_ = nullptr;  // the plain quiz's typed answers
  QuizRecord record_;                   // where the quiz is recorded, if anywhere
  std::string run_started_;
  std::size_t recorded_ = 0;  // the exercises recorded so far
  RunTotals totals_;
  Recorder recorder_;  // kept, with the recording, the table and its text, for their room
  Recording recording_;
  TraceTable table_;
  std::string table_text_;
};

// Returns how many lines `given` holds; 0 where there is none.
std::size_t lines_in(const std::optional<std::string>& given) {
  return given ? static_cast<std::size_t>(std::count(given->begin(), given->end(), '\n')) : 0;
}

}  // namespace

bool interaction_loop(Terminal& terminal, const Texts& texts, const WorkShown& work,
                      const std::optional<std::string>& given, const QuizRecord& record) {
  std::optional<LineReader> reader;
  given ? reader.emplace(terminal, *given) : reader.emplace(terminal);
  LineBuffer line{};
  Answers answers(terminal, texts, work, lines_in(given));
  // The plain quiz's answers are typed: on the terminal, where the lines are
  // given; else the input's next lines.
  std::optional<LineReader> typed;
  answers.take_answers_from(given && work.plain_form ? typed.emplace(terminal) : *reader);
  answers.record_to(record);
  const Texts& written = answers.written();
  for (;;) {
    if (terminal.failure()) {  // the first failed read or write ends it
      answers.finish();
      return false;
    }
    terminal.write_text(written.banner_and_prompt);
    if (!reader->read_line(line)) {
      answers.finish();
      return !terminal.failure();
    }
    if (given) terminal.write_text(std::string(line.data()) + "\n");  // as if typed
    if (line[0] == '#') {                                             // the clear command
      if (!work.plain_form) terminal.clear_screen();
      clear_operands();
      clear_operators();
      continue;
    }
    const bool keys_read = answers.answer(line, terminal.interactive(), reader->read_full_width());
    if (terminal.interactive() && !work.plain_form) reader->discard_read_ahead();
    terminal.wait_for_key(written.pause, keys_read);
    // The plain form clears nothing: the pause's line ends before the next
    // banner (off a terminal no pause is shown, and nothing is added).
    if (!work.plain_form) {
      terminal.clear_screen();
    } else if (terminal.interactive()) {
      terminal.write_text("\n");
    }
  }
}

bool quiet_loop(Terminal& terminal, const Texts& texts, const WorkShown& work,
                const std::optional<std::string>& given, const QuizRecord& record) {
  std::optional<LineReader> reader;
  given ? reader.emplace(terminal, *given) : reader.emplace(terminal);
  LineBuffer line{};
  Answers answers(terminal, texts, work);
  std::optional<LineReader> typed;
  answers.take_answers_from(given && work.plain_form ? typed.emplace(terminal) : *reader);
  answers.record_to(record);
  for (;;) {
    if (terminal.failure()) {
      answers.finish();
      return false;
    }
    if (!reader->read_line(line)) {
      answers.finish();
      return !terminal.failure();
    }
    if (line[0] == '#') continue;  // nothing is stacked for the clear command
    (void)answers.answer(line, false, reader->read_full_width());
  }
}

bool data_loop(Terminal& terminal, const Texts& texts, TraceForm form, TsvBlanks blanks,
               const std::optional<std::string>& given) {
  std::optional<LineReader> reader;
  given ? reader.emplace(terminal, *given) : reader.emplace(terminal);
  LineBuffer line{};
  if (form == TraceForm::tsv) terminal.write_data(trace_tsv_header());
  std::string answer;
  std::string data;                     // a line's object or rows
  Recorder recorder(Places::left_out);  // kept, with the recording and the data, for their room
  Recording recording;
  for (std::size_t number = 1;; ++number) {
    if (terminal.failure()) return false;
    if (!reader->read_line(line)) return !terminal.failure();
    if (line[0] == '#') continue;  // nothing is stacked for the clear command
    g_input = line.data();
    recorder.evaluate(recording);
    if (form == TraceForm::json) {
      answer.clear();
      outcome_text(texts, g_outcome, g_result,
                   [&answer](std::string_view text) { answer += text; });
      while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    }
    data.clear();
    form == TraceForm::json ? append_trace_json(data, recording, number, answer)
                            : append_trace_tsv(data, recording, number, blanks);
    terminal.write_data(data);
    reset_state();
  }
}

}  // namespace orvane
