// SPDX-License-Identifier: GPL-3.0-or-later
// Checks format_result against format_result_exactly, its reference, on many
// doubles: format_check COUNT [SEED] [THREADS]. A third of the values are the
// kind lines give (quotients, sums and products of literals of 1 to 6
// digits), a third random doubles below 10^12 in magnitude with a random
// binary exponent (where the fast path is taken), a third random bit patterns.
// Prints the counts and the first disagreement; exits 1 on any.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "text/format_result.h"

namespace {

using orvane::ResultBuffer;

// Returns a value a line could give, from literals of 1 to 6 digits.
double line_value(std::mt19937_64& random) {
  std::uniform_int_distribution<int> digits(1, 6);
  auto literal = [&] {
    const int count = digits(random);
    std::uniform_int_distribution<std::uint64_t> value(
        0, static_cast<std::uint64_t>(std::pow(10, count) - 1));
    return static_cast<double>(value(random));
  };
  const double a = literal();
  const double b = literal();
  const double c = literal();
  switch (random() % 6) {
    case 0: return a / b;
    case 1: return a / b + c;
    case 2: return a * b / c;
    case 3: return (a - b) / c;
    case 4: return a / b / c;
    default: return c - a / b;
  }
}

// Returns a double below 10^12 in magnitude with any of the binary exponents
// from -70 to 40 and a random mantissa and sign.
double small_value(std::mt19937_64& random) {
  const std::uint64_t mantissa = random() & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t exponent = std::uint64_t{1023 - 70} + random() % 110;
  const std::uint64_t sign = random() & (std::uint64_t{1} << 63);
  return std::bit_cast<double>(sign | exponent << 52 | mantissa);
}

double any_bits(std::mt19937_64& random) { return std::bit_cast<double>(random()); }

struct Tally {
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> below_limit{0};  // finite non-integers below 10^12
  std::atomic<std::uint64_t> differing{0};
  std::mutex first_lock;
  std::string first;
};

// Checks `count` values from the generator seeded with `seed`.
void check(std::uint64_t count, std::uint64_t seed, Tally& tally) {
  std::mt19937_64 random(seed);
  ResultBuffer fast_text;
  ResultBuffer exact_text;
  std::uint64_t below = 0;
  std::uint64_t differing = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const double value = i % 3 == 0   ? line_value(random)
                         : i % 3 == 1 ? small_value(random)
                                      : any_bits(random);
    if (std::fabs(value) < 1e12 && value != std::trunc(value)) ++below;
    const auto fast = orvane::format_result(value, fast_text);
    const auto exact = orvane::format_result_exactly(value, exact_text);
    if (fast == exact) continue;
    if (differing++ == 0) {
      const std::lock_guard<std::mutex> hold(tally.first_lock);
      if (tally.first.empty()) {
        char bits[32];
        (void)std::snprintf(bits, sizeof bits, "%016llx",
                            static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
        tally.first =
            std::string(bits) + ": " + std::string(fast) + " against " + std::string(exact);
      }
    }
  }
  tally.checked += count;
  tally.below_limit += below;
  tally.differing += differing;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    (void)std::fprintf(stderr, "usage: format_check COUNT [SEED] [THREADS]\n");
    return 2;
  }
  const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10))
                                    : std::max(1U, std::thread::hardware_concurrency());
  Tally tally;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    const std::uint64_t share = count / threads + (t < count % threads ? 1 : 0);
    workers.emplace_back(check, share, seed * 1000003 + t, std::ref(tally));
  }
  for (auto& worker : workers) worker.join();
  std::printf("%llu values checked, %llu of them non-integers below 10^12, %llu differ\n",
              static_cast<unsigned long long>(tally.checked.load()),
              static_cast<unsigned long long>(tally.below_limit.load()),
              static_cast<unsigned long long>(tally.differing.load()));
  if (tally.differing != 0) std::printf("first: %s\n", tally.first.c_str());
  return tally.differing == 0 ? 0 : 1;
}
