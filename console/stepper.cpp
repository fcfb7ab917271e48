// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/stepper.h"

#include "learn/quiz.h"
#include "terminal/key_meaning.h"
#include "text/messages.h"

namespace orvane {
namespace {

// Writes the segments of one row.
void write_row(Terminal& terminal, const ViewLine& row) {
  for (const Segment& segment : row) {
    if (segment.marked) {
      terminal.write_marked(segment.text);
    } else {
      terminal.write_utf8(segment.text);
    }
  }
}

// Draws the stepper's views: the first whole, on a clean screen; each after
// it only in the rows that differ from the view before, unless the window's
// size changed or the learner asked (Ctrl+L). The last row is written always,
// so that the cursor ends where a whole drawing leaves it; and after many
// views drawn in part the next is drawn whole, which keeps what the terminal
// puts back after a stop short.
class Drawing {
 public:
  void draw(Terminal& terminal, const std::vector<ViewLine>& view, const WindowSize& window,
            bool whole) {
    whole = whole || !drawn_ || window.columns != window_.columns ||
            window.lines != window_.lines || in_part_ >= most_in_part;
    if (whole) {
      terminal.clear_screen();
      for (std::size_t row = 0; row < view.size(); ++row) {
        write_row(terminal, view[row]);
        if (row + 1 < view.size()) terminal.write_text("\n");
      }
      in_part_ = 0;
    } else {
      for (std::size_t row = view.size(); row < shown_.size(); ++row) terminal.start_row(row);
      for (std::size_t row = 0; row < view.size(); ++row) {
        if (row < shown_.size() && view[row] == shown_[row] && row + 1 < view.size()) continue;
        terminal.start_row(row);
        write_row(terminal, view[row]);
      }
      ++in_part_;
    }
    shown_ = view;
    window_ = window;
    drawn_ = true;
  }

 private:
  static constexpr std::size_t most_in_part = 64;
  std::vector<ViewLine> shown_;
  WindowSize window_{0, 0};
  std::size_t in_part_ = 0;
  bool drawn_ = false;
};

bool is_typed(const Key& key, char c) {
  return key.kind == Key::Kind::character && key.character == c;
}

bool is_digit_key(const Key& key) {
  return key.kind == Key::Kind::character && key.character >= '0' && key.character <= '9';
}

// The stepper's walk through a recording, key by key.
class Walk {
 public:
  Walk(const Recording& recording, bool quiz, bool values, const std::string& answer_text,
       const std::string& exercise)
      : recording_(recording), count_(recording.steps.size()), answers_(count_), values_(count_) {
    state_.quiz = quiz;
    state_.values = quiz && values;
    state_.answer_text = answer_text;
    state_.exercise = exercise;
  }

  const StepperState& state() {
    state_.asking = !state_.at_end && asked(state_.step) && !answers_[state_.step];
    state_.answer = answers_[state_.step];
    state_.asking_value = !state_.at_end && !state_.asking && value_due(state_.step);
    if (!state_.asking_value) state_.typed_value.clear();
    state_.value = values_[state_.step];
    if (state_.at_end && state_.quiz) state_.score = score();
    return state_;
  }

  // Takes `key`; returns false when it leaves the stepper.
  bool take(const Key& key) {
    if (key.kind == Key::Kind::resized || key.kind == Key::Kind::redraw) return true;
    if (key.kind == Key::Kind::end_of_input) return false;
    state_.notice.clear();
    state_.all_keys = false;
    if (state_.at_end) return at_the_end(key);
    if (state().asking_value && typing_value(key)) return true;
    if (!state_.typed_number.empty() && typing(key)) return true;
    const ViewMove move = view_move_of(key);
    if (move == ViewMove::leave) {
      state_.at_end = true;
    } else if (is_typed(key, '?')) {
      state_.all_keys = true;
    } else if (state_.asking && key.kind == Key::Kind::character &&
               std::string_view("><=!").find(key.character) != std::string_view::npos) {
      answers_[state_.step] = key.character;
    } else if (is_digit_key(key)) {
      state_.typed_number = std::string(1, key.character);
    } else if (move == ViewMove::back) {
      if (state_.step > 0) --state_.step;
    } else if (move == ViewMove::first) {
      state_.step = 0;
    } else if (move == ViewMove::last) {
      state_.step = furthest();
    } else if (move == ViewMove::next && state_.asking) {
      state_.notice = message("Answer first: > < = or !, or ? for the keys.");
    } else if (move == ViewMove::next && state_.asking_value) {
      state_.notice = message("Type the value first, then Enter.");
    } else if (move == ViewMove::next) {
      if (state_.step + 1 < count_) {
        ++state_.step;
      } else {
        state_.at_end = true;
      }
    }
    return true;
  }

