// SPDX-License-Identifier: GPL-3.0-or-later
// Translations with GNU gettext, from the C library, in UTF-8 whatever the
// locale's encoding; both standard streams take the locale's encoding.
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "text/message_streams.h"
#include "text/messages.h"

namespace orvane {
namespace {

constexpr const char* domain = "orvane";

// The locale's encoding, which both standard streams are written in.
Encoding& streams() {
  static Encoding encoding;
  return encoding;
}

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
  streams() = locale_encoding();
  (void)std::setlocale(LC_MESSAGES, "");
  const std::string beside = locale_folder_beside_executable();
  (void)bindtextdomain(domain, beside.empty() ? ORVANE_LOCALEDIR : beside.c_str());
  (void)bind_textdomain_codeset(domain, "UTF-8");
  // The C library's own words (strerror's) come in UTF-8 too.
  (void)bind_textdomain_codeset("libc", "UTF-8");
}

// Each message is decided once, when it is first looked up.
const char* message(const char* english) {
  static std::unordered_map<const char*, const char*> decided;
  const auto known = decided.find(english);
  if (known != decided.end()) return known->second;
  const char* translated = dgettext(domain, english);
  const char* shown = streams().holds(translated) ? translated : english;
  decided.emplace(english, shown);
  return shown;
}

const Encoding& stream_encoding(std::FILE*) { return streams(); }

bool write_message(std::FILE* stream, std::string_view text) {
  const std::string bytes = streams().encode(text).value_or(std::string(text));
  return std::fprintf(stream, "%.*s", static_cast<int>(bytes.size()), bytes.data()) >= 0;
}

// strerror's words are the C library's translation, in UTF-8 (init_messages
// binds its domain so); strerrordesc_np's are the English ones.
std::string system_reason(int error) {
  std::string reason = std::strerror(error);
  if (streams().holds(reason)) return reason;
  const char* english = strerrordesc_np(error);
  return english != nullptr ? english : reason;
}

}  // namespace orvane
