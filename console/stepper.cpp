// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/stepper.h"

#include <algorithm>

#include "console/messages.h"
#include "console/rewrite.h"
#include "console/text_wrap.h"
#include "console/trace.h"
#include "engine/precedence_evaluator.h"

namespace orvane {
namespace {

using Action = Step::Action;

constexpr std::size_t stack_width = 24;  // the two stack columns
constexpr std::size_t table_width = 26;  // the row heading and seven cells of three
constexpr std::size_t table_rows = 9;    // its title, its column headings, seven rows

std::size_t width_of(std::string_view text, const TraceStyle& style) {
  return display_width(text, style.ambiguous);
}

std::size_t width_of(const ViewLine& line, const TraceStyle& style) {
  std::size_t width = 0;
  for (const Segment& segment : line) width += width_of(segment.text, style);
  return width;
}

// Returns `text` padded with blanks to `columns`.
std::string padded(std::string text, std::size_t columns, const TraceStyle& style) {
  const std::size_t width = width_of(text, style);
  if (width < columns) text.append(columns - width, ' ');
  return text;
}

// The line, the character the step reads marked, and where it is wider than
// the room, the part of it around that character.
ViewLine line_row(const Recording& recording, std::size_t at, std::size_t columns) {
  const std::string label = message("Line: ");
  std::string shown;
  std::size_t marked_from = 0;
  std::size_t marked_to = 0;
  for (std::size_t i = 0; i < recording.line.size(); ++i) {
    if (i == at) marked_from = shown.size();
    append_shown(shown, recording.line[i]);
    if (i == at) marked_to = shown.size();
  }
  if (at >= recording.line.size()) {  // the line's end: a blank stands for it
    marked_from = shown.size();
    shown += ' ';
    marked_to = shown.size();
  }
  const std::size_t room = columns > label.size() + 1 ? columns - label.size() - 1 : 1;
  std::size_t from = 0;  // shown is ASCII: a byte a column
  if (shown.size() > room) {
    from = marked_from > room / 2 ? std::min(marked_from - room / 2, shown.size() - room) : 0;
  }
  const std::string_view part = std::string_view(shown).substr(from, room);
  const std::size_t mark_at = marked_from - from;
  return {
      {label + std::string(part.substr(0, mark_at)), false},
      {std::string(part.substr(mark_at, marked_to - marked_from)), true},
      {std::string(part.substr(std::min(part.size(), mark_at + marked_to - marked_from))), false}};
}

// The two stacks as columns, bottom to top, standing on their names, in
// `rows` rows; the top part of a stack too tall, and how many values lie
// below it.
std::vector<std::string> stack_rows(const Stacks& stacks, std::size_t rows,
                                    const TraceStyle& style) {
  std::vector<std::string> operators;
  for (const char op : stacks.operators) operators.emplace_back(1, op);
  std::vector<std::string> operands;
  for (const double value : stacks.operands) operands.push_back(shown_value(value));
  const std::size_t room = rows > 1 ? rows - 1 : 1;  // the header takes one
  const auto column = [&](std::vector<std::string> items) {
    std::vector<std::string> cells(room);
    std::size_t shown = std::min(items.size(), room);
    std::size_t below = items.size() - shown;
    if (below > 0) {  // the bottom row says what is left out
      --shown;
      ++below;
    }
    const std::size_t bottom = room - 1 - (below > 0 ? 1 : 0);  // the lowest value's row
    for (std::size_t j = 0; j < shown; ++j) cells[bottom - j] = items[items.size() - shown + j];
    if (below > 0) cells[room - 1] = fill(message("+%1$s below"), {std::to_string(below)});
    return cells;
  };
  const std::vector<std::string> left = column(operators);
  const std::vector<std::string> right = column(operands);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < room; ++i)
    lines.push_back(padded("    " + left[i], 11, style) + right[i]);
  lines.push_back(padded(message("Operators"), 11, style) + message("Operands"));  // under them
  return lines;
}

// The precedence table as the program reads it, the cell of `step` lit.
std::vector<ViewLine> table_rows_of(const std::optional<Step>& step) {
  std::vector<ViewLine> rows{{{message("row: incoming, column: top"), false}}};
  std::string heads = "   ";
  for (std::size_t c = 0; c < operator_count; ++c)
    heads += std::string{' ', operator_chars[c], ' '};
  rows.push_back({{heads, false}});
  const bool lit = step && step->entry != '\0';
  for (std::size_t r = 0; r < operator_count; ++r) {
    ViewLine row{{std::string{' ', operator_chars[r], ' '}, false}};
    for (std::size_t c = 0; c < operator_count; ++c) {
      const std::string cell{' ', precedence_table[r][c], ' '};
      const bool here = lit && static_cast<std::size_t>(operator_index(step->incoming)) == r &&
                        static_cast<std::size_t>(operator_index(step->top)) == c;
      if (here || !row.back().marked) {
        if (here) {
          row.push_back({cell, true});
        } else {
          row.back().text += cell;
        }
      } else {
        row.push_back({cell, false});
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The words under the stacks: the action and the line as it now stands, or
// while the quiz asks, the question; then what the answer was.
std::vector<std::string> words_of(const Recording& recording, const StepperState& state) {
  const RecordedStep& shown = recording.steps[state.step];
  std::vector<std::string> words;
  if (state.asking) {
    words.push_back(fill(message("%1$s over %2$s: what does this step do?"),
                         {shown_bytes(std::string(1, shown.step.incoming)),
                          shown_bytes(std::string(1, shown.step.top))}));
    return words;
  }
  words.push_back(fill(message("Action: %1$s"), {action_in_words(shown.step)}));
  if (const std::string note = rule_note(shown.step); !note.empty()) words.push_back(note);
  words.push_back(fill(message("Now: %1$s"), {line_as_it_stands(recording, state.step)}));
  if (state.answer) {
    const bool right = right_answer(shown.step) == *state.answer;
    words.push_back(right ? fill(message("Right: %1$s."), {std::string(1, *state.answer)})
                          : fill(message("Not %1$s: the step's answer is %2$s."),
                                 {std::string(1, *state.answer),
                                  std::string(1, right_answer(shown.step).value_or('?'))}));
  }
  return words;
}

std::string keys_of(const StepperState& state) {
  if (state.asking)
    return message("Keys: > stack, < reduce, = pair or end, ! verdict; q the answer");
  if (!state.typed_number.empty()) {
    return fill(message("Go to step %1$s: Enter"), {state.typed_number});
  }
  return message(
      "Keys: Right Space Enter n next, Left Backspace p back, Home End, a number and Enter, q "
      "or Esc the answer");
}

}  // namespace

std::optional<char> right_answer(const Step& step) {
  switch (step.action) {
    case Action::stack:
    case Action::stack_open: return '>';
    case Action::apply: return '<';
    case Action::remove_pair:
    case Action::result: return '=';
    case Action::divide_by_zero:
    case Action::missing_operands:
    case Action::open_at_end:
    case Action::unmatched_close:
    case Action::values_at_end: return '!';
    case Action::literal:
    case Action::no_terminator: return std::nullopt;
  }
  return std::nullopt;
}

std::string rule_note(const Step& step) {
  switch (step.action) {
    case Action::stack_open:
      return step.entry == '>' ? std::string()
                               : message(
                                     "A rule: an opening parenthesis is always stacked, "
                                     "whatever the entry.");
    case Action::open_at_end:
      return message("A rule: the terminator over an open ( is a verdict, whatever the entry.");
    case Action::missing_operands:
      return message("The operator lacks one of its two operands: a verdict.");
    case Action::values_at_end:
      return message("The marker is met with more or fewer values than one: a verdict.");
    case Action::divide_by_zero: return message("The divisor is zero: a verdict.");
    default: return {};
  }
}

std::string score_line(const QuizScore& score) {
  std::string line = fill(message("steps right: %1$s of %2$s"),
                          {std::to_string(score.right), std::to_string(score.asked)});
  if (score.missed.empty()) return line;
  std::string missed;
  for (const std::size_t step : score.missed) {
    missed += (missed.empty() ? "" : ", ") + std::to_string(step);
  }
  return line + fill(message(" (missed: step %1$s)"), {missed});
}

std::vector<ViewLine> stepper_view(const Recording& recording, const StepperState& state,
                                   const WindowSize& window, const TraceStyle& style) {
  const RecordedStep& shown = recording.steps[state.step];
  const std::size_t columns = std::max<std::size_t>(window.columns, 1);
  std::vector<ViewLine> view{
      {{fill(message("Step %1$s of %2$s"),
             {std::to_string(state.step + 1), std::to_string(recording.steps.size())}),
        false}},
      line_row(recording, shown.at, columns),
      {}};
  std::vector<std::string> below;
  for (const std::string& words : words_of(recording, state)) {
    for (std::string& part : wrap_words(words, columns, style.ambiguous)) below.push_back(part);
  }
  below.emplace_back();
  for (std::string& part : wrap_words(keys_of(state), columns, style.ambiguous)) {
    below.push_back(part);
  }
  const std::size_t fixed = view.size() + below.size() + 1;
  const std::size_t rows = window.lines > fixed + 2 ? window.lines - fixed : 3;
  const bool with_table = rows >= table_rows && columns >= stack_width + table_width;
  const std::vector<std::string> stacks =
      stack_rows(state.asking ? shown.before : shown.after, std::min(rows, std::size_t{18}), style);
  std::vector<ViewLine> table;
  if (with_table) {
    table = table_rows_of(state.asking ? std::nullopt : std::optional<Step>(shown.step));
  }
  for (std::size_t i = 0; i < std::max(stacks.size(), table.size()); ++i) {
    ViewLine line{{i < stacks.size() ? stacks[i] : std::string(), false}};
    if (i < table.size()) {
      line[0].text = padded(line[0].text, stack_width, style);
      line.insert(line.end(), table[i].begin(), table[i].end());
    }
    view.push_back(std::move(line));
  }
  view.emplace_back();
  for (std::string& part : below) view.push_back({{std::move(part), false}});
  for (ViewLine& line : view) {  // nothing wider than the window
    while (width_of(line, style) > columns && !line.empty()) {
      Segment& last = line.back();
      const std::size_t over = width_of(line, style) - columns;
      const std::size_t width = width_of(last.text, style);
      if (width <= over) {
        line.pop_back();
      } else {
        last.text = last.text.substr(0, prefix_within(last.text, width - over, style.ambiguous));
      }
    }
  }
  return view;
}

namespace {

// Draws `view` on a clean screen.
void draw(Terminal& terminal, const std::vector<ViewLine>& view) {
  terminal.clear_screen();
  for (std::size_t i = 0; i < view.size(); ++i) {
    for (const Segment& segment : view[i]) {
      if (segment.marked) {
        terminal.write_marked(segment.text);
      } else {
        terminal.write_utf8(segment.text);
      }
    }
    if (i + 1 < view.size()) terminal.write_text("\n");
  }
}

bool is_next(const Key& key) {
  return key.kind == Key::Kind::right || key.kind == Key::Kind::enter ||
         (key.kind == Key::Kind::character && (key.character == ' ' || key.character == 'n'));
}

bool is_back(const Key& key) {
  return key.kind == Key::Kind::left || key.kind == Key::Kind::backspace ||
         (key.kind == Key::Kind::character && key.character == 'p');
}

bool is_done(const Key& key) {
  return key.kind == Key::Kind::escape || key.kind == Key::Kind::end_of_input ||
         (key.kind == Key::Kind::character && (key.character == 'q' || key.character == 'Q'));
}

}  // namespace

QuizScore step_through(Terminal& terminal, const Recording& recording, const TraceStyle& style,
                       bool quiz) {
  const std::size_t count = recording.steps.size();
  std::vector<std::optional<char>> answers(count);
  const auto asked = [&](std::size_t step) {
    return quiz && right_answer(recording.steps[step].step).has_value();
  };
  // The quiz lets no step past the first one it asks and is not answered.
  const auto furthest = [&] {
    for (std::size_t step = 0; step < count; ++step) {
      if (asked(step) && !answers[step]) return step;
    }
    return count - 1;
  };
  StepperState state;
  state.quiz = quiz;
  for (bool stepping = count > 0; stepping;) {
    state.asking = asked(state.step) && !answers[state.step];
    state.answer = answers[state.step];
    const std::optional<WindowSize> window = terminal.window_size();
    draw(terminal, stepper_view(recording, state, window.value_or(WindowSize{80, 24}), style));
    const Key key = terminal.read_key();
    const bool digit =
        key.kind == Key::Kind::character && key.character >= '0' && key.character <= '9';
    if (key.kind == Key::Kind::resized) continue;
    if (is_done(key)) break;
    if (state.asking && key.kind == Key::Kind::character &&
        std::string_view("><=!").find(key.character) != std::string_view::npos) {
      answers[state.step] = key.character;
      continue;
    }
    if (digit && !state.asking && state.typed_number.size() < 4) {
      state.typed_number += key.character;
    } else if (key.kind == Key::Kind::enter && !state.typed_number.empty()) {
      const std::size_t wanted = std::stoul(state.typed_number);
      state.step = std::min(wanted > 0 ? wanted - 1 : 0, furthest());
      state.typed_number.clear();
    } else if (is_back(key) && state.step > 0) {
      --state.step;
    } else if (key.kind == Key::Kind::home) {
      state.step = 0;
    } else if (key.kind == Key::Kind::end) {
      state.step = furthest();
    } else if (is_next(key) && !state.asking) {
      stepping = state.step + 1 < count;
      if (stepping) ++state.step;
    }
    if (!digit) state.typed_number.clear();
  }
  QuizScore score;
  for (std::size_t step = 0; step < count; ++step) {
    if (!asked(step)) continue;
    ++score.asked;
    if (answers[step] == right_answer(recording.steps[step].step)) {
      ++score.right;
    } else {
      score.missed.push_back(step + 1);
    }
  }
  return score;
}

}  // namespace orvane
