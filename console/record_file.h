// SPDX-License-Identifier: GPL-3.0-or-later
// The file --record appends a quiz's record to: each object whole, with one
// write to a file opened for appending, so that two learners appending to
// one file never interleave; and the last lines kept for an ending signal.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orvane {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  virtual ~RecordFile() = default;

  // Appends `lines` with one write; returns false where it failed.
  virtual bool append(std::string_view lines) = 0;
  // Keeps `lines` to be appended, with one write, where a signal (Ctrl+C,
  // SIGTERM, SIGHUP; closing the console on Windows) ends the run; empty:
  // nothing.
  virtual void keep_last_words(std::string_view lines) = 0;
};

// Opens the file at `path` (UTF-8) for appending, made where it is not;
// nothing, with the reason in `why`, where it cannot be opened or is
// standard input itself.
std::unique_ptr<RecordFile> open_record(const std::string& path, std::string& why);

// Returns the time now in UTC as ISO 8601 writes it: 2026-12-26T11:52:03Z.
std::string utc_now();

}  // namespace orvane
