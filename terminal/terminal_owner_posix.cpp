// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's ownership on POSIX systems. The handlers read only the state
// below, prepared before they are installed, and call only async-signal-safe
// functions; the rest of the program changes that state with the job-control
// signals held, so that no handler sees it half written.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "terminal/terminal_owner.h"

namespace orvane::terminal_owner {
namespace {

struct OwnerState {
  termios user{};      // the user's line settings
  termios in_force{};  // the settings to take back after a stop
  char enter[64]{};    // takes the calculator screen
  std::size_t enter_size = 0;
  char leave[32]{};  // gives the user's screen back
  std::size_t leave_size = 0;
  volatile std::sig_atomic_t taken = 0;         // take() has run
  volatile std::sig_atomic_t screen_taken = 0;  // the enter sequence went out
  volatile std::sig_atomic_t given_back = 0;    // the user has the terminal now
  volatile std::sig_atomic_t resumed = 0;       // after a stop, for the redraw
  volatile std::sig_atomic_t resized = 0;       // the window changed its size
};
OwnerState g_owner;

// What the ending signals' handler writes first: a record's last lines.
struct LastWords {
  int fd = -1;
  char bytes[1 << 16]{};
  std::size_t size = 0;
  volatile std::sig_atomic_t installed = 0;  // the ending handlers, without the terminal
};
LastWords g_last_words;

constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// Returns true when this process's group is the terminal's foreground group
// (or the terminal cannot say).
bool in_foreground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground < 0 || foreground == getpgrp();
}

// Stops this process, as job control does for a program that wants the
// terminal, until its group is in the foreground. An orphaned group cannot be
// stopped, so it looks again every tenth of a second.
void wait_for_foreground() {
  while (!in_foreground()) {
    (void)kill(-getpgrp(), SIGTTIN);
    if (!in_foreground()) (void)poll(nullptr, 0, 100);
  }
}

// Puts the settings to take back in force and, if the user had the screen,
// takes it again. Precondition: in the foreground.
void take_again() {
  tcsetattr(STDIN_FILENO, TCSANOW, &g_owner.in_force);
  if (g_owner.given_back == 0) return;
  g_owner.given_back = 0;
  if (g_owner.screen_taken != 0)
    (void)write_all(STDOUT_FILENO, {g_owner.enter, g_owner.enter_size});
}

// Installs `handler`; SIGTTOU is held while it runs, so that giving the terminal
// back from the background writes instead of stopping the process.
void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = 0;  // no restart: a blocked read returns for the redraw
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTTOU);
  sigaction(signal_number, &action, nullptr);
}

// Gives the terminal back, then ends the process by the same signal with its
// default action.
extern "C" void on_ending_signal(int signal_number) {
  if (g_last_words.size != 0) {
    (void)write_all(g_last_words.fd, {g_last_words.bytes, g_last_words.size});
  }
  give_back();
  install(signal_number, SIG_DFL);
  (void)raise(signal_number);
}

// A stop has ended: in the foreground the calculator takes the terminal again,
// and the loop redraws.
void after_stop() {
  if (in_foreground()) take_again();
  g_owner.resumed = 1;
}

// Gives the terminal back and stops by the default action, right here. The
// kernel discards the stop of an orphaned process group (the calculator as a
// window's own command); either way, once this goes on, the stop has ended.
extern "C" void on_stop(int) {
  const int saved_errno = errno;
  give_back();
  install(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  (void)raise(SIGTSTP);
  install(SIGTSTP, on_stop);
  after_stop();
  errno = saved_errno;
}

// Continued after any stop (Ctrl+Z, SIGSTOP, a background read).
extern "C" void on_continue(int) {
  const int saved_errno = errno;
  after_stop();
  errno = saved_errno;
}

extern "C" void on_resize(int) { g_owner.resized = 1; }

// Holds SIGTSTP and SIGCONT while it lives, so that their handlers never see
// the settings to take back half written.
class JobControlHeld {
 public:
  JobControlHeld() {
    sigset_t job_control;
    sigemptyset(&job_control);
    sigaddset(&job_control, SIGTSTP);
    sigaddset(&job_control, SIGCONT);
    sigprocmask(SIG_BLOCK, &job_control, &before_);
  }
  JobControlHeld(const JobControlHeld&) = delete;
  JobControlHeld& operator=(const JobControlHeld&) = delete;
  ~JobControlHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_{};
};

// Copies as much of `text` as `target` holds.
template <std::size_t capacity>
void keep(char (&target)[capacity], std::size_t& size, std::string_view text) {
  size = text.size() < capacity ? text.size() : capacity;
  std::memcpy(target, text.data(), size);
}

}  // namespace

void wait_until_ready(int fd, short events) {
  pollfd ready{fd, events, 0};
  (void)poll(&ready, 1, -1);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_ready(fd, POLLOUT);
      continue;
    }
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void take(std::string_view enter, std::string_view leave) {
  wait_for_foreground();  // the settings read now are the user's, not a shell's editor's
  tcgetattr(STDIN_FILENO, &g_owner.user);
  g_owner.in_force = g_owner.user;
  keep(g_owner.enter, g_owner.enter_size, enter);
  keep(g_owner.leave, g_owner.leave_size, leave);
  g_owner.taken = 1;
  for (const int signal_number : ending_signals) install(signal_number, on_ending_signal);
  install(SIGTSTP, on_stop);
  install(SIGCONT, on_continue);
  install(SIGWINCH, on_resize);
}

void screen_taken() { g_owner.screen_taken = 1; }

// In the background the shell has its own settings in place, so they are left
// alone.
void give_back() {
  if (g_owner.taken == 0 || g_owner.given_back != 0) return;
  g_owner.given_back = 1;
  if (g_owner.screen_taken != 0)
    (void)write_all(STDOUT_FILENO, {g_owner.leave, g_owner.leave_size});
  if (in_foreground()) tcsetattr(STDIN_FILENO, TCSANOW, &g_owner.user);
}

void release() {
  if (g_owner.taken == 0) return;
  for (const int signal_number : ending_signals) install(signal_number, SIG_DFL);
  install(SIGTSTP, SIG_DFL);
  install(SIGCONT, SIG_DFL);
  install(SIGWINCH, SIG_DFL);
  give_back();
}

void set_mode(Mode mode) {
  termios settings = g_owner.user;
  if (mode == Mode::key) {
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
  }
  const JobControlHeld held;
  g_owner.in_force = settings;
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

void record_settings() {
  const JobControlHeld held;
  tcgetattr(STDIN_FILENO, &g_owner.in_force);
}

bool resumed_from_stop() {
  if (g_owner.resumed == 0) return false;
  g_owner.resumed = 0;
  wait_for_foreground();
  const JobControlHeld held;
  take_again();
  return true;
}

bool window_resized() {
  if (g_owner.resized == 0) return false;
  g_owner.resized = 0;
  return true;
}

void keep_last_words(int fd, std::string_view bytes) {
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  for (const int signal_number : ending_signals) sigaddset(&ending, signal_number);
  sigprocmask(SIG_BLOCK, &ending, &before);
  g_last_words.fd = fd;
  g_last_words.size = 0;
  if (bytes.size() <= sizeof g_last_words.bytes) {
    std::memcpy(g_last_words.bytes, bytes.data(), bytes.size());
    g_last_words.size = bytes.size();
  }
  if (g_owner.taken == 0 && g_last_words.installed == 0) {
    for (const int signal_number : ending_signals) install(signal_number, on_ending_signal);
    g_last_words.installed = 1;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace orvane::terminal_owner
