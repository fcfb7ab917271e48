// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/rewrite.h"

#include <algorithm>
#include <cmath>

#include "learn/action_meaning.h"
#include "learn/trace.h"
#include "text/messages.h"
#include "text/text_wrap.h"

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
  bool blank_after = false;  // an operator the user typed a blank after
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// An operator at `at` of `line`, and whether a blank follows it there.
Token operator_token(std::string_view line, std::size_t at) {
  return {std::string(1, line[at]), false, at + 1 < line.size() && is_blank(line[at + 1])};
}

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
      if (is_operator(bytes[at])) tokens.push_back(operator_token(bytes, at));
      ++at;
    }
  }
}

// Appends what the stacks hold in the order it came from the line, the
// marker left out: each item stands where its place in the line puts it,
// whatever the stacks hold (a leading operator, values side by side).
void add_stacks(std::vector<Token>& tokens, const Stacks& stacks, std::string_view line) {
  struct Placed {
    std::size_t from;
    Token token;
  };
  std::vector<Placed> placed;
  for (std::size_t i = 1; i < stacks.operators.size(); ++i) {
    placed.push_back({stacks.operators_from[i], operator_token(line, stacks.operators_from[i])});
  }
  for (std::size_t i = 0; i < stacks.operands.size(); ++i) {
    placed.push_back({stacks.operands_from[i], value_token(stacks.operands[i])});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.from < b.from; });
  for (Placed& item : placed) tokens.push_back(std::move(item.token));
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

// Returns true where a blank must stand between two tokens for the line to
// read as the evaluator reads it: two values side by side (3.14# is the
// literals 3 and 14), a value before an opening parenthesis (2 (3)), and the
// blank the user typed between an operator that begins the line and its
// value (- 85*996 stays - 84660, not a negative 84660).
bool apart(const std::vector<Token>& tokens, std::size_t i) {
  const Token& before = tokens[i - 1];
  const Token& token = tokens[i];
  if (before.value) return token.value || token.text == "(";
  return i == 1 && token.value && before.blank_after && before.text != "(" && before.text != ")";
}

// Joins the tokens, a blank where they must stand apart. A negative value
// alone goes without parentheses.
std::string joined(const std::vector<Token>& tokens) {
  if (tokens.size() == 1 && tokens[0].value && tokens[0].text.starts_with("(-")) {
    return tokens[0].text.substr(1, tokens[0].text.size() - 2);
  }
  std::string text;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0 && apart(tokens, i)) text += ' ';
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
  add_stacks(tokens, recording.steps[step].after, recording.line);
  const std::size_t next = read_next(recording, step);
  add_rest(tokens, std::string_view(recording.line).substr(next));
  drop_lone_parentheses(tokens);
  return joined(tokens);
}

std::string line_now(const Recording& recording, std::size_t step) {
  const RecordedStep& shown = recording.steps[step];
  std::vector<Token> tokens;
  if (is_verdict(shown.step)) {  // the line as the verdict found it
    add_stacks(tokens, recording.before(step), recording.line);
    add_rest(tokens, std::string_view(recording.line).substr(shown.at));
  } else {
    add_stacks(tokens, shown.after, recording.line);
    add_rest(tokens, std::string_view(recording.line).substr(read_next(recording, step)));
  }
  return joined(tokens);
}

// A verdict is a step with words of its own.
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

namespace {

// Returns where a row of the rewrite may end before `at`: before an operator
// that is not the sign of a negative value ("(-") or of an exponent ("e+"),
// or at a blank (not the one of the leading "= ").
bool breaks_before(std::string_view line, std::size_t at) {
  if (at == 0) return false;
  const char c = line[at];
  const char before = line[at - 1];
  if (c == ' ') return !(at == 1 && before == '=');  // "= " stays with what follows
  const bool operator_char = c == '+' || c == '-' || c == '*' || c == '/';
  return operator_char && before != '(' && before != 'e' && before != ' ';
}

}  // namespace

std::vector<std::string> rewrite_rows(std::string_view line, std::size_t columns,
                                      AmbiguousWidth ambiguous) {
  columns = std::max<std::size_t>(columns, 1);
  const bool in_words = std::any_of(line.begin(), line.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (in_words || line.size() <= columns) return wrap_words(line, columns, ambiguous);
  std::vector<std::string> rows;
  std::string row;
  std::size_t start = 0;
  while (start < line.size()) {
    // The next item: up to the next place a row may end.
    std::size_t end = start + 1;
    while (end < line.size() && !breaks_before(line, end)) ++end;
    std::string_view item = line.substr(start, end - start);
    if (!row.empty() && row.size() + item.size() > columns) {
      rows.push_back(row);
      row.clear();
      if (item.starts_with(' ')) item.remove_prefix(1);  // the blank goes with the break
    }
    for (; item.size() > columns - row.size(); item.remove_prefix(columns - row.size())) {
      rows.push_back(row + std::string(item.substr(0, columns - row.size())));  // too wide alone
      row.clear();
    }
    row += item;
    start = end;
  }
  if (!row.empty() || rows.empty()) rows.push_back(row);
  return rows;
}

}  // namespace orvane
