// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/grading.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/eval_state.h"
#include "learn/action_meaning.h"
#include "learn/json_value.h"
#include "learn/quiz.h"
#include "learn/recording.h"
#include "text/messages.h"
#include "text/shown.h"

namespace orvane {
namespace {

// Regrades quiz records, one JSON object to a text line, and sums the scores by learner.
// Grading::add checks each object and hands the exercises to score_of, which decodes the line,
// evaluates it again through the engine's global state and lets quiz_score compare the recorded
// answers with that fresh recording. Scores are therefore recomputed, and no total written in a
// record is read. Grading::report turns the sums kept in learners_ into sentences, one for each
// learner and a last one for them all.
constexpr std::size_t most_line_bytes = 255;

// Returns the bytes `hex` (two lower- or upper-case digits a byte) stands
// for; nullopt for anything else.
std::optional<std::string> bytes_of_hex(std::string_view hex) {
  // Two digits make a byte, so 510 digits are the longest accepted; an empty string passes and
  // gives an empty line.
  if (hex.size() % 2 != 0 || hex.size() > 2 * most_line_bytes) return std::nullopt;
  std::string bytes;
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    unsigned byte = 0;
    const auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 2, byte, 16);
    // from_chars stops at the first character that is no digit without reporting an error: "4g"
    // reads as 4 with `end` one short, which only the comparison of `end` catches.
    if (error != std::errc() || end != hex.data() + at + 2) return std::nullopt;
    bytes += static_cast<char>(byte);
  }
  // The line goes to the engine as a C string, which a NUL inside it would cut short.
  if (bytes.find('\0') != std::string::npos) return std::nullopt;
  return bytes;
}

// An absent member and one of the wrong kind both give false; a JSON null is a kind of its own, so
// it differs from absence.
bool is(const JsonValue* value, JsonValue::Kind kind) {
  return value != nullptr && value->kind == kind;
}

// One exercise's score, recomputed: every step the quiz asks of its line
// counts, those the record leaves out as not answered.
struct Scored {
  LearnerScore score;
  std::string why;  // where the exercise does not read back
};

Scored score_of(const JsonValue& exercise) {
  Scored scored;
  const JsonValue* hex = exercise.member("line_hex");
  const JsonValue* steps = exercise.member("steps");
  if (!is(hex, JsonValue::Kind::string) || !is(steps, JsonValue::Kind::array)) {
    scored.why = message("an exercise without its line_hex or its steps");
    return scored;
  }
  const std::optional<std::string> line = bytes_of_hex(hex->text);
  if (!line) {
    scored.why = message("line_hex is not the hexadecimal bytes of a line");
    return scored;
  }
  // g_input borrows the buffer of `line`, which stays alive past reset_state().
  g_input = line->c_str();
  const Recording recording = Recorder().evaluate();
  reset_state();
  std::vector<std::optional<char>> answers(recording.steps.size());
  std::vector<std::optional<double>> values(recording.steps.size());
  bool values_asked = false;
  for (const JsonValue& step : steps->items) {
    const JsonValue* number = step.member("step");
    const JsonValue* given = step.member("given");
    const JsonValue* value = step.member("value");
    // The order matters: kind and range are tested before the cast and the index, which rely on
    // them. Steps count from 1, so 3 means steps[2], and 2.5 fails the floor test.
    if (!is(number, JsonValue::Kind::number) || number->number < 1 ||
        number->number > static_cast<double>(recording.steps.size()) ||
        number->number != std::floor(number->number) ||
        !asked_in_quiz(recording.steps[static_cast<std::size_t>(number->number) - 1].step)) {
      scored.why = message("a step the quiz does not ask of this line");
      return scored;
    }
    const auto index = static_cast<std::size_t>(number->number) - 1;
    // An explicit null leaves the slot empty, while a missing "given" is refused. Where a step is
    // listed twice, the last character given stands.
    if (is(given, JsonValue::Kind::string) && given->text.size() == 1 &&
        std::string_view("><=!").find(given->text[0]) != std::string_view::npos) {
      answers[index] = given->text[0];
    } else if (!is(given, JsonValue::Kind::null)) {
      scored.why = message("an answer that is none of > < = !");
      return scored;
    }
    // One step with a value object is enough to have values scored for the whole exercise; a
    // "given" in it that is no number leaves that value unanswered.
    if (is(value, JsonValue::Kind::object)) {
      values_asked = true;
      const JsonValue* typed = value->member("given");
      if (is(typed, JsonValue::Kind::number)) values[index] = typed->number;
    }
  }
  const QuizScore score = quiz_score(recording, answers, values_asked ? &values : nullptr);
  // The name stays empty here because add() files the score under the learner itself.
  scored.score = {"", 1, score.asked, score.right, score.values_asked, score.values_right};
  return scored;
}

