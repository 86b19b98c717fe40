#include "common/zelko_content_client.h"

#include <map>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/public/browser/web_ui_controller_factory.h"
#include "content/public/common/content_client.h"
#include "content/public/common/resource_type.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/test/test_url_loader_client.h"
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

// The shipped packs' texts, as the launcher's packs give them to the browser:
// the platform's default internal-page style sheet, and the product's
// addition, which internal pages get appended to it.
TEST_F(ZelkoContentClientTest, InternalPagesGetTheShippedStyleSheetWithTheProductsAddition) {
  base::test::TaskEnvironment task_environment;
  // Internal pages' addresses are of a standard scheme, as in the browser.
  content::WebUIControllerFactory::EnsureSchemeRegistered();
  std::map<uint16_t, std::string> resources;
  for (const char* listing_name : {"resources.txt", "talvex_resources.txt"}) {
    std::string listing;
    ASSERT_TRUE(base::ReadFileToString(base::FilePath(base::test::SourceRoot())
                                           .Append("framework/resources")
                                           .Append(listing_name),
                                       &listing));
    ASSERT_EQ(0, ui::DataPack::ParseListing(listing, &resources)) << listing_name;
  }
  const std::string platform_sheet = resources[24012];
  const std::string addition = resources[62092];
  ASSERT_NE(std::string::npos, platform_sheet.find("body {"));
  ASSERT_NE(std::string::npos, addition.find("prefers-color-scheme: dark"));
  AddPack(resources);

  // "<net error> <body>" of a style-sheet load by a document of `initiator`.
  const auto load = [](const char* url, const char* initiator) {
    network::TestURLLoaderClient client;
    auto factory = base::MakeRefCounted<content::WebUIURLLoaderFactory>(-1, nullptr);
    network::ResourceRequest request;
    request.url = GURL(url);
    request.request_initiator = url::Origin::Create(GURL(initiator));
    request.resource_type = static_cast<int>(content::ResourceType::kStylesheet);
    std::unique_ptr<network::URLLoader> loader =
        factory->CreateLoaderAndStart(request, net::MutableNetworkTrafficAnnotationTag(), &client);
    const int error = client.WaitForCompletion();
    return std::to_string(error) + " " + client.body();
  };
  constexpr char kSheet[] = "redoze://resources/css/text_defaults.css";

  // With the product's client, as in the browser: both, the addition last.
  content::SetContentClient(&client_);
  ASSERT_EQ(platform_sheet + addition, content::GetContentClient()->GetDataResourceBytes(24012));
  EXPECT_EQ("0 " + platform_sheet + addition, load(kSheet, "redoze://adblock/"));
  EXPECT_EQ("0 " + platform_sheet + addition, load(kSheet, "redoze://wallet-panel.top-redoze/"));
  // Web pages never read it; other paths are not there.
  EXPECT_EQ(std::to_string(net::ERR_ACCESS_DENIED) + " ", load(kSheet, "https://web.test/"));
  EXPECT_EQ(std::to_string(net::ERR_FILE_NOT_FOUND) + " ",
            load("redoze://resources/css/other.css", "redoze://adblock/"));
  // The platform's own client serves the platform's sheet alone.
  content::ContentClient platform_client;
  content::SetContentClient(&platform_client);
  EXPECT_EQ("0 " + platform_sheet, load(kSheet, "redoze://adblock/"));
  content::SetContentClient(nullptr);
}

}  // namespace
