/*
 * Drives the service through a real mojo pipe over in-memory preferences, so calls and replies
 * pass through the same bindings a page would use. The fixture's helpers send one request and wait
 * for its reply, which lets the tests read as plain sequential steps. They cover keeping the two
 * gateways apart, mapping gateway URLs back to IPFS addresses, and the answers for unusable input.
 */
#include "components/talvex_wallet/browser/zelko_wallet_ipfs_service.h"

#include <optional>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace talvex_wallet {
namespace {

constexpr char kCid[] = "bafybeibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq";

class ZelkoWalletIpfsServiceTest : public testing::Test {
 protected:
  // The service constructor only stores the pointer, so registering the preferences in the body is
  // early enough; they must be registered before the first call reads one.
  ZelkoWalletIpfsServiceTest() : service_(&prefs_) {
    ipfs::RegisterIpfsProfilePrefs(prefs_.registry());
    service_.Bind(remote_.BindNewPipeAndPassReceiver());
  }

  std::optional<std::string> Translate(const std::string& url, bool nft) {
    // Get() runs the message loop until the reply arrives, since the call crosses a pipe and is
    // not answered inline.
    base::test::TestFuture<const std::optional<std::string>&> result;
    if (nft) {
      remote_->TranslateToNFTGatewayURL(url, result.GetCallback());
    } else {
      remote_->TranslateToGatewayURL(url, result.GetCallback());
    }
    return result.Get();
  }

  bool Set(const std::string& url, bool nft) {
    base::test::TestFuture<bool> result;
    if (nft) {
      remote_->SetNFTGateway(url, result.GetCallback());
    } else {
      remote_->SetGateway(url, result.GetCallback());
    }
    return result.Get();
  }

  // Order matters: the task environment must exist before the pipe is bound, and the preferences
  // must outlive the service that points to them. Members are destroyed in reverse, so both hold.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple prefs_;
  ZelkoWalletIpfsService service_;
  mojo::Remote<zelko_wallet::mojom::IpfsService> remote_;
};

TEST_F(ZelkoWalletIpfsServiceTest, TheTwoGatewaysAreSetAndUsedApart) {
  EXPECT_FALSE(Set("not a url", false));
  // A refused URL must leave the default untouched.
  EXPECT_EQ(prefs_.GetString(ipfs::kIpfsPublicGatewayPref), ipfs::kDefaultPublicGateway);

  ASSERT_TRUE(Set("https://nft.gateway.test/", true));
  EXPECT_EQ(Translate(std::string("ipfs://") + kCid + "/1.png", true),
            std::string("https://nft.gateway.test/ipfs/") + kCid + "/1.png");
  // Only the NFT gateway was changed above, so the general translation still uses the default
  // host.
  EXPECT_EQ(Translate(std::string("ipfs://") + kCid, false),
            std::string("https://ipfs.io/ipfs/") + kCid);
  base::test::TestFuture<const std::optional<std::string>&> gateway;
  remote_->GetNFTGateway(gateway.GetCallback());
  EXPECT_EQ(gateway.Get(), "https://nft.gateway.test/");

  EXPECT_EQ(Translate("https://example.test/a.png", false), std::nullopt);
  EXPECT_EQ(Translate("ipfs://not-a-cid", false), std::nullopt);
}

TEST_F(ZelkoWalletIpfsServiceTest, GatewayUrlsLeadBackToTheirAddresses) {
  // The first two cases cover both gateway forms: the CID in the path and the CID as a subdomain.
  // In each, what follows the CID is kept, even a lone slash.
  struct Case {
    std::string url;
    std::optional<std::string> expected;
  } cases[] = {
      {std::string("https://ipfs.io/ipfs/") + kCid + "/x", std::string("ipfs://") + kCid + "/x"},
      {std::string("https://") + kCid + ".ipfs.dweb.link/", std::string("ipfs://") + kCid + "/"},
      {"https://example.test/page", std::nullopt},
      {"not a url", std::nullopt},
  };
  for (const Case& c : cases) {
    base::test::TestFuture<const std::optional<std::string>&> result;
    remote_->ExtractIpfsUrlFromGatewayUrl(c.url, result.GetCallback());
    EXPECT_EQ(result.Get(), c.expected) << c.url;
  }
}

TEST_F(ZelkoWalletIpfsServiceTest, AContentHashOfAnotherKindAnswersEmptyText) {
  base::test::TestFuture<const std::optional<std::string>&> none;
  remote_->ContentHashToIpfsUrl({0xe4, 0x01, 0x02}, none.GetCallback());
  // The optional must hold an empty string; nullopt would fail this comparison.
  EXPECT_EQ(none.Get(), std::string());
}

}  // namespace
}  // namespace talvex_wallet
