#include "zelko_domains/uniform_random.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "gtest/gtest.h"

namespace zelko_domains {
namespace {

// Hands out a fixed sequence of words, then zeros.
struct WordSequence {
  std::vector<uint64_t> words;
  size_t next = 0;
  static uint64_t Next(void* context) {
    auto* self = static_cast<WordSequence*>(context);
    return self->next < self->words.size() ? self->words[self->next++] : 0;
  }
};

double DrawFrom(WordSequence& sequence) {
  return UniformRandomDoubleFrom(&WordSequence::Next, &sequence);
}

TEST(UniformRandomTest, ExponentAndSignificandFromWords) {
  struct Case {
    const char* name;
    std::vector<uint64_t> words;
    double expected;
    size_t words_drawn;
  };
  const uint64_t kTop = uint64_t{1} << 63;
  const std::vector<Case> cases = {
      // Top bit of the first word set: exponent 0, significand 0.5 + 2^-64
      // rounds to 0.5.
      {"top bit, smallest significand", {kTop, 0}, 0.5, 2},
      // The fresh word rounds up to 2^64: exactly 1.0.
      {"rounds up to one", {kTop, ~uint64_t{0}}, 1.0, 2},
      {"one leading zero bit", {kTop >> 1, 0}, 0.25, 2},
      {"one zero word", {0, kTop, 0}, std::ldexp(0.5, -64), 3},
      {"all seventeen words zero", std::vector<uint64_t>(17, 0), 0.0, 17},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    WordSequence sequence{test_case.words};
    EXPECT_EQ(test_case.expected, DrawFrom(sequence));
    EXPECT_EQ(test_case.words_drawn, sequence.next);
  }
}

TEST(UniformRandomTest, SystemDrawsStayInRangeAndAreSpread) {
  constexpr int kDraws = 20000;
  int upper_half = 0;
  int second_quarter = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double value = UniformRandomDouble();
    ASSERT_GE(value, 0.0);
    ASSERT_LE(value, 1.0);
    upper_half += value >= 0.5;
    second_quarter += value >= 0.25 && value < 0.5;
  }
  // Loose bounds: many standard deviations away from the expected counts.
  EXPECT_NEAR(kDraws / 2, upper_half, kDraws / 20);
  EXPECT_NEAR(kDraws / 4, second_quarter, kDraws / 20);
}

}  // namespace
}  // namespace zelko_domains
