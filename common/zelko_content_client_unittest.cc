#include "common/zelko_content_client.h"

#include <map>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

class ZelkoContentClientTest : public testing::Test {
 protected:
  ZelkoContentClientTest() { ui::ResourceBundle::InitSharedInstanceForTesting(); }
  ~ZelkoContentClientTest() override { ui::ResourceBundle::CleanupSharedInstance(); }

  void AddPack(const std::map<uint16_t, std::string>& resources) {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    const base::FilePath pack = dir_.GetPath().Append("resources.pak");
    ASSERT_TRUE(ui::DataPack::WritePack(pack, resources));
    ASSERT_TRUE(ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(
        pack, ui::k100Percent));
  }

  base::ScopedTempDir dir_;
  ZelkoContentClient client_;
};

TEST_F(ZelkoContentClientTest, TheProductsAdditionFollowsThePlatformsResource) {
  AddPack({{24012, "body { color: black; }"}, {62092, " .talvex { color: orange; }"}, {7, "x"}});
  EXPECT_EQ("body { color: black; } .talvex { color: orange; }",
            client_.GetDataResourceBytes(24012));
  // Every other resource is the platform's.
  EXPECT_EQ("x", client_.GetDataResourceBytes(7));
  EXPECT_EQ(" .talvex { color: orange; }", client_.GetDataResourceBytes(62092));
  EXPECT_EQ("", client_.GetDataResourceBytes(8));
}

TEST_F(ZelkoContentClientTest, WithoutTheAdditionThePlatformsResourceStandsAlone) {
  AddPack({{24012, "body {}"}});
  EXPECT_EQ("body {}", client_.GetDataResourceBytes(24012));
}

}  // namespace
