// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/quiz_record.h"

#include "learn/action_meaning.h"
#include "learn/quiz.h"
#include "learn/trace_data.h"
#include "text/shown.h"

namespace orvane {
namespace {

constexpr std::string_view record_format = "orvane-record/1";

// Appends the keys every object begins with.
void append_head(std::string& json, const RecordedRun& run, std::string_view kind) {
  // Opens the object and leaves it open with no trailing comma: what follows must begin with its
  // own comma, and the caller closes the brace. The kind goes in unescaped, so it must be plain
  // text, while the version and the learner are written by append_json_string.
  json.append("{\"format\":\"").append(record_format).append("\",\"kind\":\"").append(kind);
  json.append("\",\"version\":");
  append_json_string(json, run.version);
  json += ",\"learner\":";
  if (run.learner.empty()) {
    json += "null";
  } else {
    append_json_string(json, run.learner);
  }
  json += ",\"seed\":";
  // The test is for presence, not for the number, so a seed of 0 is written as 0 and only an unset
  // one as null.
  json += run.seed ? std::to_string(*run.seed) : "null";
  json += ",\"level\":";
  json += run.level ? std::to_string(*run.level) : "null";
}

void append_times(std::string& json, const std::string& started, const std::string& ended) {
  json += ",\"started\":";
  append_json_string(json, started);
  json += ",\"ended\":";
  append_json_string(json, ended);
}

// Appends the counts an exercise and a run both carry, after a comma.
void append_counts(std::string& json, const RunTotals& counts) {
  json.append(",\"asked\":").append(std::to_string(counts.asked));
  json.append(",\"answered\":").append(std::to_string(counts.answered));
  json.append(",\"right\":").append(std::to_string(counts.right));
  json.append(",\"values_asked\":").append(std::to_string(counts.values_asked));
  json.append(",\"values_right\":").append(std::to_string(counts.values_right));
}

std::string answer_text(std::optional<char> answer) {
  if (!answer) return "null";
  // The character is not escaped, so it must not be a quote, a backslash or a control character; >
  // < = ! and ? all fit.
  return std::string("\"") + *answer + "\"";
}

// std::to_string would make 1 or 0 of a bool, which JSON does not read as a boolean.
std::string boolean(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string exercise_record(const RecordedRun& run, const AnsweredExercise& exercise,
                            RunTotals& totals) {
  // The caller must set the recording pointer and keep its target alive through this call.
  const Recording& recording = *exercise.recording;
  // The counts come from quiz_score, while the loop below writes the details from the same
  // answers. A null pointer tells it that no values were asked.
  const QuizScore score =
      quiz_score(recording, exercise.answers, exercise.values ? &*exercise.values : nullptr);
  ShownValues shown;
  std::string json;
  append_head(json, run, "exercise");
  json.append(",\"exercise\":").append(std::to_string(exercise.number));
  append_times(json, exercise.started, exercise.ended);
  json += ",\"line\":";
  append_json_string(json, shown_bytes(recording.line));
  json.append(",\"line_hex\":\"").append(hex_of(recording.line)).append("\"");
  json.append(",\"status\":\"").append(exercise.interrupted ? "interrupted" : "done");
  json += "\",\"steps\":[";
  // The index cannot decide the comma, because steps the quiz does not ask are skipped and the
  // first one written may be any of them.
  bool first = true;
  for (std::size_t i = 0; i < recording.steps.size(); ++i) {
    const Step& step = recording.steps[i].step;
    if (!asked_in_quiz(step)) continue;
    const std::optional<char> given =
        i < exercise.answers.size() ? exercise.answers[i] : std::nullopt;
    const char expected = right_answer(step).value_or('?');
    json += first ? "{" : ",{";
    first = false;
    json.append("\"step\":").append(std::to_string(i + 1));
    json.append(",\"expected\":").append(answer_text(expected));
    json.append(",\"given\":").append(answer_text(given));
    // An empty given never equals a character, so an unanswered step is written with given null
    // and right false.
    json.append(",\"right\":").append(boolean(given == expected));
    json += ",\"value\":";
    // The value is null both when the quiz asked for no values and when this step applies no
    // operation; the brace closes the step's object before the loop goes on.
    if (!exercise.values || !value_asked(step)) {
      json += "null}";
      continue;
    }
    json.append("{\"expected\":").append(shown.of(step.operation.value));
    bool value_right = false;
    if (i < exercise.values->size() && (*exercise.values)[i].has_value()) {
      const double value = *(*exercise.values)[i];
      json.append(",\"given\":").append(shown_value(value));
      value_right = value_agrees(value, step.operation.value);
    } else {
      json += ",\"given\":null";
    }
    // The first brace closes the value's object, the second the step's.
    json.append(",\"right\":").append(boolean(value_right)).append("}}");
  }
  json += ']';
  // The initializers follow the order of RunTotals' fields, beginning with 1 for this exercise.
  // All are counts of one type, so a swapped pair would still compile.
  const RunTotals mine{1,           score.asked,        score.answered,
                       score.right, score.values_asked, score.values_right};
  append_counts(json, mine);
  json += "}\n";
  // An interrupted exercise is added like a finished one. The caller passes the same totals for
  // each exercise of a run and hands them to run_record after the last.
  totals.exercises += mine.exercises;
  totals.asked += mine.asked;
  totals.answered += mine.answered;
  totals.right += mine.right;
  totals.values_asked += mine.values_asked;
  totals.values_right += mine.values_right;
  return json;
}

std::string run_record(const RecordedRun& run, const std::string& started, const std::string& ended,
                       const RunTotals& totals, bool interrupted) {
  std::string json;
  append_head(json, run, "run");
  append_times(json, started, ended);
  json.append(",\"status\":\"").append(interrupted ? "interrupted" : "done").append("\"");
  // Written here because append_counts leaves this count out: an exercise's own object has no such
  // key.
  json.append(",\"exercises\":").append(std::to_string(totals.exercises));
  append_counts(json, totals);
  json += "}\n";
  return json;
}

}  // namespace orvane
