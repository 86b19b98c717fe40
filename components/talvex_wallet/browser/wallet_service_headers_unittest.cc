/*
 * Pins the header map, the Solana endpoint and the three source lists. The wallet-only image list
 * is compared as one whole string; the longer lists go through Sources, which cuts a directive
 * into its sources so that counts and chosen positions can be checked.
 */
#include "components/talvex_wallet/browser/wallet_service_headers.h"

#include "base/strings/string_split.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

std::vector<std::string> Sources(const std::string& directive) {
  EXPECT_TRUE(directive.ends_with(";")) << directive;
  EXPECT_FALSE(directive.ends_with(" ;")) << directive;
  // Empty pieces are kept, so a doubled space adds an empty source and upsets the counts below: "x
  // a  b;" gives three sources, not two.
  auto parts = base::SplitString(directive.substr(0, directive.size() - 1), " ",
                                 base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  parts.erase(parts.begin());  // the directive's name
  return parts;
}

TEST(WalletServiceHeadersTest, HeadersAndSourceLists) {
  const auto headers = MakeZelkoServicesKeyHeaders();
  // ASSERT ends the test here, before begin() would be dereferenced on an empty map.
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers.begin()->first, "x-zelko-key");
  EXPECT_EQ(headers.begin()->second.size(), 64u);
  EXPECT_EQ(GetSnsRpcUrl(), *GetWalletProxyUrl("0x65"));

  EXPECT_EQ(MakeWalletImgSrcCsp(ImageSources::kWalletOnly),
            "img-src 'self' data: redoze://resources redoze://erc-token-images "
            "redoze://image;");
  const auto with = Sources(MakeWalletImgSrcCsp(ImageSources::kWithFaviconsAndAssetImages));
  ASSERT_EQ(with.size(), 7u);
  EXPECT_TRUE(with.back().starts_with("https://"));
  const auto frames = Sources(MakeWalletFrameSrcCsp());
  ASSERT_EQ(frames.size(), 13u);
  EXPECT_EQ(frames[11], "redoze-untrusted://trezor-bridge/");
  EXPECT_EQ(frames[12], "redoze-untrusted://ledger-bridge/");
  const auto connect = Sources(MakeWalletConnectSrcCsp());
  ASSERT_EQ(connect.size(), 22u);
  EXPECT_EQ(connect.front(), "'self'");
}

}  // namespace
}  // namespace talvex_wallet
