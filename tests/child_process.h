// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built calculator as a child process with a chosen environment.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace orvane::test {

struct Finished {
  std::string output;  // all of standard output
  int status;          // as waitpid reports it
  std::string errors;  // all of standard error
};

// How standard input reaches the program. With nonblocking_pipe both its input
// and output are pipes in O_NONBLOCK mode, and the output is read slowly, so
// that the program meets EAGAIN on both sides.
enum class Feed { file, pipe, nonblocking_pipe };

// Returns all that can be read from `fd` until its end; with `slowly`, a little
// at a time with pauses between.
inline std::string read_to_end(int fd, bool slowly = false) {
  std::string text;
  std::vector<char> buffer(slowly ? 4096 : 1 << 16);
  for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) {
    text.append(buffer.data(), static_cast<std::size_t>(n));
    if (slowly) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return text;
}

inline std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Returns this process's environment with `extra` settings added (or replaced).
inline std::vector<std::string> inherited_env(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting(*entry);
    const std::string name = setting.substr(0, setting.find('=') + 1);
    bool replaced = false;
    for (const std::string& e : extra) replaced = replaced || e.starts_with(name);
    if (!replaced) env.push_back(setting);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Runs `program` with `input` on standard input (from a file or a pipe) and
// exactly the environment `env`; returns its output and exit status.
inline Finished run_program(const std::string& program, const std::string& input,
                            std::vector<std::string> env, Feed feed,
                            std::vector<std::string> arguments = {}) {
  int input_fd = -1;
  int writer_fd = -1;
  if (feed == Feed::file) {
    char name[] = "/tmp/orvane-input-XXXXXX";
    input_fd = mkstemp(name);
    unlink(name);
    if (write(input_fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
      std::abort();
    lseek(input_fd, 0, SEEK_SET);
  } else {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    input_fd = fds[0];
    writer_fd = fds[1];
  }
  int output_pipe[2];
  int error_pipe[2];
  if (pipe(output_pipe) != 0 || pipe(error_pipe) != 0) std::abort();
  if (feed == Feed::nonblocking_pipe) {
    fcntl(input_fd, F_SETFL, fcntl(input_fd, F_GETFL) | O_NONBLOCK);
    fcntl(output_pipe[1], F_SETFL, fcntl(output_pipe[1], F_GETFL) | O_NONBLOCK);
  }

  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = c_strings(argv_strings);
  std::vector<char*> envp = c_strings(env);
  // A program that ends without reading all its input must not end this
  // process: the writer gets EPIPE instead. The program gets the default back.
  (void)signal(SIGPIPE, SIG_IGN);
  const pid_t pid = fork();
  if (pid == 0) {
    (void)signal(SIGPIPE, SIG_DFL);
    dup2(input_fd, STDIN_FILENO);
    dup2(output_pipe[1], STDOUT_FILENO);
    dup2(error_pipe[1], STDERR_FILENO);
    if (writer_fd >= 0) close(writer_fd);
    close(output_pipe[0]);
    close(error_pipe[0]);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(input_fd);
  close(output_pipe[1]);
  close(error_pipe[1]);
  std::thread writer;
  if (writer_fd >= 0) {
    writer = std::thread([&input, writer_fd] {
      std::size_t done = 0;
      while (done < input.size()) {
        const ssize_t n = write(writer_fd, input.data() + done, input.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      close(writer_fd);
    });
  }
  Finished finished{{}, 0, {}};
  std::thread error_reader(
      [&finished, &error_pipe] { finished.errors = read_to_end(error_pipe[0]); });
  finished.output = read_to_end(output_pipe[0], feed == Feed::nonblocking_pipe);
  close(output_pipe[0]);
  error_reader.join();
  close(error_pipe[0]);
  if (writer.joinable()) writer.join();
  waitpid(pid, &finished.status, 0);
  return finished;
}

// Runs `program` with `arguments` and this process's environment, its output
// discarded, and returns its exit status. For programs that leave a daemon
// behind, which would hold a pipe open.
inline int run_quietly(const std::string& program, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv = c_strings(arguments);
  const pid_t pid = fork();
  if (pid == 0) {
    (void)signal(SIGPIPE, SIG_DFL);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace orvane::test
