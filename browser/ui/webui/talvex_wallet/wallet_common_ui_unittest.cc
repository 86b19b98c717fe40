// What the wallet pages share with the rest of the browser: which origins
// are the wallet's, the content-hashed assets each page serves (checked
// against the files they were made from), and the token-image source over
// the installed wallet data.
#include "browser/ui/webui/talvex_wallet/wallet_common_ui.h"

#include <openssl/evp.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "base/version.h"
#include "browser/resources/talvex_wallet/wallet_asset_paths.h"
#include "browser/talvex_wallet/blockchain_images_source.h"
#include "browser/ui/webui/webui_resource_paths.h"
#include "components/talvex_wallet/browser/wallet_data_files_installer.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/url_util.h"
#include "url/origin.h"

namespace talvex_wallet {
namespace {

using talvex_wallet_resources::WalletAssetNames;
using talvex_wallet_resources::WalletPageAssetPaths;
using talvex_wallet_resources::WalletPanelAssetPaths;

// Without the scheme registration, Origin::Create would give opaque origins and the rows expecting
// true would fail. Those rows show that path, query and fragment do not matter; the false ones
// differ from a wallet page in scheme or host, as with "wallet-panel" lacking its ".top-redoze"
// ending.
TEST(WalletCommonUITest, OnlyTheTwoWalletPagesAreWalletOrigins) {
  // As the browser registers them at start-up.
  (void)url::AddStandardScheme("redoze");
  (void)url::AddStandardScheme("redoze-untrusted");
  const struct {
    const char* url;
    bool wallet;
  } kCases[] = {
      {"redoze://wallet/", true},
      {"redoze://wallet/send?to=x#top", true},
      {"redoze://wallet-panel.top-redoze/", true},
      {"redoze://wallet-panel.top-redoze/approve", true},
      {"redoze-untrusted://ledger-bridge/", false},
      {"redoze://wallet-panel/", false},
      {"redoze://settings/", false},
      {"https://wallet/", false},
      {"http://127.0.0.1/wallet/", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsWalletOrigin(url::Origin::Create(GURL(c.url))), c.wallet);
  }
  // A default-constructed origin is opaque, which takes the early return in IsWalletOrigin.
  EXPECT_FALSE(IsWalletOrigin(url::Origin()));
}

// Writes each digest byte as two lowercase digits, high half first: 0xA7 becomes "a7". An MD5
// digest has 16 bytes, so the result has 32 characters, the length the asset names are checked for
// below.
std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr), 1);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

// Where an asset's file of that name is in the tree or the system.
std::optional<std::string> AssetBytes(const std::string& file_name) {
  const base::FilePath assets =
      base::FilePath(base::test::SourceRoot()).Append("browser/resources/talvex_wallet/assets");
  // Tried in this order, and the first directory with a readable file of that name wins. The last
  // one belongs to the system, so assets found only there need those fonts installed on the test
  // machine.
  for (const base::FilePath& dir :
       {assets.Append("svg"), assets.Append("png"), assets.Append("panel_svg"),
        base::FilePath("/usr/share/fonts/opentype/inter")}) {
    std::string bytes;
    if (base::ReadFileToString(dir.Append(file_name), &bytes)) {
      return bytes;
    }
  }
  // Distinct from an empty file, which would come back as an empty string.
  return std::nullopt;
}

TEST(WalletCommonUITest, EachPageServesItsAssetsUnderTheDigestsOfTheirFiles) {
  // Checks the form of each name while tallying by extension: 32 lowercase hex digits, then the
  // first dot. A name of 32 digits followed by ".svg" counts under ".svg". One without a dot is
  // counted under "", so it also upsets the totals compared below.
  auto count = [](std::span<const talvex_webui::WebUITableEntry> table) {
    std::map<std::string, int> by_extension;
    for (const auto& entry : table) {
      const std::string name = entry.name;
      const size_t dot = name.find('.');
      EXPECT_EQ(dot, 32u) << name;
      EXPECT_TRUE(dot != std::string::npos &&
                  name.find_first_not_of("0123456789abcdef") == dot) << name;
      ++by_extension[dot == std::string::npos ? "" : name.substr(dot)];
    }
    return by_extension;
  };
  const auto page = WalletPageAssetPaths();
  const auto panel = WalletPanelAssetPaths();
  // The totals are 16 + 16 + 120 = 152 for the page and 16 + 16 + 123 = 155 for the panel; the two
  // further paths make 154 and 157. Adding or removing an asset means changing these numbers as
  // well.
  EXPECT_EQ(count(page), (std::map<std::string, int>{{".otf", 16}, {".png", 16}, {".svg", 120}}));
  EXPECT_EQ(count(panel), (std::map<std::string, int>{{".otf", 16}, {".png", 16}, {".svg", 123}}));
  // With the script and its licence, 154 and 157 paths.
  EXPECT_EQ(page.size() + 2, 154u);
  EXPECT_EQ(panel.size() + 2, 157u);

  // The common set-up finds them under each page's host.
  EXPECT_EQ(talvex_webui::GetWebUIResourcePaths("wallet").data(), page.data());
  EXPECT_EQ(talvex_webui::GetWebUIResourcePaths("wallet-panel.top-redoze").data(), panel.data());
  // The host is matched with its case.
  EXPECT_TRUE(talvex_webui::GetWebUIResourcePaths("Wallet").empty());

  // Every page asset is the panel's too, under one resource; names and
  // resources are never shared by two files.
  std::map<std::string, int> panel_ids;
  std::set<int> ids;
  for (const auto& entry : panel) {
    // emplace and insert report false in `second` for a key already present, which is how a
    // repeated name or id shows up.
    EXPECT_TRUE(panel_ids.emplace(entry.name, entry.id).second) << entry.name;
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
  }
  for (const auto& entry : page) {
    // A name the panel lacks is inserted by operator[] with the value 0, and that 0 is then
    // compared with the page's id.
    EXPECT_EQ(panel_ids[entry.name], entry.id) << entry.name;
  }

  // Each name is the digest of the file it came from.
  size_t checked = 0;
  for (const auto& asset : WalletAssetNames()) {
    SCOPED_TRACE(asset.file_name);
    std::optional<std::string> bytes = AssetBytes(asset.file_name);
    // Must stop the test here, since the value is dereferenced next.
    ASSERT_TRUE(bytes);
    // A prefix test, because the path goes on with the extension after the digest. If a file's
    // contents change, its path has to change with them.
    EXPECT_TRUE(base::StartsWith(asset.path, Md5Hex(*bytes)));
    EXPECT_TRUE(panel_ids.count(asset.path));
    ++checked;
  }
  // Ties the name table to the panel's: with a row fewer or more than the panel has entries, the
  // counts differ.
  EXPECT_EQ(checked, panel.size());
}

