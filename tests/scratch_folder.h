// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of its own for one test, or one fixture, made fresh under /tmp and
// removed with what it holds: no two runs of the suite share one.
#pragma once

#include <stdlib.h>

#include <string>

#include "child_process.h"

namespace orvane::test {

class ScratchFolder {
 public:
  ScratchFolder() {
    if (mkdtemp(path_.data()) == nullptr) path_.clear();
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    if (!path_.empty()) run_quietly("/bin/rm", {"-rf", path_});
  }
  // Empty where no folder could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_ = "/tmp/orvane-test-XXXXXX";
};

}  // namespace orvane::test
