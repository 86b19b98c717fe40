#include "ui/base/resource/resource_bundle.h"

#include "base/apple/bundle_locations.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "ui/base/resource/data_pack.h"

namespace ui {
namespace {

class ResourceBundleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    old_framework_ = base::apple::FrameworkBundlePath();
    base::apple::SetOverrideFrameworkBundlePath(dir_.GetPath());
    ASSERT_TRUE(base::CreateDirectory(
        ResourceBundle::GetResourcesDirectory().Append("locales")));
  }
  void TearDown() override {
    ResourceBundle::CleanupSharedInstance();
    SetSupportedResourceScaleFactors({k100Percent, k200Percent});
    base::apple::SetOverrideFrameworkBundlePath(old_framework_);
  }

  base::FilePath Pack(const std::string& name,
                      const std::map<uint16_t, std::string>& resources) {
    base::FilePath path = ResourceBundle::GetResourcesDirectory().Append(name);
    EXPECT_TRUE(DataPack::WritePack(path, resources));
    return path;
  }

  base::ScopedTempDir dir_;
  base::FilePath old_framework_;
};

TEST_F(ResourceBundleTest, LocaleFallsBackToEnglishAndStringsAreUtf8) {
  ASSERT_TRUE(DataPack::WritePack(ResourceBundle::GetLocaleFilePath("en-US"),
                                  {{10, "Gr\xC3\xBC\xC3\x9F" "e"}}));
  EXPECT_EQ("en-US",
            ResourceBundle::InitSharedInstanceWithLocale(
                "fr", ResourceBundle::LOAD_COMMON_RESOURCES));
  EXPECT_EQ(u"Gr\u00fc\u00dfe",
            ResourceBundle::GetSharedInstance().GetLocalizedString(10));
  EXPECT_EQ(u"", ResourceBundle::GetSharedInstance().GetLocalizedString(11));
  EXPECT_EQ(u"", ResourceBundle::GetSharedInstance().GetLocalizedString(-1));
}

TEST_F(ResourceBundleTest, PacksAreSearchedInOrderAndMissingOnesSkipped) {
  ResourceBundle::InitSharedInstanceWithLocale(
      "en-US", ResourceBundle::LOAD_COMMON_RESOURCES);
  ResourceBundle& bundle = ResourceBundle::GetSharedInstance();
  EXPECT_TRUE(bundle.AddDataPackFromPath(Pack("first.pak", {{5, "first"}}),
                                         kScaleFactorNone));
  EXPECT_FALSE(bundle.AddDataPackFromPath(
      ResourceBundle::GetResourcesDirectory().Append("absent.pak"),
      kScaleFactorNone));
  base::FilePath garbage =
      ResourceBundle::GetResourcesDirectory().Append("garbage.pak");
  ASSERT_TRUE(base::WriteFile(garbage, "not a pack"));
  EXPECT_FALSE(bundle.AddDataPackFromPath(garbage, kScaleFactorNone));
  EXPECT_TRUE(bundle.AddDataPackFromPath(
      Pack("second.pak", {{5, "second"}, {6, "only second"}}), kScaleFactorNone));
  EXPECT_EQ("first", bundle.GetRawDataResource(5));
  EXPECT_EQ("only second", bundle.GetRawDataResource(6));
  EXPECT_EQ(2u, bundle.added_pack_paths().size());
}

TEST_F(ResourceBundleTest, UnsupportedScalePacksAreNotSearched) {
  SetSupportedResourceScaleFactors({k100Percent});
  ResourceBundle::InitSharedInstanceForTesting();
  ResourceBundle& bundle = ResourceBundle::GetSharedInstance();
  bundle.AddDataPackFromPath(Pack("200.pak", {{1, "big"}}), k200Percent);
  bundle.AddDataPackFromPath(Pack("100.pak", {{1, "small"}}), k100Percent);
  EXPECT_EQ("small", bundle.GetRawDataResource(1));
}

}  // namespace
}  // namespace ui
