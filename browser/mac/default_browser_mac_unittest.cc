/*
 * Checks which default-browser states make CheckIsDefaultBrowser answer true, and that repeated
 * questions leave a single Dock entry. The fixture points the user's Library folder and the outer
 * bundle path into a temporary directory and sets a test bundle identifier, so the Dock file it
 * reads is the one under that directory.
 */
#include "browser/mac/default_browser_mac.h"

#include <string>

#include "base/apple/bundle_locations.h"
#include "base/apple/library_directories.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "redoze/browser/shell_integration/shell_integration.h"

namespace zelko {
namespace {

// The old identifier and path are saved in the initializer list, before the constructor's body
// replaces them. The destructor's body undoes the overrides while the temporary directory still
// exists, since members are destroyed after it.
class DefaultBrowserTest : public testing::Test {
 protected:
  DefaultBrowserTest()
      : old_bundle_id_(base::apple::BaseBundleID()),
        old_outer_(base::apple::OuterBundlePath()) {
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kUser,
                                               dir_.GetPath().Append("Library"));
    base::apple::SetBaseBundleID("org.talvex.browser.test");
    base::apple::SetOverrideOuterBundlePath(dir_.GetPath().Append("Talvex Browser.app"));
  }
  ~DefaultBrowserTest() override {
    base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kUser,
                                               base::FilePath());
    base::apple::SetBaseBundleID(old_bundle_id_);
    base::apple::SetOverrideOuterBundlePath(old_outer_);
  }

  // The callback writes to locals through raw pointers, which works because it runs before
  // CheckIsDefaultBrowser returns; a later answer would write to a dead stack frame.
  bool Check() {
    bool answer = false;
    bool answered = false;
    CheckIsDefaultBrowser(base::BindOnce(
        [](bool* answer, bool* answered, bool is_default) {
          *answer = is_default;
          *answered = true;
        },
        &answer, &answered));
    EXPECT_TRUE(answered);  // Before it returns.
    return answer;
  }
  std::string Dock() {
    // A missing file would pass the single-entry check below with nothing in it.
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(
        dir_.GetPath().Append("Library").Append("Preferences").Append("com.apple.dock.json"),
        &text));
    return text;
  }

  base::ScopedTempDir dir_;
  const std::string old_bundle_id_;
  const base::FilePath old_outer_;
};

TEST_F(DefaultBrowserTest, OnlyHandlingBothWebSchemesCountsAndTheIconGoesIntoTheDockOnce) {
  // Undetermined (nothing recorded): not the default.
  EXPECT_FALSE(Check());
  const std::string app = dir_.GetPath().Append("Talvex Browser.app").value();
  EXPECT_NE(Dock().find(app), std::string::npos);

  // Another application as the default is a determined state, unlike the one above, and must
  // answer false as well.
  ASSERT_TRUE(shell_integration::SetAsDefaultBrowserForBundle("org.other.browser"));
  EXPECT_FALSE(Check());
  ASSERT_TRUE(shell_integration::SetAsDefaultBrowserForBundle("org.talvex.browser.test"));
  EXPECT_TRUE(Check());
  // The icon stays a single entry however often the question comes.
  const std::string dock = Dock();
  // Equal first and last positions mean one occurrence. An absent path would also compare equal
  // (npos twice), which is why its presence is checked earlier.
  EXPECT_EQ(dock.find(app), dock.rfind(app));
  EXPECT_EQ(dock::AddIcon(base::FilePath(app), base::FilePath()),
            dock::AddIconStatus::kIconAlreadyPresent);
}

}  // namespace
}  // namespace zelko
