/*
 * Runs the path and name rules on invented absolute paths, so no bundle has to exist on disk. The
 * expected directory contains the build's version, as the code under test does, and so follows it
 * when the version changes.
 */
#include "durezevi_src/app/redoze_main_mac.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "gtest/gtest.h"

namespace {

using base::FilePath;

// Adjacent literals are joined at compile time, which requires TALVEX_VERSION to be a string
// literal.
constexpr char kVersioned[] =
    "/Applications/Talvex Browser.app/Contents/Frameworks/"
    "Talvex Browser Framework.framework/Versions/" TALVEX_VERSION;

TEST(RedozeMainMacTest, ApplicationFindsTheFrameworkBesideItsMacOSDirectory) {
  EXPECT_EQ(FilePath(kVersioned),
            GetFrameworkBundleVersionedPath(
                FilePath("/Applications/Talvex Browser.app/Contents/MacOS/"
                         "Talvex Browser"),
                BundleProcessKind::kApplication));
}

// A round trip: the helper path built from the versioned directory must lead back to that same
// directory.
TEST(RedozeMainMacTest, HelperFindsTheFrameworkFromItsOwnPosition) {
  FilePath helper = GetHelperExecutablePath(FilePath(kVersioned));
  EXPECT_EQ(FilePath(std::string(kVersioned) +
                     "/Helpers/Talvex Browser Helper.app/Contents/MacOS/"
                     "Talvex Browser Helper"),
            helper);
  // A helper needs no argument to find the framework: its own path is enough.
  EXPECT_EQ(FilePath(kVersioned),
            GetFrameworkBundleVersionedPath(
                helper, BundleProcessKind::kBackgroundOnlyHelper));
}

// DirName of "/" is "/" again, so climbing stops at the root. "/MacOS/<name>" climbs to "/MacOS"
// and then "/", while "/<name>" reaches "/" at once and stays there, and both give the same
// result.
TEST(RedozeMainMacTest, ShallowPathsStayAbsolute) {
  const FilePath at_root(
      "/Frameworks/Talvex Browser Framework.framework/Versions/" TALVEX_VERSION);
  EXPECT_EQ(at_root,
            GetFrameworkBundleVersionedPath(FilePath("/MacOS/Talvex Browser"),
                                            BundleProcessKind::kApplication));
  EXPECT_EQ(at_root,
            GetFrameworkBundleVersionedPath(FilePath("/Talvex Browser"),
                                            BundleProcessKind::kApplication));
}

}  // namespace

namespace {

// The first row meets all three conditions; the others each break one of them: the process type,
// the bundle kind or the name. The last name contains "(Alerts)" but does not end in it.
TEST(RedozeMainMacTest, AlertsHelperIsKnownByKindTypeAndName) {
  struct Case {
    const char* executable;
    BundleProcessKind kind;
    std::vector<std::string> argv;
    bool alerts;
  } cases[] = {
      {"/V/Helpers/H (Alerts).app/Contents/MacOS/Talvex Browser Helper (Alerts)",
       BundleProcessKind::kBackgroundOnlyHelper, {"x"}, true},
      // A process type means the platform started it for work.
      {"/V/Helpers/H (Alerts).app/Contents/MacOS/Talvex Browser Helper (Alerts)",
       BundleProcessKind::kBackgroundOnlyHelper, {"x", "--type=renderer"}, false},
      // An application with a user interface is never the alerts helper.
      {"/A/X.app/Contents/MacOS/Talvex Browser (Alerts)",
       BundleProcessKind::kApplication, {"x"}, false},
      {"/V/Helpers/H.app/Contents/MacOS/Talvex Browser Helper",
       BundleProcessKind::kBackgroundOnlyHelper, {"x"}, false},
      {"/V/Helpers/H.app/Contents/MacOS/Helper (Alerts) old",
       BundleProcessKind::kBackgroundOnlyHelper, {"x"}, false},
  };
  for (const Case& c : cases) {
    // The first element of argv stands for the program, so {"x"} is a command line without
    // switches.
    base::CommandLine command_line(c.argv);
    EXPECT_EQ(c.alerts,
              IsAlertsHelperExecutable(FilePath(c.executable), c.kind,
                                       command_line))
        << c.executable;
  }
}

}  // namespace
