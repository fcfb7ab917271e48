// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/rewrite.h"

#include <cmath>

#include "console/messages.h"
#include "console/trace.h"

namespace orvane {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_operator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}

// The pieces of a rewritten line: values (and literals) and operators.
struct Token {
  std::string text;
  bool value;
};

Token value_token(double value) {
  const std::string shown = shown_value(value);
  return {std::signbit(value) ? "(" + shown + ")" : shown, true};
}

// Appends the literals and operators of `bytes` up to its first "#": what
// the evaluator reads, nothing it skips.
void add_rest(std::vector<Token>& tokens, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size() && bytes[at] != '#';) {
    if (is_digit(bytes[at])) {
      const std::size_t start = at;
      while (at < bytes.size() && is_digit(bytes[at])) ++at;
      tokens.push_back({std::string(bytes.substr(start, at - start)), true});
    } else {
      if (is_operator(bytes[at])) tokens.push_back({std::string(1, bytes[at]), false});
      ++at;
    }
  }
}

// Appends the stacks in the line's order: a value before every operator but
// an opening parenthesis, the marker left out, and the values left after.
void add_stacks(std::vector<Token>& tokens, const Stacks& stacks) {
  std::size_t next = 0;
  for (std::size_t i = 1; i < stacks.operators.size(); ++i) {
    const char op = stacks.operators[i];
    if (op != '(' && next < stacks.operands.size()) {
      tokens.push_back(value_token(stacks.operands[next++]));
    }
    tokens.push_back({std::string(1, op), false});
  }
  for (; next < stacks.operands.size(); ++next)
    tokens.push_back(value_token(stacks.operands[next]));
}

// Drops the parentheses around every lone value, innermost first.
void drop_lone_parentheses(std::vector<Token>& tokens) {
  for (std::size_t i = 0; i + 2 < tokens.size();) {
    if (!tokens[i].value && tokens[i].text == "(" && tokens[i + 1].value && !tokens[i + 2].value &&
        tokens[i + 2].text == ")") {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i + 2));
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
      i = i > 0 ? i - 1 : 0;
    } else {
      ++i;
    }
  }
}

// Joins the tokens; two values side by side (3.14# is the literals 3 and 14)
// stay apart by a blank. A negative value alone goes without parentheses.
std::string joined(const std::vector<Token>& tokens) {
  if (tokens.size() == 1 && tokens[0].value && tokens[0].text.starts_with("(-")) {
    return tokens[0].text.substr(1, tokens[0].text.size() - 2);
  }
  std::string text;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0 && tokens[i].value && tokens[i - 1].value) text += ' ';
    text += tokens[i].text;
  }
  return text;
}

// Returns where the scan reads after step `step`: where the next step reads,
// or the line's end after the last.
std::size_t read_next(const Recording& recording, std::size_t step) {
  if (step + 1 < recording.steps.size()) return recording.steps[step + 1].at;
  return recording.line.size();
}

}  // namespace

std::string line_as_typed(const Recording& recording) {
  std::vector<Token> tokens;
  add_rest(tokens, recording.line);
  return joined(tokens);
}

std::string line_as_it_stands(const Recording& recording, std::size_t step) {
  std::vector<Token> tokens;
  add_stacks(tokens, recording.steps[step].after);
  const std::size_t next = read_next(recording, step);
  add_rest(tokens, std::string_view(recording.line).substr(next));
  drop_lone_parentheses(tokens);
  return joined(tokens);
}

std::string verdict_words(const Step& step) {
  using A = Step::Action;
  switch (step.action) {
    case A::divide_by_zero: return message("division by zero");
    case A::open_at_end:
    case A::unmatched_close: return message("unbalanced parentheses");
    case A::missing_operands:
    case A::values_at_end: return message("not a valid expression");
    case A::no_terminator: return message("no terminator");
    default: return {};
  }
}

// An operation applied gives a rewritten line; a verdict ends the rewrite in
// words. The result's own step adds nothing: the last line shows it.
std::vector<std::string> rewritten_lines(const Recording& recording) {
  std::vector<std::string> lines{line_as_typed(recording)};
  if (recording.refused_at) {
    lines.push_back(refusal_sentence(recording.line, *recording.refused_at, recording.refused_why));
    return lines;
  }
  for (std::size_t step = 0; step < recording.steps.size(); ++step) {
    const Step& done = recording.steps[step].step;
    if (done.action == Step::Action::apply) {
      lines.push_back("= " + line_as_it_stands(recording, step));
    } else if (const std::string words = verdict_words(done); !words.empty()) {
      lines.push_back(words);
    }
  }
  return lines;
}

}  // namespace orvane
