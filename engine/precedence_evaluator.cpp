// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/precedence_evaluator.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/double_text.h"
#include "engine/eval_state.h"
#include "engine/syntax_check.h"

namespace orvane {
namespace {

using Action = Step::Action;

// What one pass of an incoming operator character over the top of the
// operator stack does, by the evaluator's rules in their order:
//   1. relation 'E'                          unbalanced: a ) that no ( opened
//   2. "#" over "("                          unbalanced: an open ( at the end
//   3. "#" over the marker "#"               the line is finished
//   4. relation '>'                          stack the incoming character
//   5. "(" (whatever the relation)           stack it: always
//   6. ")" over "("                          drop the matched pair
//   7. otherwise                             reduce, and pass again
enum class Pass : std::uint8_t {
  unmatched_close,
  open_at_end,
  finish,
  stack,
  stack_open,
  remove_pair,
  reduce
};

constexpr std::size_t terminator = 6;  // the table index of "#"
constexpr std::size_t opening = 4;     // of "("
constexpr std::size_t closing = 5;     // of ")"

constexpr Pass pass_for(std::size_t incoming, std::size_t top) {
  const char relation = precedence_table[incoming][top];
  if (relation == 'E') return Pass::unmatched_close;
  if (incoming == terminator && top == opening) return Pass::open_at_end;
  if (incoming == terminator && top == terminator) return Pass::finish;
  if (relation == '>') return Pass::stack;
  if (incoming == opening) return Pass::stack_open;
  if (incoming == closing && top == opening) return Pass::remove_pair;
  return Pass::reduce;
}

// The pass of every incoming character over every top, in table order.
constexpr std::array<std::array<Pass, operator_count>, operator_count> passes = [] {
  std::array<std::array<Pass, operator_count>, operator_count> table{};
  for (std::size_t incoming = 0; incoming < operator_count; ++incoming) {
    for (std::size_t top = 0; top < operator_count; ++top) {
      table[incoming][top] = pass_for(incoming, top);
    }
  }
  return table;
}();

// Every pass agrees with the table's entry where no rule overrides it: a
// stack is a '>', a reduction a '<', a pair or the end an '='.
static_assert(
    [] {
      for (std::size_t i = 0; i < operator_count; ++i) {
        for (std::size_t t = 0; t < operator_count; ++t) {
          const char r = precedence_table[i][t];
          const Pass pass = passes[i][t];
          if ((pass == Pass::stack) != (r == '>')) return false;
          if (pass == Pass::reduce && r != '<') return false;
          if ((pass == Pass::remove_pair || pass == Pass::finish) && r != '=') return false;
          if ((pass == Pass::unmatched_close) != (r == 'E')) return false;
        }
      }
      return passes[opening][2] == Pass::stack_open &&
             passes[terminator][opening] == Pass::open_at_end;
    }(),
    "the passes must follow precedence_table where no rule overrides it");

// The evaluator is written once, over who watches it: `Unwatched`, whose
// calls are empty and inline away (evaluate_line(), the default path), or
// `Watched`, which tells a StepObserver (evaluate_line(StepObserver&)). Each
// step is told in one call, with its record, once it is taken; the state's
// scan position shows where it read while the observer looks.
struct Unwatched {
  void refused(const char*) {}
  void scan_begins() {}
  void taken(const Step&, const char*) {}
};

class Watched {
 public:
  explicit Watched(StepObserver& observer) : observer_(observer) {}

  void refused(const char* at) { observer_.refused(at, neighbourhood_between(at[-1], *at)); }
  void scan_begins() { observer_.scan_begins(); }
  void taken(const Step& step, const char* at) {
    g_cursor = at;
    observer_.step(step);
  }

