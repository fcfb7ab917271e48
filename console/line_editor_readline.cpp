// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/line_editor.h"

namespace orvane {
namespace {

// The line read_line is waiting for; readline hands it to a callback.
struct PendingLine {
  bool done = false;
  std::optional<std::string> line;
};
PendingLine g_pending;
const LineEditor::Hooks* g_hooks = nullptr;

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

}  // namespace

LineEditor::LineEditor() {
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
  rl_bind_key_in_map('\t', do_nothing, emacs_standard_keymap);
  rl_bind_key_in_map('\t', do_nothing, vi_insertion_keymap);
}

std::optional<std::string> LineEditor::read_line(const Hooks& hooks) {
  g_hooks = &hooks;
  g_pending = PendingLine{};
  rl_callback_handler_install("", on_line);
  if (hooks.prepared) hooks.prepared();
  while (!g_pending.done) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, -1) < 0) {
      if (errno != EINTR) break;  // the terminal is gone: the end of input
      (void)on_signal_event();
      continue;
    }
    rl_callback_read_char();
  }
  if (!g_pending.done) rl_callback_handler_remove();
  (void)std::fflush(rl_outstream);
  g_hooks = nullptr;
  return g_pending.line;
}

void LineEditor::redraw() {
  rl_on_new_line();
  rl_redisplay();
}

void LineEditor::resize() { rl_resize_terminal(); }

void LineEditor::take_size() { rl_reset_screen_size(); }

}  // namespace orvane
