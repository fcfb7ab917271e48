// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/double_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/double_text_portable.h"

namespace orvane {
namespace {

// Takes the writer as a function pointer so that both implementations go through the same buffer
// and the same cut. The string ends at the returned ptr because the to_chars convention writes no
// terminating null.
std::string written(std::to_chars_result (*write)(char*, char*, double), double value) {
  char text[64];
  return {text, write(text, text + sizeof text, value).ptr};
}

std::string shortest_std(double value) { return written(write_double, value); }
std::string shortest_portable(double value) { return written(portable_write_double, value); }

// Values where the shortest form is hard to find: the powers of two (whose
// interval of values that read back is narrower below), the subnormals, the
// limits, the border of the plain and the exponent forms.
std::vector<double> hard_values() {
  std::vector<double> values{0.0,
                             -0.0,
                             1.0,
                             0.1,
                             1.0 / 3,
                             2.0 / 3,
                             1e5,
                             99999,
                             123456,
                             1e21,
                             1e22,
                             1e23,
                             5e-324,
                             2.2250738585072014e-308,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  // From the smallest subnormal, 2^-1074, to the largest power of two a double holds, 2^1023.
  // ldexp gives each one exactly.
  for (int power = -1074; power <= 1023; ++power) values.push_back(std::ldexp(1.0, power));
  // The range overshoots on purpose-free ends: 1e-330 underflows to zero and 1e309 overflows to
  // infinity, so a few entries repeat values already listed, which does no harm.
  for (int power = -330; power <= 310; ++power) values.push_back(std::pow(10.0, power));
  return values;
}

// The browser's shortest form is the C++ library's, on hard values and on
// random bit patterns and integers; the exponent form to every precision
// asked.
TEST(DoubleTextTest, WrittenAsTheLibraryWritesThem) {
  std::vector<double> values = hard_values();
  // A fixed seed gives the same values on every run, so a mismatch can be reproduced.
  std::mt19937_64 random(20261226);
  for (int i = 0; i < 30000; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    // Copying the bits reaches every exponent, both signs and NaNs with varied payloads, which a
    // uniform draw over a range of values would hardly do.
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
    // The low six bits choose a shift of 0 to 63, which stays below the width of the type.
    // Integers above 2^53 may be rounded by the conversion.
    values.push_back(static_cast<double>(bits >> (bits % 64)));  // integers of every size
    // The divisor runs from 1 to 9999 and so is never zero: bits of 12345 give 12345 / 2347.
    values.push_back(static_cast<double>(bits % 100000) / static_cast<double>(1 + bits % 9999));
  }
  std::size_t differ = 0;
  for (const double value : values) {
    // Comparing texts lets NaN match NaN. The counter moves only on a mismatch, so the first nine
    // are printed and the rest are just counted for the check below.
    if (shortest_portable(value) != shortest_std(value) && ++differ < 10) {
      ADD_FAILURE() << shortest_std(value) << " written " << shortest_portable(value);
    }
  }
  EXPECT_EQ(differ, 0U);
  for (const double value : hard_values()) {
    // Precision counts digits after the point: 16 gives 17 significant digits, enough to identify
    // any double, while 30 asks for digits beyond that.
    for (int precision : {0, 1, 5, 16, 17, 30}) {
      char library[600];
      char portable[600];
      const auto a = write_scientific(library, library + sizeof library, value, precision);
      const auto b =
          portable_write_scientific(portable, portable + sizeof portable, value, precision);
      EXPECT_EQ(std::string(library, a.ptr), std::string(portable, b.ptr)) << precision;
    }
  }
}

// The browser reads a text as the C++ library does: how far, whether in
// range, and to which value (left as it was out of range).
TEST(DoubleTextTest, ReadAsTheLibraryReadsThem) {
  // Among the edges, 2.4e-324 lies below half the smallest subnormal (about 2.47e-324) and
  // 2.5e-324 above it, so they round to different neighbours. The thirty ones are more digits than
  // a 64-bit integer holds.
  std::vector<std::string> texts{
      "0",
      "-0",
      "1",
      "15",
      "1.5",
      ".5",
      "5.",
      ".",
      "-",
      "-.",
      "+1",
      " 1",
      "1 ",
      "1e",
      "1e+",
      "1e-",
      "1e5",
      "1E5",
      "1e+05",
      "1.5e-3",
      "-2.5E+10x",
      "0x1p3",
      "0x10",
      "1e400",
      "-1e400",
      "1e-400",
      "4.9e-324",
      "2.4e-324",
      "2.5e-324",
      "1e-320",
      "0e999999",
      "000.000e-99999",
      "inf",
      "INF",
      "-inf",
      "infinity",
      "Infinity",
      "infinit",
      "infx",
      "nan",
      "NaN",
      "-nan",
      "nan(abc_1)",
      "nan(",
      "nan(abc",
      "nan()",
      "nanx",
      "e5",
      "--1",
      "1..2",
      "1.2.3",
      std::string("1797693134862315807937289714053034150799341327100378269361737789804449682927"
                  "6475094664901797758720709633028641669288791094655554785194040263065748867150"
                  "5820681908902000708383676273854845817711531764475730270069855571366959622842"
                  "914819860834936475292719074168444365510704342711559699508093042880177904174"
                  "497792"),  // 309 digits, about the largest double
      std::string(800, '9'),
      "0." + std::string(400, '0') + "1",
      std::string(30, '1') + "e-30"};
  std::mt19937_64 random(7);
  const std::string alphabet = "0123456789.eE+-infaINFx";
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    // Lengths run from 0 to 11, so the empty text is tried too.
    for (std::size_t n = random() % 12; n > 0; --n) text += alphabet[random() % alphabet.size()];
    texts.push_back(text);
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Random letters seldom form a long number, so each round also adds a well-formed one with up
    // to full precision.
    texts.push_back(shortest_std(value));
  }
  std::size_t differ = 0;
  for (const std::string& text : texts) {
    // Both start from the same value, so a reader that stores something where the other leaves its
    // argument alone shows up as a difference.
    double library = -7.25;
    double portable = -7.25;
    const auto a = read_double(text.data(), text.data() + text.size(), library);
    const auto b = portable_read_double(text.data(), text.data() + text.size(), portable);
    // The end pointers can be compared because both readers get the same buffer. NaNs need only
    // agree in sign, not payload; other values are compared by bits, which tells -0 from 0 where
    // == would not.
    const bool same = a.ptr == b.ptr && a.ec == b.ec &&
                      (std::isnan(library)
                           ? std::isnan(portable) && std::signbit(library) == std::signbit(portable)
                           : bits_of(library) == bits_of(portable));
    if (!same && ++differ < 10) {
      ADD_FAILURE() << "\"" << text << "\": read " << a.ptr - text.data() << " bytes to " << library
                    << " (" << static_cast<int>(a.ec) << "), the browser's " << b.ptr - text.data()
                    << " to " << portable << " (" << static_cast<int>(b.ec) << ")";
    }
  }
  EXPECT_EQ(differ, 0U);
}

}  // namespace
}  // namespace orvane
