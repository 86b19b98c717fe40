/*
 * Runs tables of inputs through parsing and comparison, then checks wildcard matching with single
 * cases. Rows that must fail also expect zero components, which ties validity to an empty vector.
 */
#include "base/version.h"

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(VersionTest, Parsing) {
  struct Case {
    const char* input;
    size_t components;
    bool valid;
  };
  const Case kCases[] = {
      {"", 0, false},
      {" ", 0, false},
      {"\t", 0, false},
      {"1", 1, true},
      {"1.", 0, false},
      {".1", 0, false},
      {"1..2", 0, false},
      {"1.2.3.4", 4, true},
      {"126.2.0.37", 4, true},
      {"0.1", 2, true},
      {"01.1", 0, false},
      {"1.01", 2, true},
      {"1.2.+3", 0, false},
      {"-1.2", 0, false},
      {"1.2a", 0, false},
      {" 1.2", 0, false},
      {"1.2 ", 0, false},
      {"4294967295.0", 2, true},
      {"4294967296.0", 0, false},
      {"1.*", 0, false},
  };
  for (const Case& c : kCases) {
    // Adds the row's input to any failure message, since all rows share the same expectations.
    SCOPED_TRACE(c.input);
    Version version(c.input);
    EXPECT_EQ(version.IsValid(), c.valid);
    // For "1." the 1 has already been read when the empty piece fails, so this also shows that no
    // partial result is kept.
    EXPECT_EQ(version.components().size(), c.components);
  }
  EXPECT_EQ(Version("1.02.3").GetString(), "1.2.3");
  EXPECT_EQ(Version("x").GetString(), "invalid");
  EXPECT_FALSE(Version(std::vector<uint32_t>{}).IsValid());
  EXPECT_EQ(Version(std::vector<uint32_t>{1, 2}).GetString(), "1.2");
}

TEST(VersionTest, Comparison) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // "1.2" against "1.10" tells numeric order from text order, which would put "1.10" first.
  const Case kCases[] = {
      {"1.0", "1.0", 0},
      {"1.0", "1", 0},
      {"1.0.0.0", "1", 0},
      {"1.0.1", "1", 1},
      {"1", "1.0.1", -1},
      {"1.2", "1.10", -1},
      {"1.9.9", "2", -1},
      {"126.2.0.37", "126.2.0.9", 1},
      {"4294967295", "4294967294", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    Version a(c.a), b(c.b);
    EXPECT_EQ(a.CompareTo(b), c.expected);
    // The operators are held to the same expected sign as CompareTo, so they cannot drift apart
    // from it.
    EXPECT_EQ(a == b, c.expected == 0);
    EXPECT_EQ(a < b, c.expected < 0);
    EXPECT_EQ(a >= b, c.expected >= 0);
  }
  EXPECT_EQ(Version(), Version("bad"));
  EXPECT_NE(Version(), Version("1"));
}

TEST(VersionTest, Wildcards) {
  EXPECT_TRUE(Version::IsValidWildcardString("1.2.*"));
  EXPECT_TRUE(Version::IsValidWildcardString("1.2"));
  EXPECT_FALSE(Version::IsValidWildcardString("*"));
  EXPECT_FALSE(Version::IsValidWildcardString("1.*.2"));
  EXPECT_EQ(Version("1.2.3").CompareToWildcardString("1.2.*"), 0);
  // The prefix has two components and both match, so a version with nothing in the wildcard's
  // place matches too.
  EXPECT_EQ(Version("1.2").CompareToWildcardString("1.2.*"), 0);
  EXPECT_EQ(Version("1.1.9").CompareToWildcardString("1.2.*"), -1);
  EXPECT_EQ(Version("1.3").CompareToWildcardString("1.2.*"), 1);
  EXPECT_EQ(Version("1.2.0").CompareToWildcardString("1.2"), 0);
}

}  // namespace
}  // namespace base
