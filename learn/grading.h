// SPDX-License-Identifier: GPL-3.0-or-later
// Grading the records of quizzes (orvane-record/1): each exercise's score
// recomputed from its line and the answers given, never from the record's
// own verdicts, so that editing a record gains nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A learner's score over the exercises of the records; the learner's name
// is empty where none was given.
struct LearnerScore {
  std::string learner;
  std::size_t exercises = 0;
  std::size_t asked = 0;
  std::size_t right = 0;
  std::size_t values_asked = 0;
  std::size_t values_right = 0;
};

// Where a record does not read back: its line (from 1) and why, translated.
struct RecordFault {
  std::size_t line = 0;
  std::string what;
};

// The scores so far, a learner each in the order they first come.
class Grading {
 public:
  // Adds the exercises of `records` (JSON Lines); the run's own objects are
  // passed over. Returns the first line that does not read back, where one
  // does not, and adds nothing of that text.
  std::optional<RecordFault> add(std::string_view records);
  // Returns the score of each learner, then one line in all, translated.
  std::vector<std::string> report() const;

 private:
  std::vector<LearnerScore> learners_;
};

}  // namespace orvane
