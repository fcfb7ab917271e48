// SPDX-License-Identifier: GPL-3.0-or-later
// The record of a quiz a teacher can grade: one JSON object a line (JSON
// Lines), one for each exercise and a last one for the run, in the format
// orvane-record/1, keys fixed English whatever the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "learn/recording.h"

namespace orvane {

// What every object of a run's record carries.
struct RecordedRun {
  std::string version;  // the program's
  std::string learner;  // --learner's name; empty where none was given
  std::optional<std::uint32_t> seed;
  std::optional<int> level;
};

// One exercise as the learner answered it: the answers (and the values) a
// step, from the first, nullopt where none was given; without values asked,
// no values at all.
struct AnsweredExercise {
  std::size_t number = 0;  // from 1
  std::string started;     // UTC, as ISO 8601 writes it
  std::string ended;
  const Recording* recording = nullptr;
  std::vector<std::optional<char>> answers;
  std::optional<std::vector<std::optional<double>>> values;
  bool interrupted = false;  // a signal, or the end of input, came first
};

// The run's totals over its exercises.
struct RunTotals {
  std::size_t exercises = 0;
  std::size_t asked = 0;
  std::size_t answered = 0;
  std::size_t right = 0;
  std::size_t values_asked = 0;
  std::size_t values_right = 0;
};

// Returns the exercise's object and its line feed: the line (as the trace
// shows it, and its bytes in hex), each asked
// step with the answer expected, the answer given and whether it was right
// (and the value, where values are asked), the totals; and adds them to
// `totals`.
std::string exercise_record(const RecordedRun& run, const AnsweredExercise& exercise,
                            RunTotals& totals);

// Returns the run's last object and its line feed: its totals.
std::string run_record(const RecordedRun& run, const std::string& started, const std::string& ended,
                       const RunTotals& totals, bool interrupted);

}  // namespace orvane
