// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/stepper_view.h"

#include <algorithm>

#include "engine/precedence_evaluator.h"
#include "learn/action_meaning.h"
#include "learn/quiz.h"
#include "learn/rewrite.h"
#include "learn/trace.h"
#include "text/messages.h"
#include "text/text_wrap.h"

namespace orvane {
namespace {

using Action = Step::Action;

constexpr std::size_t table_height = 9;  // its title, its column headings, seven rows
constexpr std::size_t column_gap = 2;    // blanks between two columns, which never touch
constexpr std::size_t operator_indent = 4;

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

ViewLine plain(std::string text) { return {{std::move(text), false}}; }

std::vector<std::string> wrapped(std::string_view text, std::size_t columns,
                                 const TraceStyle& style) {
  return wrap_words(text, columns, style.ambiguous);
}

// ---- The line

// The line as shown, in pieces that are never cut: a literal, an escape, a
// character. `at` is the piece the step reads (npos for none).
struct ShownLine {
  std::vector<std::string> pieces;
  std::size_t at = std::string::npos;
  std::size_t mark_from = 0;  // within the piece at `at`: the byte read
  std::size_t mark_to = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

ShownLine shown_line(const std::string& line, std::size_t at) {
  ShownLine shown;
  for (std::size_t i = 0; i < line.size();) {
    std::string piece;
    const std::size_t start = i;
    if (is_digit(line[i])) {
      while (i < line.size() && is_digit(line[i])) {
        if (i == at) shown.mark_from = piece.size();
        piece += line[i++];
        if (i - 1 == at) shown.mark_to = piece.size();
      }
    } else {
      append_shown(piece, line[i++]);
      if (start == at) shown.mark_to = piece.size();
    }
    if (at != std::string::npos && at >= start && at < i) shown.at = shown.pieces.size();
    shown.pieces.push_back(std::move(piece));
  }
  if (at != std::string::npos && at >= line.size()) {  // the line's end: a blank stands for it
    shown.at = shown.pieces.size();
    shown.pieces.emplace_back(" ");
    shown.mark_to = 1;
  }
  return shown;
}

// The line after its label, the character the step reads marked; where it
// is wider than the room, the whole pieces around that character, with the
// ellipsis at each side that is cut.
ViewLine line_row(const std::string& line, std::size_t at, std::size_t columns,
                  const TraceStyle& style) {
  const std::string label = message("Line: ");
  const ShownLine shown = shown_line(line, at);
  const std::size_t room = columns > width_of(label, style) ? columns - width_of(label, style) : 0;
  const std::size_t ellipsis = width_of(style.ellipsis, style);
  const std::size_t count = shown.pieces.size();
  std::size_t from = shown.at == std::string::npos ? 0 : shown.at;
  std::size_t to = std::min(count, from + 1);
  std::size_t width = to > from ? shown.pieces[from].size() : 0;
  const auto fits = [&](std::size_t more, std::size_t new_from, std::size_t new_to) {
    return width + more + (new_from > 0 ? ellipsis : 0) + (new_to < count ? ellipsis : 0) <= room;
  };
  for (bool grew = true; grew;) {  // a piece to the right, then one to the left, while they fit
    grew = false;
    if (to < count && fits(shown.pieces[to].size(), from, to + 1)) {
      width += shown.pieces[to++].size();
      grew = true;
    }
    if (from > 0 && fits(shown.pieces[from - 1].size(), from - 1, to)) {
      width += shown.pieces[--from].size();
      grew = true;
    }
  }
  std::string before = label + (from > 0 ? style.ellipsis : "");
  std::string marked;
  std::string after;
  for (std::size_t i = from; i < to; ++i) {
    if (i == shown.at) {
      before += shown.pieces[i].substr(0, shown.mark_from);
      marked = shown.pieces[i].substr(shown.mark_from, shown.mark_to - shown.mark_from);
      after += shown.pieces[i].substr(shown.mark_to);
    } else {
      (i < shown.at || shown.at == std::string::npos ? before : after) += shown.pieces[i];
    }
  }
  if (to < count) after += style.ellipsis;
  if (marked.empty()) return plain(before + after);
  return {{before, false}, {marked, true}, {after, false}};
}

// ---- The stacks

// The widths of the stack columns, the same for every step of a line, so
// that nothing moves from step to step; a value wider than its column is
// shown as the ellipsis alone, never cut into another number.
struct StackColumns {
  std::size_t operators = 0;
  std::size_t operands = 0;
  std::size_t deepest = 0;  // the most items on either stack at any step