 private:
  StepObserver& observer_;
};

// The scan's own copies of the cursor and the outcome, kept out of memory,
// which every heap call would otherwise make it load again.
struct Scan {
  const char* cursor;
  Outcome outcome;
};

// The terminator has reached the marker: the line is done when exactly one
// value is left, and not a valid expression otherwise (3.14#, 1 2#, abc#).
Step finish_line(Step step, Scan& scan) {
  const bool one_value = operands_at_least(1) && !operands_at_least(2);
  scan.outcome = one_value ? OUTCOME_DONE : OUTCOME_INVALID;
  if (one_value) {
    step.action = Action::result;
    step.value = g_operand_top->value;
  } else {
    step.action = Action::values_at_end;
    step.count = operands_view().size();
  }
  return step;
}

// Pops the right and then the left operand and returns what their combination
// by the operator of table index `op` (+ - * /) gave. Sets OUTCOME_INVALID
// when fewer than two operands are stacked and OUTCOME_DIVIDE_BY_ZERO for a
// zero divisor (-0.0 counts as zero); the value then means nothing. The four
// results are all made and one is taken, with no branch to guess.
[[gnu::always_inline]] inline Operation apply_operator(std::size_t op, Scan& scan) {
  const char name = operator_chars[op];
  if (!operands_at_least(2)) {
    scan.outcome = OUTCOME_INVALID;
    return {.op = name};
  }
  const double b = pop_operand();
  const double a = pop_operand();
  if (op == 3 && b == 0.0) {
    scan.outcome = OUTCOME_DIVIDE_BY_ZERO;
    return {name, a, b, 0.0};
  }
  const double divisor = b == 0.0 ? 1.0 : b;  // a quotient nothing takes stays harmless
  const double results[4] = {a + b, a - b, a * b, a / divisor};
  return {name, a, b, results[op]};
}

// Pops the top operator, applies it, and pushes the value unless that failed;
// returns what it did.
[[gnu::always_inline]] inline Operation reduce(Scan& scan) {
  const Operation done = apply_operator(byte_class(pop_operator()), scan);
  if (scan.outcome == OUTCOME_PENDING) push_operand(done.value);
  return done;
}

// Returns the step of `incoming` over `top`, with their `entry`, that did
// `action`.
Step step_of_pass(char incoming, char top, char entry, Action action) {
  return Step{.action = action, .incoming = incoming, .top = top, .entry = entry};
}

// Passes the operator character of table index `c` over the operator stack,
// each pass as the table of passes says, until it is stacked, its pair is
// dropped, or the outcome is decided; every pass is one step.
template <typename Watcher>
void handle_operator(std::size_t c, Scan& scan, Watcher& watcher) {
  const char incoming = operator_chars[c];
  for (;;) {
    const char top = top_operator();
    const std::size_t t = byte_class(top);
    const char entry = precedence_table[c][t];
    switch (passes[c][t]) {
      case Pass::stack:
        push_operator(incoming);
        watcher.taken(step_of_pass(incoming, top, entry, Action::stack), scan.cursor);
        return;
      case Pass::stack_open:
        push_operator(incoming);
        watcher.taken(step_of_pass(incoming, top, entry, Action::stack_open), scan.cursor);
        return;
      case Pass::remove_pair:
        pop_operator();
        watcher.taken(step_of_pass(incoming, top, entry, Action::remove_pair), scan.cursor);
        return;
      case Pass::finish:
        watcher.taken(finish_line(step_of_pass(incoming, top, entry, Action::result), scan),
                      scan.cursor);
        return;
      case Pass::unmatched_close:
      case Pass::open_at_end:
        scan.outcome = OUTCOME_UNBALANCED;
        watcher.taken(step_of_pass(incoming, top, entry,
                                   passes[c][t] == Pass::unmatched_close ? Action::unmatched_close
                                                                         : Action::open_at_end),
                      scan.cursor);
        return;
      case Pass::reduce: {
        Step step = step_of_pass(incoming, top, entry, Action::apply);
        step.operation = reduce(scan);
        if (scan.outcome != OUTCOME_PENDING) {
          step.action = scan.outcome == OUTCOME_DIVIDE_BY_ZERO ? Action::divide_by_zero
                                                               : Action::missing_operands;
          watcher.taken(step, scan.cursor);
          return;
        }
        watcher.taken(step, scan.cursor);
        break;
      }
      default: __builtin_unreachable();  // every pass is one of the above: no range check
    }
  }
}

// Returns the value of the literal whose first digit is at `first`, and
// where it ends. The digit is the byte less '0', unsigned: one subtraction
// makes the digit and the test.
double literal_at(const char* first, const char*& end) {
  constexpr std::ptrdiff_t exact_digits = 15;  // up to 15 digits the integer is below 2^53
  std::uint64_t integer = 0;
  const char* at = first;
  for (unsigned digit; (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) <= 9; ++at) {
    integer = integer * 10 + digit;
  }
  end = at;
  // Below 2^53 the value converts as a signed integer: one instruction.
  if (at - first <= exact_digits) return static_cast<double>(static_cast<std::int64_t>(integer));
  double value = 0.0;  // longer: rounded as from_chars rounds
  if (read_double(first, at, value).ec == std::errc::result_out_of_range) value = HUGE_VAL;
  return value;
}

// The syntax check runs first (it leaves g_cursor just past a refused
// character); the marker is pushed whatever it found, and the scan then runs
// only while the outcome is pending. The first "#" ends the scan. The cursor
// and the outcome are the scan's locals until it ends.
template <typename Watcher>
void evaluate(Watcher&& watcher) {
  g_cursor = g_input;
  check_syntax();
  if (g_outcome == OUTCOME_INVALID) watcher.refused(g_cursor - 1);
  push_operator('#');
  Scan scan{g_input, g_outcome};
  if (scan.outcome == OUTCOME_PENDING) watcher.scan_begins();
  for (; scan.outcome == OUTCOME_PENDING; ++scan.cursor) {
    const unsigned c = byte_class(*scan.cursor);
    if (c == digit_class) {
      const char* const first = scan.cursor;
      const char* end = first;
      Step step;
      step.value = literal_at(first, end);
      push_operand(step.value);
      scan.cursor = end - 1;  // on the literal's last digit
      watcher.taken(step, first);
    } else if (c < operator_count) {
      handle_operator(c, scan, watcher);
    } else if (c == end_class) {
      break;
    }
  }
  if (scan.outcome == OUTCOME_PENDING)
    watcher.taken(Step{.action = Action::no_terminator}, scan.cursor);
  g_cursor = scan.cursor;
  g_outcome = scan.outcome;
  if (g_outcome == OUTCOME_DONE) g_result = pop_operand();
}

}  // namespace

void evaluate_line() { evaluate(Unwatched{}); }

void evaluate_line(StepObserver& observer) { evaluate(Watched{observer}); }

double read_literal(const char* p) {
  const char* end = p;
  const double value = literal_at(p, end);
  g_cursor = end - 1;
  return value;
}

}  // namespace orvane
