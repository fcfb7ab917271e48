// SPDX-License-Identifier: GPL-3.0-or-later
// The page's way into the engine and what shows the method: a line's bytes
// in, its evaluation out as one JSON text (the steps as data, the answer,
// and each step's words in the page's language); the seeded exercises; the
// language. Each returned text stays valid until the next call.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "learn/action_meaning.h"
#include "learn/exercises.h"
#include "learn/plain_steps.h"
#include "learn/quiz.h"
#include "learn/recording.h"
#include "learn/rewrite.h"
#include "learn/trace.h"
#include "learn/trace_data.h"
#include "text/line_as_read.h"
#include "text/outcome_text.h"
#include "text/texts.h"
#include "web/messages_web.h"

namespace orvane {
namespace {

std::string& returned() {
  static std::string text;
  return text;
}

// The line evaluated last, for its quiz's score.
Recording& last_recording() {
  static Recording recording;
  return recording;
}

// Returns the text of `texts` for the outcome of the line just evaluated,
// g_result's value in it, without the line feeds that end it.
std::string outcome_text(const Texts& texts) {
  std::string answer;
  outcome_text(texts, g_outcome, g_result, [&answer](std::string_view text) { answer += text; });
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

// The calculator's text for the outcome, as the console writes it after a
// line, without the line feed before it either.
std::string answer_text() {
  static const Texts texts = make_texts(keep_utf8, false);
  std::string answer = outcome_text(texts);
  while (!answer.empty() && answer.front() == '\n') answer.erase(0, 1);
  return answer;
}

// The answer of the quiet form, as --trace-format=json has it.
std::string quiet_answer() {
  static const Texts texts = quiet_texts(make_texts(keep_utf8, false));
  return outcome_text(texts);
}

// Appends `texts` as a JSON array of strings.
template <typename Texts>
void append_strings(std::string& json, const Texts& texts) {
  json += '[';
  bool first = true;
  for (const std::string& text : texts) {
    if (!first) json += ',';
    first = false;
    append_json_string(json, text);
  }
  json += ']';
}

}  // namespace
}  // namespace orvane

extern "C" {

// Evaluates the line of `length` bytes at `bytes` (cut at 255, as the
// console's line is; a NUL ends it) and returns, as JSON: "trace", the line's
// object of the steps as data; "answer", the calculator's text; "words",
// "rules" and "now", each step's action, the rule or entry that decides it,
// and the line as it stands after it; "sentences", each step in the plain
// form's words; "full_width", whether full-width forms were read as ASCII;
// "typed", the line as typed.
EMSCRIPTEN_KEEPALIVE const char* orvane_evaluate(const char* bytes, int length) {
  using namespace orvane;
  // As the console reads a line: its first 255 bytes, a carriage return
  // that ends a whole line dropped, full-width forms read as ASCII.
  std::array<char, 256> line{};
  auto kept = static_cast<std::size_t>(std::clamp(length, 0, 255));
  std::copy_n(bytes, kept, line.begin());
  if (length <= 255 && kept > 0 && line[kept - 1] == '\r') --kept;
  bool full_width = false;
  if (beyond_ascii(line.data(), kept)) {
    kept = read_as_meant(line.data(), kept, LineEncoding::utf8, full_width);
  }
  line[kept] = '\0';
  g_input = line.data();
  Recorder recorder;
  Recording& recording = last_recording();
  recording = recorder.evaluate();
  const std::string quiet = quiet_answer();
  const std::string answer = answer_text();
  reset_state();
  std::string& json = returned();
  json = "{\"trace\":";
  append_trace_json(json, recording, 1, quiet);
  json.pop_back();  // its line feed
  json += ",\"answer\":";
  append_json_string(json, answer);
  std::vector<std::string> words;
  std::vector<std::string> rules;
  std::vector<std::string> now;
  std::vector<std::string> sentences;
  for (std::size_t i = 0; i < recording.steps.size(); ++i) {
    words.push_back(action_in_words(recording.steps[i].step));
    rules.push_back(rule_words(recording.steps[i].step));
    now.push_back(line_now(recording, i));
    sentences.push_back(plain_step(recording, i));
  }
  json += ",\"words\":";
  append_strings(json, words);
  json += ",\"rules\":";
  append_strings(json, rules);
  json += ",\"now\":";
  append_strings(json, now);
  json += ",\"sentences\":";
  append_strings(json, sentences);
  json += full_width ? ",\"full_width\":true" : ",\"full_width\":false";
  json += ",\"typed\":";
  append_json_string(json, recording.refused_at ? std::string() : line_as_typed(recording));
  // The quiz: each step asked or not, its question, and the verdict on each
  // answer it takes.
  json += ",\"quiz\":[";
  for (std::size_t i = 0; i < recording.steps.size(); ++i) {
    const Step& step = recording.steps[i].step;
    if (i != 0) json += ',';
    if (!asked_in_quiz(step)) {
      json += "null";
      continue;
    }
    json += "{\"question\":";
    append_json_string(json, question_of(step));
    json += ",\"verdicts\":{";
    for (const char taken : std::string_view("><=!")) {
      if (taken != '>') json += ',';
      append_json_string(json, std::string_view(&taken, 1));
      json += ':';
      append_json_string(json, verdict_on(step, taken));
    }
    json += "}}";
  }
  json += ']';
  // The table for the eye, and the line rewritten after each operation.
  const TraceTable table = trace_table(recording);
  json += ",\"table\":[";
  append_strings(json, trace_header());
  for (const TraceRow& row : table.rows) {
    json += ',';
    append_strings(json, row);
  }
  json += "],\"rewritten\":";
  append_strings(json, rewritten_lines(recording));
  json += '}';
  return json.c_str();
}

// Returns the score line of the quiz of the line evaluated last, the
// console's, for `answers`: a character a step, > < = or !, or any other
// where the step was not answered.
EMSCRIPTEN_KEEPALIVE const char* orvane_score(const char* answers, int count) {
  using namespace orvane;
  const Recording& recording = last_recording();
  std::vector<std::optional<char>> given(recording.steps.size());
  for (std::size_t i = 0; i < given.size() && i < static_cast<std::size_t>(std::max(count, 0));
       ++i) {
    if (std::string_view("><=!").find(answers[i]) != std::string_view::npos) given[i] = answers[i];
  }
  std::string& json = returned();
  json = score_line(quiz_score(recording, given));
  return json.c_str();
}

// Returns `count` seeded exercises of `level`, as a JSON array of lines.
EMSCRIPTEN_KEEPALIVE const char* orvane_exercises(unsigned count, unsigned seed, int level) {
  using namespace orvane;
  std::string& json = returned();
  json.clear();
  append_strings(json, exercise_lines(std::clamp(count, 1U, 1000U), seed, std::clamp(level, 1, 3)));
  return json.c_str();
}

// Returns the table of the evaluator as JSON: "operators", the seven
// characters in the table's order, and "rows", the entries of each incoming
// character's row, a character a column (the top of the operator stack).
EMSCRIPTEN_KEEPALIVE const char* orvane_table() {
  using namespace orvane;
  std::string& json = returned();
  json = "{\"operators\":";
  append_json_string(json, operator_chars);
  std::vector<std::string> rows;
  for (const auto& row : precedence_table) rows.emplace_back(row);
  json += ",\"rows\":";
  append_strings(json, rows);
  json += '}';
  return json.c_str();
}

// Shows the method's words in Simplified Chinese (1) or English (0).
EMSCRIPTEN_KEEPALIVE void orvane_language(int chinese) {
  orvane::set_web_language(chinese != 0 ? orvane::WebLanguage::chinese
                                        : orvane::WebLanguage::english);
}

}  // extern "C"