  std::size_t width() const { return operators + column_gap + operands; }
};

std::string more_below(std::size_t count) {
  return fill(message("%1$s more below"), {std::to_string(count)});
}

StackColumns stack_columns(const Recording& recording, std::size_t columns,
                           const TraceStyle& style) {
  StackColumns widths;
  std::size_t widest_value = 0;
  for (std::size_t i = 0; i < recording.steps.size(); ++i) {
    for (const Stacks* stacks : {&recording.before(i), &recording.steps[i].after}) {
      widths.deepest =
          std::max({widths.deepest, stacks->operators.size(), stacks->operands.size()});
      for (const double value : stacks->operands) {
        widest_value = std::max(widest_value, shown_value(value).size());
      }
    }
  }
  const std::size_t more = width_of(more_below(widths.deepest), style);
  widths.operators = std::max({width_of(message("Operators"), style), operator_indent + 1, more});
  widths.operands = std::max({width_of(message("Operands"), style), widest_value, more});
  if (widths.width() > columns) {
    widths.operands =
        columns > widths.operators + column_gap ? columns - widths.operators - column_gap : 1;
  }
  return widths;
}

// The two stacks as columns, bottom to top, standing on their names, in
// `rows` rows; the top part of a stack too tall, and on the row under it how
// many lie below.
std::vector<std::string> stack_rows(const Stacks& stacks, std::size_t rows,
                                    const StackColumns& widths, const TraceStyle& style) {
  std::vector<std::string> operators;
  for (const char op : stacks.operators)
    operators.push_back(std::string(operator_indent, ' ') + op);
  std::vector<std::string> operands;
  for (const double value : stacks.operands) {
    const std::string shown = shown_value(value);
    operands.push_back(shown.size() <= widths.operands ? shown : style.ellipsis);
  }
  const std::size_t room = rows > 1 ? rows - 1 : 1;  // the names take one
  const auto column = [&](const std::vector<std::string>& items) {
    std::vector<std::string> cells(room);
    if (items.size() <= room) {
      for (std::size_t j = 0; j < items.size(); ++j) cells[room - 1 - j] = items[j];
      return cells;
    }
    const std::size_t shown = room - 1;
    for (std::size_t j = 0; j < shown; ++j) cells[j] = items[items.size() - 1 - j];
    cells[room - 1] = more_below(items.size() - shown);
    return cells;
  };
  const std::vector<std::string> left = column(operators);
  const std::vector<std::string> right = column(operands);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < room; ++i) {
    lines.push_back(padded(left[i], widths.operators + column_gap, style) + right[i]);
  }
  lines.push_back(padded(message("Operators"), widths.operators + column_gap, style) +
                  message("Operands"));
  return lines;
}

// ---- The table

std::size_t table_width(const TraceStyle& style) {
  return std::max<std::size_t>(3 + 3 * operator_count,
                               width_of(message("row: incoming, column: top"), style));
}

// The precedence table as the program reads it, the cell of `step` lit;
// none where a rule decides whatever the cell says (the rule is said below).
std::vector<ViewLine> table_lines_of(const std::optional<Step>& step) {
  std::vector<ViewLine> rows{plain(message("row: incoming, column: top"))};
  std::string heads = "   ";
  for (std::size_t c = 0; c < operator_count; ++c)
    heads += std::string{' ', operator_chars[c], ' '};
  rows.push_back(plain(heads));
  const bool lit = step && step->entry != '\0' && !rule_decides(*step);
  for (std::size_t r = 0; r < operator_count; ++r) {
    ViewLine row = plain(std::string{' ', operator_chars[r], ' '});
    for (std::size_t c = 0; c < operator_count; ++c) {
      const std::string cell{' ', precedence_table[r][c], ' '};
      const bool here = lit && static_cast<std::size_t>(operator_index(step->incoming)) == r &&
                        static_cast<std::size_t>(operator_index(step->top)) == c;
      if (here) {
        row.push_back({cell, true});
      } else if (row.back().marked) {
        row.push_back({cell, false});
      } else {
        row.back().text += cell;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// What a learner meets in this table and not in course notes.
std::string table_note() {
  return sentence_after(message("( is always stacked: row ( is never read."), grouping_sentence());
}

// ---- The words

// What the evaluator skipped before step `index` (blanks and tabs aside):
// since where the step before it ended, the steps reading the line in order.
std::string skipped_at(const Recording& recording, std::size_t index) {
  std::size_t from = 0;
  if (index > 0) {
    const RecordedStep& before = recording.steps[index - 1];
    from = read_end(recording.line, before.at, before.step);
  }
  return skipped_between(recording.line, from, recording.steps[index].at);
}

// The words under the stacks at step `index`: the question, or the action,
// with what was skipped before it.
std::vector<std::string> action_at(const Recording& recording, std::size_t index, bool asking,
                                   std::size_t columns, const TraceStyle& style) {
  const Step& step = recording.steps[index].step;
  if (asking) return wrapped(question_of(step), columns, style);
  const std::string action = with_skipped(action_in_words(step), skipped_at(recording, index));
  return wrapped(fill(message("Action: %1$s"), {action}), columns, style);
}

// The value the quiz asks of an operation: its question and what is typed so
// far, or the verdict on the value given; nothing before the step's answer.
struct ValueShown {
  bool asking = false;
  std::string typed;
  std::optional<double> given;
};

std::vector<std::string> value_at(const Step& step, const ValueShown& value, std::size_t columns,
                                  const TraceStyle& style) {
  if (value.given) return wrapped(value_verdict(step, *value.given), columns, style);
  if (!value.asking) return {};
  std::vector<std::string> lines = wrapped(value_question(), columns, style);
  for (std::string& line : wrapped(fill(message("Value: %1$s_"), {value.typed}), columns, style)) {
    lines.push_back(std::move(line));
  }
  return lines;
}

// Why the step does what it does, and in the quiz what the answer was, then
// the value's question or verdict where one is asked; nothing while the quiz
// asks.
std::vector<std::string> reason_at(const Step& step, bool asking, std::optional<char> answer,
                                   std::size_t columns, const TraceStyle& style,
                                   const ValueShown& value = {}) {
  if (asking) return {};
  const std::string why = answer ? verdict_on(step, *answer) : reason_of(step);
  std::vector<std::string> lines;
  if (!why.empty()) lines = wrapped(why, columns, style);
  for (std::string& line : value_at(step, value, columns, style)) lines.push_back(std::move(line));
  return lines;
}

// The most rows the action and the reason of any step of the line take,
// asked or answered, so that the rows below them stay where they are.
struct WordsRoom {
  std::size_t action = 1;
  std::size_t reason = 0;
};

WordsRoom words_room(const Recording& recording, bool quiz, bool values, std::size_t columns,
                     const TraceStyle& style) {
  WordsRoom room;
  for (std::size_t index = 0; index < recording.steps.size(); ++index) {
    const Step& step = recording.steps[index].step;
    const bool asked = quiz && right_answer(step).has_value();
    room.action = std::max(room.action, action_at(recording, index, false, columns, style).size());
    if (asked) {
      room.action = std::max(room.action, action_at(recording, index, true, columns, style).size());
    }
    std::vector<std::optional<char>> answers{std::nullopt};
    if (asked) answers = {right_answer(step), '?'};
    // A value asked: the question with a long number typed, or a wrong one's verdict.
    std::vector<ValueShown> shown_values{{}};
    if (asked && values && value_asked(step)) {
      shown_values = {{true, "-1234567.8901234567", std::nullopt},
                      {false, "", step.operation.value + 1.5e-9}};
    }
    for (const std::optional<char> answer : answers) {
      for (const ValueShown& value : shown_values) {
        room.reason =
            std::max(room.reason, reason_at(step, false, answer, columns, style, value).size());
      }
    }
  }
  return room;
}

std::vector<std::string> now_at(const Recording& recording, std::size_t step, bool asking,
                                std::size_t columns, const TraceStyle& style) {
  const std::string now =
      asking ? (step > 0 ? line_now(recording, step - 1) : line_as_typed(recording))
             : line_now(recording, step);
  return wrapped(fill(message("Now: %1$s"), {now}), columns, style);
}

std::size_t now_room(const Recording& recording, std::size_t columns, const TraceStyle& style) {
  std::size_t room = 1;
  for (std::size_t step = 0; step < recording.steps.size(); ++step) {
    room = std::max(room, now_at(recording, step, false, columns, style).size());
  }
  return room;
}

// The keys line, long and short; a step number being typed or a word on the
// last key stands in its place.
std::string keys_long(const StepperState& state) {
  if (!state.notice.empty()) return state.notice;
  if (!state.typed_number.empty()) {
    return fill(message("Go to step %1$s: Enter (Backspace corrects it, Esc drops it)"),
                {state.typed_number});
  }
  if (state.asking) {
    return message(
        "Keys: > stack, < reduce, = pair or end, ! the table or a rule itself gives an error; "
        "Left back, a number and Enter an answered step, ? all keys, q the end");
  }
  if (state.asking_value) {
    return message("Keys: the value and Enter (Backspace corrects it), Left back, q the end");
  }
  return message(
      "Keys: Right Space Enter n next, Left Backspace p back, Home End, a number and Enter, ? "
      "all keys, q or Esc the end");
}

std::string keys_short(const StepperState& state) {
  if (!state.notice.empty() || !state.typed_number.empty()) return keys_long(state);
  if (state.asking_value) return message("the value and Enter, Left back");
  return state.asking ? message("> < = ! answer, Left back, ? keys")
                      : message("Right next, Left back, ? keys, q end");
}

std::vector<std::string> all_keys(bool quiz) {
  std::vector<std::string> keys{
      message("Right, Down, Page Down, Space, Enter or n: the next step"),
      message("Left, Up, Page Up, Backspace or p: the step before"),
      message("Home, End: the first step, the last"),
      message("a number, then Enter: that step (Backspace corrects it, Esc drops it)"),
      message("q or Esc: the end, with the answer; there q or Esc leaves, Left goes back")};
  if (quiz) {
    keys.insert(keys.begin(), message("> it stacks, < it reduces, = it removes a pair or ends "
                                      "the line, ! the table or a rule itself gives an error"));
  }
  keys.push_back(message("any key: back to the step"));
  return keys;
}

// ---- Fitting a view to the window

// The parts of a view, each given its rows by priority: a part that does not
// fit whole is left out, and a lower one may still fit.
struct Part {
  std::vector<ViewLine> lines;
  bool shown = false;
};

// Takes `part` where its rows fit in `free`.
void take(Part& part, std::size_t& free) {
  if (part.lines.size() > free) return;
  part.shown = true;
  free -= part.lines.size();
}

Part part_of(const std::vector<std::string>& lines, std::size_t rows = 0) {
  Part part;
  for (const std::string& line : lines) part.lines.push_back(plain(line));
  while (part.lines.size() < rows) part.lines.emplace_back();
  return part;
}

Part blank() { return Part{{ViewLine{}}}; }

// Cuts every line to the window: a last safeguard, the parts being made to fit.
void cut_to(std::vector<ViewLine>& view, std::size_t columns, const TraceStyle& style) {
  for (ViewLine& line : view) {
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
}

// Joins the parts shown, in their order.
std::vector<ViewLine> joined(const std::vector<Part*>& parts, std::size_t lines) {
  std::vector<ViewLine> view;
  for (const Part* part : parts) {
    if (!part->shown) continue;
    for (const ViewLine& line : part->lines) {
      if (view.size() < lines) view.push_back(line);
    }
  }
  return view;
}

// "Step 3 of 10", and which moment the view shows where it fits: after the
// step, or as the step finds the stacks (a question, a verdict).
// Returns the longest of `forms` (longest first) that fits `columns`, with
// `exercise` after it where that fits too; the shortest, cut later, where
// none does.
std::string fitted_heading(const std::vector<std::string>& forms, const std::string& exercise,
                           std::size_t columns, const TraceStyle& style) {
  if (!exercise.empty()) {
    for (const std::string& form : forms) {
      std::string with = fill(message("%1$s; %2$s"), {form, exercise});
      if (width_of(with, style) <= columns) return with;
    }
  }
  for (const std::string& form : forms) {
    if (width_of(form, style) <= columns) return form;
  }
  return forms.back();
}

std::string step_heading(const Recording& recording, const StepperState& state, bool found,
                         std::size_t columns, const TraceStyle& style) {
  const std::string number = std::to_string(state.step + 1);
  const std::string count = std::to_string(recording.steps.size());
  return fitted_heading({fill(found ? message("Step %1$s of %2$s, as the step finds the stacks")
                                    : message("Step %1$s of %2$s, after the step"),
                              {number, count}),
                         fill(message("Step %1$s of %2$s"), {number, count})},
                        state.exercise, columns, style);
}

// The end: the line, its answer and the score, and the keys that lead on.
std::vector<ViewLine> end_view(const Recording& recording, const StepperState& state,
                               std::size_t columns, std::size_t lines, const TraceStyle& style) {
  Part head{{plain(fitted_heading(
                 {fill(message("The end: %1$s steps"), {std::to_string(recording.steps.size())})},
                 state.exercise, columns, style)),
             line_row(recording.line, std::string::npos, columns, style)}};
  std::vector<std::string> said;
  for (std::string_view text = state.answer_text; !text.empty();) {
    const std::size_t feed = text.find('\n');
    const std::string_view line = text.substr(0, feed);
    if (!line.empty()) {
      for (std::string& part : wrapped(line, columns, style)) said.push_back(std::move(part));
    }
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
  }
  if (state.score) {
    for (std::string& part : wrapped(score_line(*state.score), columns, style))
      said.push_back(std::move(part));
  }
  Part answer = part_of(said);
  Part keys =
      part_of(wrapped(message("Keys: Left back to the last step, q or Esc leave"), columns, style));
  Part short_keys = part_of(wrapped(message("Left back, q leave"), columns, style));
  Part space_above = blank();
  Part space_below = blank();
  std::size_t free = lines;
  for (Part* part : {&head, &answer, &keys}) take(*part, free);
  if (!keys.shown) take(short_keys, free);
  take(space_above, free);
  take(space_below, free);
  std::vector<ViewLine> view =
      joined({&head, &space_above, &answer, &space_below, &keys, &short_keys}, lines);
  cut_to(view, columns, style);
  return view;
}

std::vector<ViewLine> keys_view(const Recording& recording, const StepperState& state,
                                std::size_t columns, std::size_t lines, const TraceStyle& style) {
  std::vector<std::string> shown{step_heading(recording, state, false, columns, style), {}};
  for (const std::string& key : all_keys(state.quiz)) {
    for (std::string& part : wrapped(key, columns, style)) shown.push_back(std::move(part));
  }
  std::vector<ViewLine> view;
  for (std::string& line : shown) {
    if (view.size() < lines) view.push_back(plain(std::move(line)));
  }
  cut_to(view, columns, style);
  return view;
}

}  // namespace

namespace {

// The parts of a step's view, in the order they are shown.
struct StepParts {
  Part head, after_head, before_table, before_words, action, reason, now, before_keys, keys,
      short_keys;
};

StepParts parts_of(const Recording& recording, const StepperState& state, bool found,
                   std::size_t columns, const TraceStyle& style) {
  const RecordedStep& shown = recording.steps[state.step];
  const WordsRoom room = words_room(recording, state.quiz, state.values, columns, style);
  return {
      .head = {{plain(step_heading(recording, state, found, columns, style)),
                line_row(recording.line, shown.at, columns, style)}},
      .after_head = blank(),
      .before_table = blank(),
      .before_words = blank(),
      .action = part_of(
          action_at(recording, state.step, state.asking || state.asking_value, columns, style),
          room.action),
      .reason = part_of(reason_at(shown.step, state.asking, state.answer, columns, style,
                                  {state.asking_value, state.typed_value, state.value}),
                        room.reason),
      .now =
          part_of(now_at(recording, state.step, state.asking || state.asking_value, columns, style),
                  now_room(recording, columns, style)),
      .before_keys = blank(),
      .keys = part_of(wrapped(keys_long(state), columns, style)),
      .short_keys = part_of(wrapped(keys_short(state), columns, style)),
  };
}

// Where the stacks and the table go: the stacks' rows, whether the table is
// shown and beside them, and the note under it.
struct Body {
  std::size_t stack_height = 0;
  bool table = false;
  bool beside = false;
  std::vector<std::string> note;
};

// Gives the rows of the window to the parts by priority: the step and the
// line, the stacks (at least a row for their top, one for how many lie below
// and their names), the action and its reason, the table (beside the stacks
// where both fit across, else below), the line as it now stands, the keys
// (short where the long ones do not fit), the stacks up to their deepest, the
// note under the table, and last the blank rows. A part that does not fit
// whole is left out, and a later one may still fit.
Body give_rows(StepParts& parts, const StackColumns& widths, std::size_t columns, std::size_t lines,
               const TraceStyle& style) {
  Body body;
  body.beside = widths.width() + column_gap + 1 + table_width(style) <= columns;
  const bool table_fits = table_width(style) <= columns;
  const std::size_t deepest = widths.deepest + 1;
  std::size_t free = lines;
  take(parts.head, free);
  body.stack_height = std::min({deepest, std::size_t{3}, free});
  free -= body.stack_height;
  take(parts.action, free);
  take(parts.reason, free);
  if (table_fits && body.beside && free + body.stack_height >= table_height) {
    body.table = true;
    free -= table_height - std::min(body.stack_height, table_height);
    body.stack_height = std::max(body.stack_height, table_height);
  } else if (table_fits && !body.beside && free >= table_height) {
    body.table = true;
    free -= table_height;
  }
  take(parts.now, free);
  take(parts.keys, free);
  if (!parts.keys.shown) take(parts.short_keys, free);
  const std::size_t grown =
      std::min(deepest > body.stack_height ? deepest - body.stack_height : 0, free);
  body.stack_height += grown;
  free -= grown;
  if (body.table) {
    const std::size_t left = body.beside ? widths.width() + column_gap + 1 : 0;
    body.note = wrapped(table_note(), columns - left, style);
    const std::size_t tall = table_height + body.note.size();
    const std::size_t cost = !body.beside               ? body.note.size()
                             : tall > body.stack_height ? tall - body.stack_height
                                                        : 0;
    if (cost <= free) {
      free -= cost;
      if (body.beside) body.stack_height = std::max(body.stack_height, tall);
    } else {
      body.note.clear();
    }
  }
  for (Part* part : {&parts.before_words, &parts.after_head, &parts.before_keys}) {
    take(*part, free);
  }
  if (body.table && !body.beside) take(parts.before_table, free);
  return body;
}

// The stacks' rows, the table beside them where it goes there; the table
// below them goes to `below`.
Part body_part(const Body& body, const Stacks& stacks, const std::optional<Step>& lit,
               const StackColumns& widths, const TraceStyle& style, Part& below) {
  std::vector<ViewLine> table = body.table ? table_lines_of(lit) : std::vector<ViewLine>{};
  for (const std::string& line : body.note) table.push_back(plain(line));
  Part part;
  part.shown = true;
  const std::vector<std::string> stack_lines = stack_rows(stacks, body.stack_height, widths, style);
  for (std::size_t i = 0; i < stack_lines.size(); ++i) {
    ViewLine line = plain(stack_lines[i]);
    if (body.beside && i < table.size()) {
      line[0].text = padded(line[0].text, widths.width() + column_gap + 1, style);
      line.insert(line.end(), table[i].begin(), table[i].end());
    }
    part.lines.push_back(std::move(line));
  }
  if (body.table && !body.beside) {
    below.lines = std::move(table);
    below.shown = true;
  }
  return part;
}

}  // namespace

std::vector<ViewLine> stepper_view(const Recording& recording, const StepperState& state,
                                   const WindowSize& window, const TraceStyle& style) {
  const std::size_t columns = std::max<std::size_t>(window.columns, 1);
  const std::size_t lines = std::max<std::size_t>(window.lines, 1);
  if (state.at_end) return end_view(recording, state, columns, lines, style);
  if (state.all_keys) return keys_view(recording, state, columns, lines, style);
  const RecordedStep& shown = recording.steps[state.step];
  // While the quiz asks (the step, or the value it leaves), and at a verdict,
  // the stacks are as the step found them; otherwise as it left them.
  const bool found = state.asking || state.asking_value || is_verdict(shown.step);
  StepParts parts = parts_of(recording, state, found, columns, style);
  const StackColumns widths = stack_columns(recording, columns, style);
  const Body body = give_rows(parts, widths, columns, lines, style);
  Part table_below;
  Part stacks = body_part(body, found ? recording.before(state.step) : shown.after,
                          state.asking ? std::nullopt : std::optional<Step>(shown.step), widths,
                          style, table_below);
  std::vector<ViewLine> view =
      joined({&parts.head, &parts.after_head, &stacks, &parts.before_table, &table_below,
              &parts.before_words, &parts.action, &parts.reason, &parts.now, &parts.before_keys,
              &parts.keys, &parts.short_keys},
             lines);
  cut_to(view, columns, style);
  return view;
}

}  // namespace orvane
