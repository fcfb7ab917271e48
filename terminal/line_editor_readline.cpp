// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/line_editor.h"

namespace orvane {
namespace {

// The line read_line is waiting for; readline hands it to a callback.
struct PendingLine {
  bool done = false;
  std::optional<std::string> line;
};
PendingLine g_pending;
const LineEditor::Hooks* g_hooks = nullptr;

// The line as it stood before the key readline is handling now, to put back
// when the key made it longer than the limit: its text, cursor and mark, and
// the top of the undo list with the bounds of that entry, which readline
// extends in place when it adds one more typed character.
struct LineBefore {
  std::string text;
  int point = 0;
  int mark = 0;
  UNDO_LIST* undo = nullptr;
  int undo_start = 0;
  int undo_end = 0;
};
LineBefore g_before;
int g_max_bytes = 0;
bool g_refused = false;  // input was refused since the bell last rang

void remember_line() {
  g_before.text.assign(rl_line_buffer, static_cast<std::size_t>(rl_end));
  g_before.point = rl_point;
  g_before.mark = rl_mark;
  g_before.undo = rl_undo_list;
  if (rl_undo_list != nullptr) {
    g_before.undo_start = rl_undo_list->start;
    g_before.undo_end = rl_undo_list->end;
  }
}

bool too_long() { return rl_end > g_max_bytes; }

// Puts the line back as it stood before the key, with the undo entries the
// key added dropped, so that an undo never brings the refused text back.
void put_line_back() {
  while (rl_undo_list != nullptr && rl_undo_list != g_before.undo) {
    UNDO_LIST* added = rl_undo_list;
    rl_undo_list = added->next;
    std::free(added->text);  // NOLINT(cppcoreguidelines-no-malloc): readline's own allocation
    std::free(added);        // NOLINT(cppcoreguidelines-no-malloc)
  }
  if (rl_undo_list != nullptr) {
    rl_undo_list->start = g_before.undo_start;
    rl_undo_list->end = g_before.undo_end;
  }
  rl_replace_line(g_before.text.c_str(), 0);
  rl_point = g_before.point;
  rl_mark = g_before.mark;
}

// Text that a key inserted at one place of the line.
struct Insertion {
  std::size_t at;
  std::size_t size;
};

// Returns where `after` is `before` with text inserted at one place: at the
// cursor where that fits (typing, a paste, a yank), else after the longest
// common beginning (vi's put after the cursor); nullopt for any other change.
std::optional<Insertion> insertion_between(std::string_view before, std::size_t point,
                                           std::string_view after) {
  if (after.size() <= before.size()) return std::nullopt;
  const std::size_t size = after.size() - before.size();
  const auto inserted_at = [&](std::size_t at) {
    return after.substr(0, at) == before.substr(0, at) &&
           after.substr(at + size) == before.substr(at);
  };
  if (point <= before.size() && inserted_at(point)) return Insertion{point, size};
  std::size_t common = 0;
  while (common < before.size() && before[common] == after[common]) ++common;
  if (inserted_at(common)) return Insertion{common, size};
  return std::nullopt;
}

// Returns how many leading bytes of `text` are whole characters of the
// locale's encoding that fit in `room` bytes; a byte that starts no character
// counts as one.
std::size_t whole_characters_within(std::string_view text, std::size_t room) {
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = std::mbrlen(text.data() + at, text.size() - at, &state);
    if (length == static_cast<std::size_t>(-2)) break;  // a character cut short
    if (length == static_cast<std::size_t>(-1) || length == 0) {
      length = 1;
      state = std::mbstate_t{};
    }
    if (at + length > room) break;
    at += length;
  }
  return at;
}

// Refuses what a key added past the limit: puts the line back as it stood
// before the key and, where the key inserted text at one place (a paste, the
// characters readline read ahead with a typed one, a yank), inserts again as
// many whole characters of it as fit.
void keep_within_limit() {
  const std::string after(rl_line_buffer, static_cast<std::size_t>(rl_end));
  put_line_back();
  const std::optional<Insertion> insertion =
      insertion_between(g_before.text, static_cast<std::size_t>(g_before.point), after);
  if (!insertion) return;
  const std::string_view added = std::string_view(after).substr(insertion->at, insertion->size);
  const std::size_t kept =
      whole_characters_within(added, static_cast<std::size_t>(g_max_bytes) - g_before.text.size());
  if (kept == 0) return;
  rl_point = static_cast<int>(insertion->at);
  rl_insert_text(std::string(added.substr(0, kept)).c_str());
}

// Returns true when more input waits: the rest of a paste, or of a burst.
bool input_waiting() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return rl_pending_input != 0 || poll(&input, 1, 0) > 0;
}

// A line over the limit is never drawn: what the key added is refused first.
// Readline draws after each key it runs, and may run a key it read ahead (a
// Backspace pushed back after a paste) within the same call: the refusal
// comes here, before that key, and the line as drawn is the one the next key
// is measured against.
extern "C" void redisplay_within_limit() {
  if (too_long()) {
    keep_within_limit();
    g_refused = true;
  }
  rl_redisplay();
  remember_line();
}

// Returns true when `line` would add something to the history.
bool worth_remembering(const char* line) {
  if (line[0] == '\0' || line[0] == '#') return false;
  if (history_length == 0) return true;
  const HIST_ENTRY* last = history_get(history_base + history_length - 1);
  return last == nullptr || std::strcmp(last->line, line) != 0;
}