// Gives each test a source over its own temporary directory. The installed version is process-wide
// state, so it is cleared both before and after a test.
class BlockchainImagesSourceTest : public testing::Test {
 protected:
  BlockchainImagesSourceTest() {
    // Another test of the binary may have left a version installed.
    SetLastWalletDataVersionForTesting(std::nullopt);
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    source_ = std::make_unique<BlockchainImagesSource>(dir_.GetPath());
  }
  ~BlockchainImagesSourceTest() override { SetLastWalletDataVersionForTesting(std::nullopt); }

  // Turns the source's callback into a return value: Take() waits until the answer has arrived.
  // nullopt means that nothing was served.
  std::optional<std::string> Load(const std::string& url) {
    base::test::TestFuture<std::optional<std::string>> data;
    source_->StartDataRequest(GURL(url), data.GetCallback());
    return data.Take();
  }
  // Writes to <temp>/1.2.3/images/<relative>, creating subdirectories as needed. The files count
  // as installed only once a test sets the version to 1.2.3.
  void Put(const std::string& relative, const std::string& bytes) {
    const base::FilePath path = dir_.GetPath().AppendASCII("1.2.3").AppendASCII("images").AppendASCII(relative);
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, bytes));
  }

  // Declared first so that it is destroyed last, after the source and the directory.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  std::unique_ptr<BlockchainImagesSource> source_;
};

TEST_F(BlockchainImagesSourceTest, LogosComeFromTheInstalledVersionOnly) {
  Put("logo.png", "png bytes");
  Put("sub/dir/logo.svg", "<svg/>");
  Put("empty.svg", "");
  // Before the wallet data is installed nothing is served.
  EXPECT_FALSE(Load("redoze://erc-token-images/logo.png"));

  SetLastWalletDataVersionForTesting(base::Version("1.2.3"));
  EXPECT_EQ(Load("redoze://erc-token-images/logo.png"), "png bytes");
  EXPECT_EQ(Load("redoze://erc-token-images/sub/dir/logo.svg"), "<svg/>");
  EXPECT_EQ(Load("redoze://erc-token-images/empty.svg"), "") << "an empty file is no failure";
  EXPECT_FALSE(Load("redoze://erc-token-images/missing.svg"));
  // The query is part of the file's name.
  EXPECT_FALSE(Load("redoze://erc-token-images/logo.png?size=2"));
  // Nothing outside the images directory.
  base::FilePath outside = dir_.GetPath().AppendASCII("1.2.3").AppendASCII("secret.txt");
  // The file really exists beside the images directory, so the failed loads below are not merely
  // those of a missing file.
  ASSERT_TRUE(base::WriteFile(outside, "secret"));
  EXPECT_FALSE(Load("redoze://erc-token-images/../secret.txt"));
  EXPECT_FALSE(Load("redoze://erc-token-images/%2e%2e/secret.txt"));
  // Calls FilePathFor directly, so no URL parsing can resolve the dots beforehand. An empty path
  // is the refusal, here for percent-encoded dots in mixed case and for backslashes as separators.
  EXPECT_TRUE(BlockchainImagesSource::FilePathFor(dir_.GetPath(), "1.2.3", "a/%2E%2e/b").empty());
  EXPECT_TRUE(BlockchainImagesSource::FilePathFor(dir_.GetPath(), "1.2.3", "a\\..\\b").empty());
}

// The ending is matched without regard to case, and anything unrecognised is reported as SVG. That
// includes ".jpeg", unlike ".jpg", and "logo.png?size=2", because the query counts as part of the
// ending.
TEST_F(BlockchainImagesSourceTest, TheTypeFollowsTheRequestPathsEnding) {
  const struct {
    const char* url;
    const char* type;
  } kCases[] = {
      {"redoze://erc-token-images/logo.PNG", "image/png"},
      {"redoze://erc-token-images/logo.gif", "image/gif"},
      {"redoze://erc-token-images/logo.jpg", "image/jpg"},
      {"redoze://erc-token-images/logo.jpeg", "image/svg+xml"},
      {"redoze://erc-token-images/logo.png?size=2", "image/svg+xml"},
      {"redoze://erc-token-images/", "image/svg+xml"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(source_->GetMimeType(GURL(c.url)), c.type);
  }
  EXPECT_EQ(source_->GetSource(), "erc-token-images");
}

}  // namespace
}  // namespace talvex_wallet
