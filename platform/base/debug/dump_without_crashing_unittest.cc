/*
 * Checks the rate limit, the crash keys seen during a dump and the cutting of copied text. The
 * fixture swaps in a dump function that counts calls and saves one key, and a mock clock lets the
 * tests pass hours at once.
 */
#include "base/debug/dump_without_crashing.h"

#include "base/debug/alias.h"
#include "base/debug/crash_logging.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base::debug {
namespace {

int g_dumps = 0;
std::string g_url_at_dump;

void CountingDump() {
  ++g_dumps;
  // Read during the dump itself, because the scoped key may be gone by the time a test looks.
  g_url_at_dump = GetCrashKeyValue("Test-url");
}

class DumpWithoutCrashingTest : public testing::Test {
 protected:
  DumpWithoutCrashingTest() {
    g_dumps = 0;
    // Dump times are process-wide, so an earlier test that used the same location would otherwise
    // block the first dump here.
    ClearMapsForTesting();
    SetDumpWithoutCrashingFunction(&CountingDump);
  }
  ~DumpWithoutCrashingTest() override {
    SetDumpWithoutCrashingFunction(nullptr);
    ClearMapsForTesting();
  }
  test::TaskEnvironment task_environment_{
      test::TaskEnvironment::TimeSource::MOCK_TIME};
};

// FROM_HERE sits inside the helper so that each call reports the same location, whichever test
// line makes it.
bool DumpFromOnePlace() { return DumpWithoutCrashing(FROM_HERE, Hours(24)); }

TEST_F(DumpWithoutCrashingTest, SamePlaceIsRateLimited) {
  EXPECT_TRUE(DumpFromOnePlace());
  EXPECT_FALSE(DumpFromOnePlace());
  task_environment_.FastForwardBy(Hours(23));
  EXPECT_FALSE(DumpFromOnePlace());
  // This brings the total to exactly 24 hours since the accepted dump; the refusal at 23 hours did
  // not restart the period.
  task_environment_.FastForwardBy(Hours(1));
  EXPECT_TRUE(DumpFromOnePlace());
  EXPECT_EQ(g_dumps, 2);
  // Another place has its own limit.
  EXPECT_TRUE(DumpWithoutCrashing(FROM_HERE, Hours(24)));
  DumpWithoutCrashingUnthrottled();
  // Two from the helper, one from the other location and one unthrottled.
  EXPECT_EQ(g_dumps, 4);
}

TEST_F(DumpWithoutCrashingTest, CrashKeysAreCutAndRestored) {
  std::string long_url(300, 'u');
  {
    SCOPED_CRASH_KEY_STRING256("Test", "url", long_url);
    EXPECT_TRUE(DumpFromOnePlace());
    // Size256 leaves room for a terminator, so 255 of the 300 bytes are kept.
    EXPECT_EQ(g_url_at_dump, std::string(255, 'u'));
    {
      SCOPED_CRASH_KEY_STRING256("Test", "url", "inner");
      EXPECT_EQ(GetCrashKeyValue("Test-url"), "inner");
    }
    // Leaving the inner scope brings back the outer value, already cut, instead of clearing the
    // key.
    EXPECT_EQ(GetCrashKeyValue("Test-url"), std::string(255, 'u'));
  }
  EXPECT_EQ(GetCrashKeyValue("Test-url"), "");
  // A multi-byte character is never split.
  SCOPED_CRASH_KEY_STRING32("Test", "utf8", std::string(30, 'a') + "\xE2\x82\xAC");
  // The text is 33 bytes and the limit is 31, which would keep one byte of the three-byte
  // character, so all of it is dropped.
  EXPECT_EQ(GetCrashKeyValue("Test-utf8"), std::string(30, 'a'));
}

TEST(AliasTest, CopiesAreCutToTheBuffer) {
  std::string text(2000, 'x');
  DEBUG_ALIAS_FOR_CSTR(copy, text.c_str(), 1024);
  EXPECT_EQ(std::string(copy), std::string(1023, 'x'));
  DEBUG_ALIAS_FOR_CSTR(small, "abc", 128);
  EXPECT_STREQ(small, "abc");
}

}  // namespace
}  // namespace base::debug
