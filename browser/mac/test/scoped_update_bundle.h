// Test helper: an application bundle and a product framework with the
// update framework in it, in a temporary directory, set as the process's
// bundles for the helper's life. The update glue and the framework's
// updater are reset on both ends.
#ifndef BROWSER_MAC_TEST_SCOPED_UPDATE_BUNDLE_H_
#define BROWSER_MAC_TEST_SCOPED_UPDATE_BUNDLE_H_

#include <string>

#include "base/apple/bundle_locations.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "browser/mac/sparkle_glue.h"
#include "gtest/gtest.h"
#include "sparkle/su_updater.h"

class ScopedUpdateBundle {
 public:
  struct Options {
    std::string short_version = "126.2.0.37";
    std::string public_key;       // "SUPublicEDKey"; none when empty.
    bool with_framework = true;   // "Sparkle.framework" present.
    std::string principal_class = "SUUpdater";
  };

  explicit ScopedUpdateBundle(const Options& options)
      : old_framework_(base::apple::FrameworkBundlePath()),
        old_outer_(base::apple::OuterBundlePath()) {
    zelko_update::SparkleGlue::ResetForTesting();
    sparkle::SUUpdater::ResetSharedUpdaterForTesting();
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    app_ = dir_.GetPath().Append("Talvex Browser.app");
    framework_ = dir_.GetPath().Append("Framework");
    WriteAppInfo(options.short_version, options.public_key);
    if (options.with_framework) {
      const base::FilePath resources =
          framework_.Append("Frameworks").Append("Sparkle.framework").Append("Resources");
      EXPECT_TRUE(base::CreateDirectory(resources));
      EXPECT_TRUE(base::WriteFile(resources.Append("Info.plist"),
                                  Plist("<key>NSPrincipalClass</key><string>" +
                                        options.principal_class + "</string>")));
    }
    base::apple::SetOverrideFrameworkBundlePath(framework_);
    base::apple::SetOverrideOuterBundlePath(app_);
  }
  ScopedUpdateBundle(const ScopedUpdateBundle&) = delete;
  ScopedUpdateBundle& operator=(const ScopedUpdateBundle&) = delete;
  ~ScopedUpdateBundle() {
    zelko_update::SparkleGlue::ResetForTesting();
    sparkle::SUUpdater::ResetSharedUpdaterForTesting();
    base::apple::SetOverrideFrameworkBundlePath(old_framework_);
    base::apple::SetOverrideOuterBundlePath(old_outer_);
  }

  // Rewrites the application's Info.plist (a newer copy on disk); an empty
  // version leaves the version key out.
  void WriteAppInfo(const std::string& short_version, const std::string& public_key) {
    EXPECT_TRUE(base::CreateDirectory(app_.Append("Contents")));
    std::string entries = "<key>CFBundleVersion</key><string>126.2.0.37</string>";
    if (!short_version.empty()) {
      entries += "<key>CFBundleShortVersionString</key><string>" + short_version + "</string>";
    }
    if (!public_key.empty()) {
      entries += "<key>SUPublicEDKey</key><string>" + public_key + "</string>";
    }
    EXPECT_TRUE(base::WriteFile(app_.Append("Contents").Append("Info.plist"), Plist(entries)));
  }

  const base::FilePath& app_path() const { return app_; }
  const base::FilePath& root() const { return dir_.GetPath(); }

 private:
  static std::string Plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>";
  }

  base::ScopedTempDir dir_;
  base::FilePath app_;
  base::FilePath framework_;
  const base::FilePath old_framework_;
  const base::FilePath old_outer_;
};

#endif  // BROWSER_MAC_TEST_SCOPED_UPDATE_BUNDLE_H_