void add_to(LearnerScore& sum, const LearnerScore& more) {
  sum.exercises += more.exercises;
  sum.asked += more.asked;
  sum.right += more.right;
  sum.values_asked += more.values_asked;
  sum.values_right += more.values_right;
}

std::string said(const LearnerScore& score, const std::string& who) {
  std::string line =
      fill(score.exercises == 1 ? message("%1$s: steps right: %2$s of %3$s in 1 exercise")
                                : message("%1$s: steps right: %2$s of %3$s in %4$s exercises"),
           {who, std::to_string(score.right), std::to_string(score.asked),
            std::to_string(score.exercises)});
  if (score.values_asked == 0) return line;
  return line + fill(message("; values right: %1$s of %2$s"),
                     {std::to_string(score.values_right), std::to_string(score.values_asked)});
}

}  // namespace

// Works on a copy of learners_, so a fault on a later line leaves the earlier sums untouched.
// `number` counts blank lines too, so a fault names the line's place in the text.
std::optional<RecordFault> Grading::add(std::string_view records) {
  std::vector<LearnerScore> learners = learners_;
  std::size_t number = 0;
  while (!records.empty()) {
    // Without a final newline find() gives npos, and both min() calls keep the cut within the
    // text: "a\nb" yields "a", then "b".
    const std::size_t end = std::min(records.find('\n'), records.size());
    const std::string_view text = records.substr(0, end);
    records.remove_prefix(std::min(end + 1, records.size()));
    ++number;
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    const std::optional<JsonValue> object = read_json(text);
    const JsonValue* kind = object ? object->member("kind") : nullptr;
    const JsonValue* format = object ? object->member("format") : nullptr;
    if (!is(kind, JsonValue::Kind::string) || !is(format, JsonValue::Kind::string) ||
        format->text != "orvane-record/1") {
      return RecordFault{number, message("not an object of an orvane-record/1 record")};
    }
    if (kind->text != "exercise") continue;  // the run's own totals
    const JsonValue* learner = object->member("learner");
    if (!is(learner, JsonValue::Kind::string) && !is(learner, JsonValue::Kind::null)) {
      return RecordFault{number, message("a learner that is no name")};
    }
    Scored scored = score_of(*object);
    if (!scored.why.empty()) return RecordFault{number, scored.why};
    // A null learner and an empty name share one entry, which report() shows as "(no name)".
    const std::string name = is(learner, JsonValue::Kind::string) ? learner->text : "";
    auto found = std::find_if(learners.begin(), learners.end(),
                              [&name](const LearnerScore& score) { return score.learner == name; });
    if (found == learners.end()) {
      learners.push_back(LearnerScore{name});
      // push_back may move the elements, so the iterator is taken anew.
      found = learners.end() - 1;
    }
    add_to(*found, scored.score);
  }
  learners_ = std::move(learners);
  return std::nullopt;
}

std::vector<std::string> Grading::report() const {
  std::vector<std::string> lines;
  LearnerScore all;
  for (const LearnerScore& score : learners_) {
    lines.push_back(said(
        score, score.learner.empty() ? message("(no name)") : with_controls_shown(score.learner)));
    add_to(all, score);
  }
  // With no exercises added, this total is the only line.
  lines.push_back(said(all, message("in all")));
  return lines;
}

}  // namespace orvane
