// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/interaction_loop.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "console/pager.h"
#include "console/stepper.h"
#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "learn/recording.h"
#include "learn/rewrite.h"
#include "learn/trace.h"
#include "learn/trace_layout.h"
#include "terminal/line_reader.h"
#include "text/format_result.h"
#include "text/messages.h"
#include "text/text_wrap.h"

namespace orvane {
namespace {

// Room for the texts around a result, which the calculator's take 21 bytes
// of in UTF-8 and 15 in GBK: the result is written with them in one piece.
constexpr std::size_t result_texts_room = 96;

// Hands the text for the outcome of the line just evaluated, g_result's value
// in it, to `write`: in one piece, but for texts around a result too long to
// join on the stack.
template <typename Write>
void outcome_text(const Texts& texts, Write&& write) {
  switch (g_outcome) {
    case OUTCOME_PENDING: write(texts.missing_terminator); break;
    case OUTCOME_DONE: {
      ResultBuffer number;
      const std::string_view value = format_result(g_result, number);
      if (texts.result_before.size() + texts.result_after.size() > result_texts_room) {
        write(texts.result_before);
        write(value);
        write(texts.result_after);
        break;
      }
      std::array<char, result_texts_room + std::tuple_size_v<ResultBuffer>> joined;
      char* end = std::copy(texts.result_before.begin(), texts.result_before.end(), joined.data());
      end = std::copy(value.begin(), value.end(), end);
      end = std::copy(texts.result_after.begin(), texts.result_after.end(), end);
      write(std::string_view(joined.data(), static_cast<std::size_t>(end - joined.data())));
      break;
    }
    case OUTCOME_DIVIDE_BY_ZERO: write(texts.divide_by_zero); break;
    case OUTCOME_UNBALANCED: write(texts.unbalanced); break;
    case OUTCOME_INVALID: write(texts.invalid); break;
    default: break;  // no other code is ever set
  }
}

// Writes `lines` (UTF-8), each with its line feed.
void write_lines(Terminal& terminal, const std::vector<std::string>& lines) {
  for (const std::string& shown : lines) {
    terminal.write_utf8(shown);
    terminal.write_text("\n");
  }
}

// Writes `lines` (UTF-8) as write_lines does, each broken between words
// where standard output is a window narrower than it.
void write_wrapped(Terminal& terminal, const std::vector<std::string>& lines,
                   const TraceStyle& style) {
  const std::optional<WindowSize> window = terminal.window_size();
  if (!window) {
    write_lines(terminal, lines);
    return;
  }
  for (const std::string& line : lines) {
    write_lines(terminal, display_width(line, style.ambiguous) <= window->columns
                              ? std::vector<std::string>{line}
                              : wrap_words(line, window->columns, style.ambiguous));
  }
}

// Writes what is shown of the line just read, then its answer, all drawn
// from the one record of its evaluation. The stepper or the quiz where the
// terminal draws views (then the answer on the screen as without them); the
// table of the steps, a windowful at a time below the banner, the prompt and
// the line where `paged`, fitted to the window wherever standard output is a
// terminal, the legend where `legend_due`; the line rewritten. Where
// `full_width` forms were read as ASCII, the table or the rewrite says so
// first. Returns true when keys were read on the way.
bool answer_shown(Terminal& terminal, const Texts& texts, const LineBuffer& line,
                  const Showing& showing, const TraceStyle& style, bool paged, bool full_width,
                  bool& legend_due) {
  const std::string note =
      full_width ? message("Full-width characters were read as the ASCII ones they stand for.")
                 : std::string();
  const bool view = (showing.step || showing.quiz) && terminal.draws_views();
  const bool tabled = showing.trace && !view;
  const Recording recording = Recorder().evaluate();
  TraceTable table;
  if (tabled) {
    table = trace_table(recording);
    if (!table.refused() && legend_due) {
      table.legend = trace_legend();
      legend_due = showing.legend_each_table;
    }
  }
  table.note = note;
  bool note_said = tabled;  // the table says it first
  std::string answer;
  outcome_text(texts, [&answer](std::string_view text) { answer += text; });
  const std::string above = paged ? texts.banner_and_prompt + line.data() + "\n" : std::string();
  if (view && recording.refused_at) {
    TraceTable refusal = trace_table(recording);
    refusal.note = note;
    note_said = true;
    const std::optional<WindowSize> window = terminal.window_size();
    write_lines(
        terminal,
        lay_out(refusal, window ? std::optional(window->columns) : std::nullopt, style).lines);
  }
  bool keys_read = false;
  if (view && !recording.refused_at) {
    keys_read = true;
    const QuizScore score =
        step_through(terminal, recording, style, showing.quiz, terminal.encoding().decode(answer));
    terminal.clear_screen();
    terminal.write_text(above);
    if (showing.quiz) write_lines(terminal, {score_line(score)});
  }
  if (tabled && paged) {
    keys_read = page_trace(terminal, table, style, above, answer + texts.pause);
  } else if (tabled) {
    const std::optional<WindowSize> window = terminal.window_size();
    write_lines(
        terminal,
        lay_out(table, window ? std::optional(window->columns) : std::nullopt, style).lines);
  }
  if (showing.reductions) {
    if (!note_said && !note.empty()) write_wrapped(terminal, {note}, style);
    write_wrapped(terminal, rewritten_lines(recording), style);
  }
  terminal.write_text(answer);
  return keys_read;
}

// Evaluates `line`, writes the text for its outcome, and resets the engine;
// with anything to show of it (where not `plain`, the loop's showing.nothing()
// taken once), that first. Returns true when keys were read on the way.
bool answer(Terminal& terminal, const Texts& texts, const LineBuffer& line, const Showing& showing,
            bool plain, const TraceStyle& style, bool paged, bool full_width, bool& legend_due) {
  g_input = line.data();
  bool keys_read = false;
  if (plain) {
    evaluate_line();
    outcome_text(texts, [&terminal](std::string_view text) { terminal.write_text(text); });
  } else {
    keys_read = answer_shown(terminal, texts, line, showing, style, paged, full_width, legend_due);
  }
  reset_state();
  return keys_read;
}

}  // namespace

bool interaction_loop(Terminal& terminal, const Texts& texts, const Showing& showing) {
  LineReader reader(terminal);
  LineBuffer line{};
  const bool plain = showing.nothing();
  const TraceStyle style = plain ? TraceStyle{} : trace_style(terminal.encoding());
  bool legend_due = true;
  for (;;) {
    if (terminal.failure()) return false;  // the first failed read or write ends it
    terminal.write_text(texts.banner_and_prompt);
    if (!reader.read_line(line)) return !terminal.failure();
    if (line[0] == '#') {  // the clear command
      terminal.clear_screen();
      clear_operands();
      clear_operators();
      continue;
    }
    const bool keys_read = answer(terminal, texts, line, showing, plain, style,
                                  terminal.interactive(), reader.read_full_width(), legend_due);
    if (terminal.interactive()) reader.discard_read_ahead();
    terminal.wait_for_key(texts.pause, keys_read);
    terminal.clear_screen();
  }
}

bool quiet_loop(Terminal& terminal, const Texts& texts, const Showing& showing) {
  LineReader reader(terminal);
  LineBuffer line{};
  const bool plain = showing.nothing();
  const TraceStyle style = plain ? TraceStyle{} : trace_style(terminal.encoding());
  bool legend_due = true;
  for (;;) {
    if (terminal.failure()) return false;
    if (!reader.read_line(line)) return !terminal.failure();
    if (line[0] == '#') continue;  // nothing is stacked for the clear command
    (void)answer(terminal, texts, line, showing, plain, style, false, reader.read_full_width(),
                 legend_due);
  }
}

}  // namespace orvane
