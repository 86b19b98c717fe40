#include "components/talvex_shields/engine/compiled_regex.h"

#include <re2/re2.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/fixed_expressions.h"
#include "components/talvex_shields/engine/regex_manager.h"

namespace adblock {
namespace {

TEST(CompiledRegexTest, KindsAndDescriptions) {
  EXPECT_EQ(compile_filter_regex(FilterPattern::Empty(), false, false, false).kind(),
            CompiledRegex::Kind::kMatchAll);
  EXPECT_EQ(compile_filter_regex(FilterPattern::AnyOf({"a*", ""}), false, false, false)
                .Describe(),
            ".*");
  CompiledRegex anchored =
      compile_filter_regex(FilterPattern::Simple("ad^"), true, true, false);
  EXPECT_EQ(anchored.Describe(), R"(^ad(?:[^\w\d\._%-]|$)$)");
  CompiledRegex set = compile_filter_regex(FilterPattern::AnyOf({"a*b", "/x\\/y\\:z/"}),
                                           false, false, false);
  EXPECT_EQ(set.kind(), CompiledRegex::Kind::kSet);
  CompiledRegex full = compile_filter_regex(FilterPattern::Simple("/x\\/y\\:z/"), false,
                                            false, true);
  EXPECT_EQ(full.Describe(), "x/y:z");
  EXPECT_TRUE(full.Matches("ax/y:zb"));
  CompiledRegex invalid =
      compile_filter_regex(FilterPattern::Simple("/a(/"), false, false, true);
  EXPECT_EQ(invalid.kind(), CompiledRegex::Kind::kInvalid);
  EXPECT_EQ(invalid.Describe(), "ERROR");
  EXPECT_FALSE(invalid.Matches("a("));
}

// Classes mean their Unicode sets whichever form runs: the ASCII form on
// ASCII text, the Unicode form on other text.
TEST(CompiledRegexTest, UnicodeClassesOnAsciiAndOtherText) {
  CompiledRegex word = compile_filter_regex(FilterPattern::Simple("/^\\w+=\\d\\s\\S$/"),
                                            false, false, true);
  EXPECT_TRUE(word.Matches("ab_1=2\x0Bx"));
  EXPECT_TRUE(word.Matches("\xC3\xA9t\xC3\xA9=\xD9\xA3\xE3\x80\x80\xC3\xA9"));
  EXPECT_FALSE(word.Matches("a-b=1 x"));
  EXPECT_FALSE(word.Matches("\xC2\xA9=1 x"));  // the copyright sign is no word character
  CompiledRegex set = compile_filter_regex(
      FilterPattern::AnyOf({"/a\\d{3}/", "/^x.{5,}y$/", "/\\bz\\b/"}), false, false, true);
  EXPECT_EQ(set.kind(), CompiledRegex::Kind::kSet);
  EXPECT_TRUE(set.Matches("--a123"));
  EXPECT_TRUE(set.Matches("x12345y"));
  EXPECT_TRUE(set.Matches("x\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9y"));
  EXPECT_TRUE(set.Matches("a z b"));
  EXPECT_FALSE(set.Matches("a12 x1y"));
}

TEST(CompiledRegexTest, HostileExpressionsAreRefusedNotFatal) {
  // Nesting beyond the budget.
  std::string deep = "/" + std::string(300, '(') + "a" + std::string(300, ')') + "/";
  EXPECT_EQ(compile_filter_regex(FilterPattern::Simple(deep), false, false, true).kind(),
            CompiledRegex::Kind::kInvalid);
  // A program larger than the memory budget.
  std::string huge = "/(?:a{1000}){1000}/";
  EXPECT_EQ(compile_filter_regex(FilterPattern::Simple(huge), false, false, true).kind(),
            CompiledRegex::Kind::kInvalid);
  // Unbalanced brackets.
  EXPECT_EQ(compile_filter_regex(FilterPattern::Simple("/[a/"), false, false, true).kind(),
            CompiledRegex::Kind::kInvalid);
}

// The hand-written wildcard form must accept exactly what the expression text
// accepts through the regex library.
TEST(CompiledRegexTest, WildcardProgramAgreesWithExpression) {
  std::mt19937 random(7);
  std::map<std::string, std::unique_ptr<re2::RE2>> compiled;
  const std::string pattern_alphabet = "a.*^/";
  const std::string text_alphabet = "ab./-_%?=\xC3\xA9";
  for (int round = 0; round < 1500; ++round) {
    std::string pattern;
    const int pattern_length = 1 + random() % 4;
    for (int i = 0; i < pattern_length; ++i) {
      pattern.push_back(pattern_alphabet[random() % pattern_alphabet.size()]);
    }
    std::string text;
    const int text_length = random() % 9;
    for (int i = 0; i < text_length; ++i) {
      const char c = text_alphabet[random() % (text_alphabet.size() - 1)];
      if (c == '\xC3') {
        text += "\xC3\xA9";
      } else {
        text.push_back(c);
      }
    }
    const bool left = random() % 2;
    const bool right = random() % 2;
    std::string expression = pattern_to_expression_text(pattern);
    if (left) expression.insert(0, "^");
    if (right) expression.push_back('$');
    // Unicode classes make compiling slow: one compile per expression.
    auto& slot = compiled[expression];
    if (!slot) slot = std::make_unique<re2::RE2>(translate_unicode_classes(expression));
    const re2::RE2& regex = *slot;
    ASSERT_TRUE(regex.ok()) << expression;
    auto program = WildcardProgram::Create(pattern, left, right);
    if (!program) {
      // Only patterns with "^^" before their end are left to the regex
      // library.
      EXPECT_NE(pattern.find("^^"), std::string::npos) << pattern;
      continue;
    }
    EXPECT_EQ(program->Matches(text), re2::RE2::PartialMatch(text, regex))
        << "pattern " << pattern << " left " << left << " right " << right << " text "
        << text;
  }
}

TEST(CompiledRegexTest, RequiredLiterals) {
  const struct {
    const char* pattern;
    bool full_regex;
    const char* literal;  // nullptr: none
  } cases[] = {
      {"/banner/*/img^", false, "/banner/"},
      {"=awq9r1rnl*apikey=", false, "=awq9r1rnl"},
      {"a*b", false, nullptr},
      {"/(https?:\\/\\/)217\\.182\\.11\\..{100,}/", true, "217.182.11."},
      {"/^https?:\\/\\/s3\\.*\\.amazonaws\\.com\\/[a-f0-9]{45,}/", true, ".amazonaws.com/"},
      {"/ads?x/", true, "ad"},
      {"/abc+d/", true, "abc"},
      {"/a|bcdef/", true, nullptr},
      {"/(a|b)cdef/", true, "cdef"},
      {"/\\x41bcd/", true, "bcd"},
      {"/\\x{41}bcd/", true, "bcd"},
      {"/\\p{L}xyz/", true, "xyz"},
      {"/\\d{3}xy/", true, "xy"},
      {"/[a-z]+zz/", true, "zz"},
      {"/\\Qab.cd\\E/", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::optional<std::string> literal = required_literal(c.pattern, c.full_regex);
    if (c.literal) {
      EXPECT_EQ(literal, std::string(c.literal));
    } else {
      EXPECT_FALSE(literal);
    }
  }
}

// A literal said to be required is in every text the expression matches.
TEST(CompiledRegexTest, RequiredLiteralsHoldForMatches) {
  std::mt19937 random(11);
  const std::string alphabet = "ab.-/";
  const char* patterns[] = {"/a.b/", "/ab?a/", "/(ab)+b./", "/a[b.]-b/", "/ab*-/",
                            "/a{2}b/", "/^ab$/", "/a+b/"};
  for (const char* pattern : patterns) {
    std::optional<std::string> literal = required_literal(pattern, true);
    CompiledRegex regex =
        compile_filter_regex(FilterPattern::Simple(pattern), false, false, true);
    for (int round = 0; round < 400; ++round) {
      std::string text;
      const int length = random() % 7;
      for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
      if (literal && regex.Matches(text)) {
        EXPECT_NE(text.find(*literal), std::string::npos) << pattern << " " << text;
      }
    }
  }
}

// The store reads a cheaper clock than MonotonicClock::now(): it must count
// on the same base (a few ms behind at most), or expressions would be
// stamped and discarded against a different timeline than the policy's.
TEST(RegexManagerTest, ItsClockCountsOnTheMonotonicClocksBase) {
  RegexManager manager;
  for (int i = 0; i < 3; ++i) {
    const MonotonicTime before = MonotonicClock::now();
    manager.Cleanup();
    const MonotonicTime after = MonotonicClock::now();
    EXPECT_LE(manager.now(), after);
    EXPECT_GE(manager.now(), before - std::chrono::milliseconds(50));
  }
}

TEST(RegexManagerTest, CleanupAndDiscardPolicy) {
  struct FakeClock {
    MonotonicTime now;
  } clock{MonotonicTime() + std::chrono::hours(1)};
  auto read = [](void* context) { return static_cast<FakeClock*>(context)->now; };
  RegexManager manager;
  manager.SetClockForTesting(read, &clock);
  NetworkFilter filter;
  filter.mask = mask::kPatternWildcard;
  filter.filter = FilterPattern::Simple("a*b");
  NetworkFilter other = filter;

  manager.Cleanup();
  EXPECT_TRUE(manager.Matches(filter, "axb"));
  clock.now += std::chrono::seconds(100);
  manager.Cleanup();  // a pass runs (interval 30 s); nothing unused for 180 s
  EXPECT_TRUE(manager.Matches(other, "ab"));
  clock.now += std::chrono::seconds(80);
  manager.Cleanup();  // `filter` unused for exactly 180 s: discarded
  auto info = manager.CollectDebugInfo();
  ASSERT_EQ(info.size(), 2u);
  for (const auto& entry : info) {
    EXPECT_EQ(entry.regex.has_value(), entry.id == regex_entry_id(other));
    EXPECT_EQ(entry.usage_count, 1u);
  }
  // Used again: compiled again and counted again.
  EXPECT_TRUE(manager.Matches(filter, "ab"));
  EXPECT_EQ(manager.compiled_regex_count(), 3u);

  // Cleanups closer together than the interval do nothing.
  clock.now += std::chrono::seconds(10);
  manager.Cleanup();
  clock.now += std::chrono::hours(1);
  manager.set_policy({std::chrono::seconds(0), std::chrono::seconds(1)});
  manager.Cleanup();  // interval zero: never discards
  for (const auto& entry : manager.CollectDebugInfo()) EXPECT_TRUE(entry.regex);
  manager.Discard(regex_entry_id(other));
  for (const auto& entry : manager.CollectDebugInfo()) {
    EXPECT_EQ(entry.regex.has_value(), entry.id != regex_entry_id(other));
  }
  // A clock that goes backwards counts as no time passed.
  manager.set_policy({});
  clock.now -= std::chrono::hours(2);
  manager.Cleanup();
  EXPECT_TRUE(manager.Matches(filter, "ab"));
  for (const auto& entry : manager.CollectDebugInfo()) {
    EXPECT_EQ(entry.regex.has_value(), entry.id == regex_entry_id(filter));
  }
  // A negative interval puts no time between passes: every cleanup is one,
  // even right after the last.
  manager.set_policy({-std::chrono::seconds(1), std::chrono::seconds(1)});
  clock.now += std::chrono::seconds(2);
  manager.Cleanup();
  for (const auto& entry : manager.CollectDebugInfo()) EXPECT_FALSE(entry.regex);
  EXPECT_TRUE(manager.Matches(filter, "ab"));
  clock.now += std::chrono::seconds(1);
  manager.Cleanup();
  for (const auto& entry : manager.CollectDebugInfo()) EXPECT_FALSE(entry.regex);
}

}  // namespace
}  // namespace adblock
