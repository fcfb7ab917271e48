// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/interaction_loop.h"

#include "console/format_result.h"
#include "console/line_reader.h"
#include "console/pager.h"
#include "console/trace_layout.h"
#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"

namespace orvane {
namespace {

// Hands the text for the outcome of the line just evaluated, g_result's value
// in it, to `write`, piece by piece.
template <typename Write>
void outcome_text(const Texts& texts, Write&& write) {
  switch (g_outcome) {
    case OUTCOME_PENDING: write(texts.missing_terminator); break;
    case OUTCOME_DONE: {
      ResultBuffer number;
      write(texts.result_before);
      write(format_result(g_result, number));
      write(texts.result_after);
      break;
    }
    case OUTCOME_DIVIDE_BY_ZERO: write(texts.divide_by_zero); break;
    case OUTCOME_UNBALANCED: write(texts.unbalanced); break;
    case OUTCOME_INVALID: write(texts.invalid); break;
    default: break;  // no other code is ever set
  }
}

// Writes the table of the line just traced, then its answer: a windowful at a
// time below the banner, the prompt and the line where `paged`, fitted to the
// window wherever standard output is a terminal, as it is elsewhere.
void answer_traced(Terminal& terminal, const Texts& texts, const LineBuffer& line, Trace& trace,
                   const TraceStyle& style, bool paged) {
  const TraceTable table = trace.evaluate();
  std::string answer;
  outcome_text(texts, [&answer](std::string_view text) { answer += text; });
  if (paged) {
    page_trace(terminal, table, style, texts.banner_and_prompt + line.data() + "\n",
               answer + texts.pause);
  } else {
    const std::optional<WindowSize> window = terminal.window_size();
    const TraceText text =
        lay_out(table, window ? std::optional(window->columns) : std::nullopt, style);
    for (const std::string& shown : text.lines) {
      terminal.write_utf8(shown);
      terminal.write_text("\n");
    }
  }
  terminal.write_text(answer);
}

// Evaluates `line`, writes the text for its outcome, and resets the engine.
// With `trace`, the table of its steps comes first.
void answer(Terminal& terminal, const Texts& texts, const LineBuffer& line, Trace* trace,
            const TraceStyle& style, bool paged) {
  g_input = line.data();
  if (trace == nullptr) {
    evaluate_line();
    outcome_text(texts, [&terminal](std::string_view text) { terminal.write_text(text); });
  } else {
    answer_traced(terminal, texts, line, *trace, style, paged);
  }
  reset_state();
}

}  // namespace

bool interaction_loop(Terminal& terminal, const Texts& texts, Trace* trace) {
  LineReader reader(terminal);
  LineBuffer line{};
  const TraceStyle style = trace != nullptr ? trace_style(terminal.encoding()) : TraceStyle{};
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
    answer(terminal, texts, line, trace, style, terminal.interactive());
    if (terminal.interactive()) reader.discard_read_ahead();
    terminal.wait_for_key(texts.pause);
    terminal.clear_screen();
  }
}

bool quiet_loop(Terminal& terminal, const Texts& texts, Trace* trace) {
  LineReader reader(terminal);
  LineBuffer line{};
  const TraceStyle style = trace != nullptr ? trace_style(terminal.encoding()) : TraceStyle{};
  for (;;) {
    if (terminal.failure()) return false;
    if (!reader.read_line(line)) return !terminal.failure();
    if (line[0] == '#') continue;  // nothing is stacked for the clear command
    answer(terminal, texts, line, trace, style, false);
  }
}

}  // namespace orvane