  QuizAnswers answers() const { return {answers_, values_}; }

  QuizScore score() const {
    if (!state_.quiz) return {};
    return quiz_score(recording_, answers_, state_.values ? &values_ : nullptr);
  }

 private:
  bool asked(std::size_t step) const {
    return state_.quiz && asked_in_quiz(recording_.steps[step].step);
  }

  // With values asked: the step's own answer is given, its value not yet.
  bool value_due(std::size_t step) const {
    return state_.values && value_asked(recording_.steps[step].step) && answers_[step] &&
           !values_[step];
  }

  // The quiz lets no step past the first one it asks and is not answered,
  // nor past an operation whose value it asks and has not.
  std::size_t furthest() const {
    for (std::size_t step = 0; step < count_; ++step) {
      if ((asked(step) && !answers_[step]) || value_due(step)) return step;
    }
    return count_ - 1;
  }

  // The value being typed: digits, a point, signs and an exponent, Backspace
  // to correct it, Enter to give it. Returns false for any other key, which
  // counts as itself (going back, leaving, the keys).
  bool typing_value(const Key& key) {
    std::string& typed = state_.typed_value;
    constexpr std::size_t most_typed = 32;
    if (key.kind == Key::Kind::character &&
        std::string_view("0123456789.-+eE").find(key.character) != std::string_view::npos) {
      if (typed.size() < most_typed) typed += key.character;
    } else if (key.kind == Key::Kind::backspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (key.kind == Key::Kind::enter) {
      const std::optional<double> value = typed_value(typed);
      if (value) {
        values_[state_.step] = value;
      } else {
        state_.notice = message("Type the value as a number:");
      }
      typed.clear();
    } else {
      return false;
    }
    return true;
  }

  // At the end view only Left (or another key back) and Home return, and q or
  // Esc leave; the keys that go forward do nothing, however many come.
  bool at_the_end(const Key& key) {
    const ViewMove move = view_move_of(key);
    if (move == ViewMove::leave) return false;
    if (move == ViewMove::back) state_.at_end = false;
    if (move == ViewMove::first) {
      state_.at_end = false;
      state_.step = 0;
    }
    return true;
  }

  // A step number being typed: digits, Backspace to correct it, Esc to drop
  // it, Enter to go there. Returns false for a key that is none of these,
  // which drops the number and counts as itself.
  bool typing(const Key& key) {
    std::string& number = state_.typed_number;
    if (is_digit_key(key)) {
      if (number.size() < 4) number += key.character;
    } else if (key.kind == Key::Kind::backspace) {
      number.pop_back();
    } else if (key.kind == Key::Kind::escape) {
      number.clear();
    } else if (key.kind == Key::Kind::enter) {
      go_to(std::stoul(number));
      number.clear();
    } else {
      number.clear();
      return false;
    }
    return true;
  }

  void go_to(std::size_t wanted) {
    if (wanted < 1 || wanted > count_) {
      state_.notice = fill(message("There is no step %1$s: the steps are 1 to %2$s."),
                           {std::to_string(wanted), std::to_string(count_)});
    } else if (wanted - 1 > furthest()) {
      state_.notice = fill(message("Step %1$s is not reached yet: answer step %2$s first."),
                           {std::to_string(wanted), std::to_string(furthest() + 1)});
    } else {
      state_.step = wanted - 1;
    }
  }

  const Recording& recording_;
  const std::size_t count_;
  std::vector<std::optional<char>> answers_;
  std::vector<std::optional<double>> values_;
  StepperState state_;
};

}  // namespace

QuizScore step_through(Terminal& terminal, const Recording& recording, const TraceStyle& style,
                       bool quiz, const std::string& answer_text, const std::string& exercise,
                       bool values, QuizAnswers* given) {
  if (recording.steps.empty()) return {};
  Walk walk(recording, quiz, values, answer_text, exercise);
  Drawing drawing;
  Key key{Key::Kind::redraw};
  do {
    const WindowSize window = terminal.window_size().value_or(WindowSize{80, 24});
    drawing.draw(terminal, stepper_view(recording, walk.state(), window, style), window,
                 key.kind == Key::Kind::redraw);
    key = terminal.read_key();
  } while (walk.take(key));
  if (given != nullptr) *given = walk.answers();
  return walk.score();
}

}  // namespace orvane
