// SPDX-License-Identifier: GPL-3.0-or-later
// The record on POSIX: a descriptor opened with O_APPEND, each object one
// write(2); the last lines kept with the terminal owner, whose ending
// handler writes them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/record_file.h"
#include "terminal/terminal_owner.h"
#include "text/message_streams.h"
#include "text/messages.h"

namespace orvane {
namespace {

class PosixRecordFile final : public RecordFile {
 public:
  explicit PosixRecordFile(int fd) : fd_(fd) {}
  ~PosixRecordFile() override {
    terminal_owner::keep_last_words(fd_, "");
    close(fd_);
  }

  bool append(std::string_view lines) override {
    for (;;) {
      const ssize_t written = ::write(fd_, lines.data(), lines.size());
      if (written < 0 && errno == EINTR) continue;
      return written == static_cast<ssize_t>(lines.size());
    }
  }

  void keep_last_words(std::string_view lines) override {
    terminal_owner::keep_last_words(fd_, lines);
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<RecordFile> open_record(const std::string& path, std::string& why) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = system_reason(errno);
    return nullptr;
  }
  struct stat file {};
  struct stat input {};
  if (fstat(fd, &file) == 0 && fstat(STDIN_FILENO, &input) == 0 && file.st_dev == input.st_dev &&
      file.st_ino == input.st_ino) {
    close(fd);
    why = message("it is standard input");
    return nullptr;
  }
  return std::make_unique<PosixRecordFile>(fd);
}

}  // namespace orvane