// Takes the finished line from readline; nullptr is the end of input.
extern "C" void on_line(char* line) {
  rl_callback_handler_remove();  // no new prompt: the calculator answers first
  g_pending.done = true;
  if (line == nullptr) return;
  if (worth_remembering(line)) add_history(line);
  g_pending.line = line;
  std::free(line);  // NOLINT(cppcoreguidelines-no-malloc): readline's own allocation
}

extern "C" int on_signal_event() {
  if (g_hooks != nullptr && g_hooks->interrupted) g_hooks->interrupted();
  return 0;
}

// Tab and the other completion keys complete nothing: no file names.
extern "C" char** complete_nothing(const char*, int, int) {
  rl_attempted_completion_over = 1;
  return nullptr;
}

extern "C" int do_nothing(int, int) { return 0; }

// A key that ends the line inside a numeric argument (M-8 then Enter, or in
// the C locale a byte over 0x7f, which is a Meta key there) leaves the line
// accepted but not handed over: readline's callback mode returns from an
// argument without finishing the line, and would finish it only with the
// next key, which it would first apply to the line (the key meant for the
// pause, a digit typed after, Ctrl+D). This hands readline one key bound to
// nothing for a moment, so that it finishes the line as it stands.
void finish_accepted_line() {
  constexpr int key = 'A' - '@';  // Ctrl+A, bound back as it was (NUL cannot be pushed)
  const Keymap map = rl_get_keymap();
  const KEYMAP_ENTRY before = map[key];
  map[key] = KEYMAP_ENTRY{ISFUNC, do_nothing};
  rl_execute_next(key);
  rl_callback_read_char();
  map[key] = before;
}

// Ctrl+L: the screen cleared and drawn once, the line and its cursor after it.
extern "C" int clear_and_redraw(int, int) {
  if (g_hooks != nullptr && g_hooks->clear_screen) g_hooks->clear_screen();
  rl_on_new_line();
  rl_redisplay();
  return 0;
}

// GNU readline's editor. Readline keeps its state in globals, so there is one
// editor at a time; the state of this file is its.
class ReadlineEditor final : public LineEditor {
 public:
  explicit ReadlineEditor(std::size_t max_bytes);
  std::optional<std::string> read_line(const Hooks& hooks) override;
  void redraw() override;
  void resize() override { rl_resize_terminal(); }
  void take_size() override { rl_reset_screen_size(); }
};

ReadlineEditor::ReadlineEditor(std::size_t max_bytes) {
  g_max_bytes = static_cast<int>(max_bytes);
  rl_readline_name = "orvane";
  rl_catch_signals = 0;
  rl_catch_sigwinch = 0;
  rl_change_environment = 0;  // LINES and COLUMNS stay as the user set them
  rl_attempted_completion_function = complete_nothing;
  rl_signal_event_hook = on_signal_event;
  rl_instream = stdin;
  rl_outstream = stdout;
  // A pasted line ends at its line feed as a typed one does, and the terminal
  // gets no paste mode of its own; the user's inputrc, read next, may say else.
  rl_variable_bind("enable-bracketed-paste", "off");
  rl_initialize();
  // Only now: with a redisplay function of its own set before, readline
  // takes the terminal for a dumb one, which cannot move the cursor up, and
  // scrolls a long line sideways instead of wrapping it.
  rl_redisplay_function = redisplay_within_limit;
  rl_bind_key_in_map('\t', do_nothing, emacs_standard_keymap);
  rl_bind_key_in_map('\t', do_nothing, vi_insertion_keymap);
  constexpr int ctrl_l = 'L' - '@';
  for (Keymap map : {emacs_standard_keymap, vi_insertion_keymap, vi_movement_keymap}) {
    rl_bind_key_in_map(ctrl_l, clear_and_redraw, map);
  }
}

std::optional<std::string> ReadlineEditor::read_line(const Hooks& hooks) {
  g_hooks = &hooks;
  g_pending = PendingLine{};
  g_refused = false;
  rl_callback_handler_install("", on_line);
  if (hooks.prepared) hooks.prepared();
  while (!g_pending.done) {
    // A key readline read and has not acted on yet (the one after a numeric
    // argument) goes to it first: the terminal may have nothing more to say.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (rl_pending_input == 0 && poll(&input, 1, -1) < 0) {
      if (errno != EINTR) break;  // the terminal is gone: the end of input
      (void)on_signal_event();
      continue;
    }
    remember_line();
    rl_callback_read_char();
    if (!g_pending.done && rl_done != 0) finish_accepted_line();
    if (!g_pending.done && too_long()) {
      keep_within_limit();
      rl_redisplay();
      g_refused = true;
    }
    if (g_refused && !input_waiting()) {
      rl_ding();  // once for a burst of refused input
      g_refused = false;
    }
  }
  if (!g_pending.done) rl_callback_handler_remove();
  (void)std::fflush(rl_outstream);
  g_hooks = nullptr;
  return g_pending.line;
}

void ReadlineEditor::redraw() {
  rl_on_new_line();
  rl_redisplay();
}

}  // namespace

std::unique_ptr<LineEditor> readline_editor(std::size_t max_bytes) {
  return std::make_unique<ReadlineEditor>(max_bytes);
}

}  // namespace orvane
