/*
 * Exercises the C replacements for macOS calls: the executable-path query, dirname and the abort
 * report. The plain name dirname reaches mac_dirname here through the macro in mac/libgen.h.
 */
#include <errno.h>
#include <limits.h>

#include <cstring>
#include <string>

#include "gtest/gtest.h"
#include "mac/abort_report.h"
#include "mac/dyld.h"
#include "mac/libgen.h"

namespace {

TEST(MacShimsTest, ExecutablePathReportsItsLengthThenFills) {
  uint32_t size = 0;
  ASSERT_EQ(-1, _NSGetExecutablePath(nullptr, &size));
  ASSERT_GT(size, 1u);

  std::string path(size, 'x');
  // One byte short leaves no room for the NUL, so the call must fail and put the full size back.
  uint32_t short_size = size - 1;
  EXPECT_EQ(-1, _NSGetExecutablePath(path.data(), &short_size));
  EXPECT_EQ(size, short_size);

  ASSERT_EQ(0, _NSGetExecutablePath(path.data(), &size));
  EXPECT_EQ('\0', path[size - 1]);
  EXPECT_EQ('/', path[0]);
  EXPECT_EQ(size - 1, std::strlen(path.c_str()));
}

// The argument is compared afterwards because the C library's own dirname may write into it. "a/"
// gives ".", since the trailing slash is dropped before the last component is.
TEST(MacShimsTest, DirnameLeavesItsArgumentAlone) {
  struct Case {
    const char* path;
    const char* directory;
  } cases[] = {
      {"/a/b/c", "/a/b"},   {"/a/b/c/", "/a/b"}, {"a//b", "a"},
      {"/a", "/"},          {"/", "/"},          {"//", "/"},
      {"name", "."},        {"", "."},           {"a/", "."},
      {"/x/MacOS/Talvex Browser", "/x/MacOS"},
  };
  for (const Case& c : cases) {
    std::string argument = c.path;
    const char* directory = dirname(argument.data());
    ASSERT_NE(nullptr, directory) << c.path;
    EXPECT_STREQ(c.directory, directory) << c.path;
    EXPECT_EQ(c.path, argument);
  }
}

TEST(MacShimsTest, DirnameOfAnOverlongPathFails) {
  // The directory part alone is PATH_MAX + 11 characters, so dropping "/file" does not make it
  // fit.
  std::string path = "/" + std::string(PATH_MAX + 10, 'd') + "/file";
  errno = 0;
  EXPECT_EQ(nullptr, dirname(path.c_str()));
  EXPECT_EQ(ENAMETOOLONG, errno);
}

TEST(MacShimsTest, AbortReportKeepsTheMessageCutToItsBuffer) {
  abort_report_np("%s: %d", "reason", 7);
  EXPECT_STREQ("reason: 7", mac_abort_report_message());

  // The text is longer than the report keeps, so only its first 4095 characters' worth of length
  // may remain.
  std::string long_text(10000, 'm');
  abort_report_np("%s", long_text.c_str());
  EXPECT_EQ(4095u, std::strlen(mac_abort_report_message()));
}

}  // namespace
