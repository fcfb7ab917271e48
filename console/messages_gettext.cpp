// SPDX-License-Identifier: GPL-3.0-or-later
// Translations with GNU gettext, from the C library.
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <string>

#include "console/messages.h"

namespace orvane {
namespace {

constexpr const char* domain = "orvane";

// Returns share/locale beside the folder of the running executable, where an
// installation (or the build tree) keeps it; empty when there is none.
std::string locale_folder_beside_executable() {
  std::array<char, 4096> path{};
  const ssize_t size = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (size <= 0) return {};
  std::string folder(path.data(), static_cast<std::size_t>(size));
  folder.erase(folder.find_last_of('/') + 1);  // the executable's folder, with its "/"
  folder += "../share/locale";
  struct stat status {};
  return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? folder : std::string();
}

}  // namespace

void init_messages() {
  (void)std::setlocale(LC_CTYPE, "");  // translations are converted to its encoding
  (void)std::setlocale(LC_MESSAGES, "");
  const std::string beside = locale_folder_beside_executable();
  (void)bindtextdomain(domain, beside.empty() ? ORVANE_LOCALEDIR : beside.c_str());
}

const char* message(const char* english) { return dgettext(domain, english); }

bool write_message(std::FILE* stream, std::string_view text) {
  return std::fprintf(stream, "%.*s", static_cast<int>(text.size()), text.data()) >= 0;
}

Encoder messages_from_utf8(const Encoder& console) { return console; }

Encoder messages_to_console(const Encoder&) { return keep_utf8; }

}  // namespace orvane
