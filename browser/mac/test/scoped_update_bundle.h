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
#include "browser/mac/keystone_glue.h"
#include "browser/mac/sparkle_glue.h"
#include "gtest/gtest.h"
#include "sparkle/su_updater.h"

// The constructor does all the building and the destructor all the undoing, so a test only has to
// keep the object alive while it uses the glue. File operations are checked with EXPECT_TRUE: a
// failure is recorded against the test, but setup carries on to the end.
class ScopedUpdateBundle {
 public:
  struct Options {
    std::string short_version = "126.2.0.37";
    std::string public_key;       // "SUPublicEDKey"; none when empty.
    bool with_framework = true;   // "Sparkle.framework" present.
    std::string principal_class = "SUUpdater";
    // The update service's keys in the Info.plist, and its registration
    // framework (with this version; none when empty).
    bool keystone_keys = false;
    bool keystone_framework = false;
    std::string keystone_framework_version;
  };

  // The current bundle paths are read in the initializer list, before the body overrides them, so
  // the destructor can put them back.
  explicit ScopedUpdateBundle(const Options& options)
      : old_framework_(base::apple::FrameworkBundlePath()),
        old_outer_(base::apple::OuterBundlePath()) {
    zelko_update::SparkleGlue::ResetForTesting();
    zelko_update::KeystoneGlue::ResetForTesting();
    sparkle::SUUpdater::ResetSharedUpdaterForTesting();
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    app_ = dir_.GetPath().Append("Talvex Browser.app");
    framework_ = dir_.GetPath().Append("Framework");
    // Must be set before WriteAppInfo, which reads it to decide on the KS keys.
    keystone_keys_ = options.keystone_keys;
    WriteAppInfo(options.short_version, options.public_key);
    EXPECT_TRUE(base::CreateDirectory(app_.Append("Contents").Append("MacOS")));
    EXPECT_TRUE(base::WriteFile(app_.Append("Contents").Append("MacOS").Append("Talvex Browser"),
                                "launcher"));
    if (options.keystone_framework) {
      const base::FilePath resources = framework_.Append("Frameworks")
                                           .Append("KeystoneRegistration.framework")
                                           .Append("Resources");
      EXPECT_TRUE(base::CreateDirectory(resources));
      std::string entries;
      // An empty version still leaves a framework with an Info.plist, whose dictionary is then
      // empty; that differs from having no framework at all.
      if (!options.keystone_framework_version.empty()) {
        entries = "<key>CFBundleVersion</key><string>" + options.keystone_framework_version +
                  "</string>";
      }
      EXPECT_TRUE(base::WriteFile(resources.Append("Info.plist"), Plist(entries)));
    }
    if (options.with_framework) {
      const base::FilePath resources =
          framework_.Append("Frameworks").Append("Sparkle.framework").Append("Resources");
      EXPECT_TRUE(base::CreateDirectory(resources));
      EXPECT_TRUE(base::WriteFile(resources.Append("Info.plist"),
                                  Plist("<key>NSPrincipalClass</key><string>" +
                                        options.principal_class + "</string>")));
    }
    // The overrides come last, once the files are written, so a lookup through them finds the
    // finished bundle.
    base::apple::SetOverrideFrameworkBundlePath(framework_);
    base::apple::SetOverrideOuterBundlePath(app_);
  }
  ScopedUpdateBundle(const ScopedUpdateBundle&) = delete;
  ScopedUpdateBundle& operator=(const ScopedUpdateBundle&) = delete;
  ~ScopedUpdateBundle() {
    // The resets come before the paths are restored. The temporary directory is deleted after this
    // body, when dir_ is destroyed, and by then the overrides no longer point into it.
    zelko_update::SparkleGlue::ResetForTesting();
    zelko_update::KeystoneGlue::ResetForTesting();
    sparkle::SUUpdater::ResetSharedUpdaterForTesting();
    base::apple::SetOverrideFrameworkBundlePath(old_framework_);
    base::apple::SetOverrideOuterBundlePath(old_outer_);
  }

  // Rewrites the application's Info.plist (a newer copy on disk); an empty
  // version leaves the version key out.
  void WriteAppInfo(const std::string& short_version, const std::string& public_key) {
    // Needed on the first call, from the constructor; CreateDirectory also succeeds when the
    // directory already exists, so later calls pass too.
    EXPECT_TRUE(base::CreateDirectory(app_.Append("Contents")));
    std::string entries =
        "<key>CFBundleVersion</key><string>126.2.0.37</string>"
        "<key>CFBundleIdentifier</key><string>org.talvex.browser.test</string>";
    // The choice made at construction holds for later rewrites as well, so a rewritten copy does
    // not gain or lose these keys.
    if (keystone_keys_) {
      entries +=
          "<key>KSUpdateURL</key><string>https://updates.test/service/update2</string>"
          "<key>KSVersion</key><string>126.2.0.37</string>";
    }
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
  const base::FilePath& framework_path() const { return framework_; }

 private:
  // Wraps the entries unescaped, so values in them have to be valid XML text already.
  static std::string Plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>";
  }

  bool keystone_keys_ = false;
  base::ScopedTempDir dir_;
  base::FilePath app_;
  base::FilePath framework_;
  const base::FilePath old_framework_;
  const base::FilePath old_outer_;
};

#endif  // BROWSER_MAC_TEST_SCOPED_UPDATE_BUNDLE_H_
