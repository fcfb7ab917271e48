// SPDX-License-Identifier: GPL-3.0-or-later
// The interactive library loaded with dlopen: from beside the folder of the
// running executable (as /proc/self/exe names it), else from where the build
// installs it. Neither comes from the environment.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>

#include "terminal/interactive_library.h"

namespace orvane {
namespace {

// Returns the folder of the running executable with its "/", empty where the
// system does not say.
std::string executable_folder() {
  std::array<char, 4096> path{};
  const ssize_t size = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (size <= 0) return {};
  std::string folder(path.data(), static_cast<std::size_t>(size));
  folder.erase(folder.find_last_of('/') + 1);
  return folder;
}

// Returns where the library is: beside the executable's folder where it is
// there, else the installed one.
std::string library_path() {
  const std::string folder = executable_folder();
  const std::string beside = folder + interactive_library_beside;
  return !folder.empty() && access(beside.c_str(), F_OK) == 0 ? beside : ORVANE_INTERACTIVE_LIBRARY;
}

struct Loaded {
  const InteractiveLibrary* library = nullptr;
  std::string failure;  // the loader's words, which name the file
};

// Loads the library and finds its table. The library stays loaded for the
// run, whatever came of it.
Loaded load() {
  const std::string path = library_path();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, dlerror()};
  const void* table = dlsym(handle, interactive_library_symbol);
  // The loader's words would name the file the symbol was looked for in,
  // which is not the path where another library stands in for this one.
  if (table == nullptr)
    return {nullptr, path + ": undefined symbol: " + interactive_library_symbol};
  return {static_cast<const InteractiveLibrary*>(table), {}};
}

}  // namespace

const InteractiveLibrary* interactive_library(std::string* failure) {
  static const Loaded loaded = load();
  if (failure != nullptr) *failure = loaded.failure;
  return loaded.library;
}

std::unique_ptr<TerminfoEntry> loaded_terminfo_entry() {
  const InteractiveLibrary* library = interactive_library();
  return library != nullptr ? library->terminfo_entry() : nullptr;
}

}  // namespace orvane
