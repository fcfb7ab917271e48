// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/interaction_loop.h"

#include "console/format_result.h"
#include "console/line_reader.h"
#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"

namespace orvane {
namespace {

void write_outcome(Terminal& terminal, const Texts& texts) {
  switch (g_outcome) {
    case OUTCOME_PENDING: terminal.write_text(texts.missing_terminator); break;
    case OUTCOME_DONE: {
      ResultBuffer number;
      terminal.write_text(texts.result_before);
      terminal.write_text(format_result(g_result, number));
      terminal.write_text(texts.result_after);
      break;
    }
    case OUTCOME_DIVIDE_BY_ZERO: terminal.write_text(texts.divide_by_zero); break;
    case OUTCOME_UNBALANCED: terminal.write_text(texts.unbalanced); break;
    case OUTCOME_INVALID: terminal.write_text(texts.invalid); break;
    default: break;  // no other code is ever set
  }
}

// Evaluates `line`, writes the text for its outcome, and resets the engine.
// With `trace`, the table of its steps comes first; where `paged`, a windowful
// at a time below the banner, the prompt and the line.
void answer(Terminal& terminal, const Texts& texts, const LineBuffer& line, Trace* trace,
            bool paged) {
  g_input = line.data();
  if (trace == nullptr) {
    evaluate_line();
  } else {
    trace_line(terminal, *trace, paged,
               paged ? texts.banner_and_prompt + line.data() + "\n" : std::string());
  }
  write_outcome(terminal, texts);
  reset_state();
}

}  // namespace

bool interaction_loop(Terminal& terminal, const Texts& texts, Trace* trace) {
  LineReader reader(terminal);
  LineBuffer line{};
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
    answer(terminal, texts, line, trace, true);
    if (terminal.interactive()) reader.discard_read_ahead();
    terminal.wait_for_key(texts.pause);
    terminal.clear_screen();
  }
}

bool quiet_loop(Terminal& terminal, const Texts& texts, Trace* trace) {
  LineReader reader(terminal);
  LineBuffer line{};
  for (;;) {
    if (terminal.failure()) return false;
    if (!reader.read_line(line)) return !terminal.failure();
    if (line[0] == '#') continue;  // nothing is stacked for the clear command
    answer(terminal, texts, line, trace, false);
  }
}

}  // namespace orvane
