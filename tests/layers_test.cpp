// SPDX-License-Identifier: GPL-3.0-or-later
// The house's layers, from the includes: the engine, the text and what shows
// the method include only the C++ standard library, their own folder and the
// folders below them; what shows the method does no input or output. Their
// platforms' files (by suffix) and the layers above them are not held to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The layers held to the rule, lowest first: each may include its own
// headers and those of the layers before it.
constexpr std::string_view layers[] = {"engine", "text", "learn"};

// The C++ standard library's headers, C++20's and the C library's in their
// C++ names.
constexpr std::string_view standard_headers[] = {
    "algorithm",
    "any",
    "array",
    "atomic",
    "barrier",
    "bit",
    "bitset",
    "cassert",
    "cctype",
    "cerrno",
    "cfenv",
    "cfloat",
    "charconv",
    "chrono",
    "cinttypes",
    "climits",
    "clocale",
    "cmath",
    "codecvt",
    "compare",
    "complex",
    "concepts",
    "condition_variable",
    "coroutine",
    "csetjmp",
    "csignal",
    "cstdarg",
    "cstddef",
    "cstdint",
    "cstdio",
    "cstdlib",
    "cstring",
    "ctime",
    "cuchar",
    "cwchar",
    "cwctype",
    "deque",
    "exception",
    "execution",
    "filesystem",
    "format",
    "forward_list",
    "fstream",
    "functional",
    "future",
    "initializer_list",
    "iomanip",
    "ios",
    "iosfwd",
    "iostream",
    "istream",
    "iterator",
    "latch",
    "limits",
    "list",
    "locale",
    "map",
    "memory",
    "memory_resource",
    "mutex",
    "new",
    "numbers",
    "numeric",
    "optional",
    "ostream",
    "queue",
    "random",
    "ranges",
    "ratio",
    "regex",
    "scoped_allocator",
    "semaphore",
    "set",
    "shared_mutex",
    "source_location",
    "span",
    "sstream",
    "stack",
    "stdexcept",
    "stop_token",
    "streambuf",
    "string",
    "string_view",
    "syncstream",
    "system_error",
    "thread",
    "tuple",
    "type_traits",
    "typeindex",
    "typeinfo",
    "unordered_map",
    "unordered_set",
    "utility",
    "valarray",
    "variant",
    "vector",
    "version",
};

// What shows the method reads and writes nothing: these are refused there.
constexpr std::string_view input_output_headers[] = {"cstdio", "iostream", "fstream", "chrono"};

// The suffixes of a platform's files, which sit beside their interface.
constexpr std::string_view platform_suffixes[] = {"_posix",    "_windows",  "_gettext", "_iconv",
                                                  "_readline", "_terminfo", "_mimalloc"};

template <std::size_t N>
bool listed(const std::string_view (&list)[N], std::string_view name) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

bool is_platform_file(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  return std::any_of(std::begin(platform_suffixes), std::end(platform_suffixes),
                     [&stem](std::string_view suffix) { return stem.ends_with(suffix); });
}

// Returns the layer a folder is, or std::size(layers) for one above them all.
std::size_t layer_of(std::string_view folder) {
  return static_cast<std::size_t>(std::find(std::begin(layers), std::end(layers), folder) -
                                  std::begin(layers));
}

// Drops the blanks and tabs at the start of `text`.
void skip_blanks(std::string_view& text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
}

// Returns what is wrong with the includes of `text`, a file of layer `layer`:
// one line for each include it may not have.
std::vector<std::string> include_faults(std::size_t layer, const std::string& text) {
  std::vector<std::string> faults;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::string_view rest(line);
    skip_blanks(rest);
    if (!rest.starts_with('#')) continue;
    rest.remove_prefix(1);
    skip_blanks(rest);
    if (!rest.starts_with("include")) continue;
    rest.remove_prefix(7);
    skip_blanks(rest);
    if (rest.size() < 2) {
      faults.push_back(line);
      continue;
    }
    const char close = rest[0] == '<' ? '>' : '"';
    const std::string_view name = rest.substr(1, rest.find(close, 1) - 1);
    if (close == '>') {
      if (!listed(standard_headers, name)) {
        faults.push_back(line + ": not the standard library's");
      } else if (layers[layer] == "learn" && listed(input_output_headers, name)) {
        faults.push_back(line + ": input or output in what shows the method");
      }
      continue;
    }
    const std::string_view folder = name.substr(0, name.find('/'));
    if (name.find('/') == std::string_view::npos || layer_of(folder) > layer) {
      faults.push_back(line + ": not of its own layer or a lower one");
    }
  }
  return faults;
}

TEST(LayersTest, EachLayerIncludesOnlyItselfAndWhatLiesBelow) {
  std::size_t files = 0;
  for (std::size_t layer = 0; layer < std::size(layers); ++layer) {
    const std::filesystem::path folder = std::filesystem::path(SOURCE_DIR) / layers[layer];
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::filesystem::path& file = entry.path();
      if (file.extension() != ".h" && file.extension() != ".cpp") continue;
      if (is_platform_file(file)) continue;
      std::ifstream in(file);
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      ++files;
      for (const std::string& fault : include_faults(layer, text)) {
        ADD_FAILURE() << file.string() << ": " << fault;
      }
    }
  }
  EXPECT_GT(files, 20U) << "the layers' folders were not found under " << SOURCE_DIR;
}

// The rule itself, on includes a change could bring.
TEST(LayersTest, TheRuleRefusesWhatDoesNotBelong) {
  const struct {
    std::string_view layer;
    const char* include;
    bool refused;
  } cases[] = {
      {"learn", "#include <cstdio>", true},
      {"learn", "#include <chrono>", true},
      {"learn", "#include \"terminal/terminal.h\"", true},
      {"learn", "#include \"console/options.h\"", true},
      {"learn", "#include <unistd.h>", true},
      {"learn", "#include \"text/shown.h\"", false},
      {"learn", "#include \"engine/step_observer.h\"", false},
      {"learn", "#include <vector>", false},
      {"text", "#include \"learn/trace.h\"", true},
      {"text", "#include <libintl.h>", true},
      {"text", "#include <cstdio>", false},
      {"engine", "#include \"text/shown.h\"", true},
      {"engine", "#include \"sibling.h\"", true},
      {"engine", "  #  include <cstdint>", false},
      {"engine", "  #  include <windows.h>", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!include_faults(layer_of(c.layer), c.include).empty(), c.refused)
        << c.layer << ": " << c.include;
  }
}

}  // namespace
