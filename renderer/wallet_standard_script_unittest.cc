/*
 * Checks the script's preparation on short invented scripts, then on the one in the resources
 * directory. The second test ties that script to the constants searched for: a text that no longer
 * matches is skipped without an error, so only this test would show that the two have drifted
 * apart.
 */
#include "renderer/wallet_standard_script.h"

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "gtest/gtest.h"

namespace wallet_renderer {
namespace {

TEST(WalletStandardScriptTest, TheProductsIconAndNameGoInTheirPlaces) {
  struct Case {
    const char* why;
    std::string script;
    std::optional<std::string> icon;
    std::string body;  // between the wrapper's two ends
  } cases[] = {
      {"both replaced; text after the icon statement untouched",
       R"(const icon="data:image/svg+xml;base64,OLD";const after="x";#name="Zelko Wallet";)",
       "data:image/png;base64,NEW",
       R"(const icon="data:image/png;base64,NEW";const after="x";#name="Talvex Wallet";)"},
      {"only the first name field",
       R"(#name="Zelko Wallet"; #name="Zelko Wallet";)", std::nullopt,
       R"(#name="Talvex Wallet"; #name="Zelko Wallet";)"},
      {"no icon: the script's own stays",
       R"(const icon="data:image/svg+xml;base64,OLD";)", std::nullopt,
       R"(const icon="data:image/svg+xml;base64,OLD";)"},
      {"an icon statement never closed stays",
       R"(const icon="data:image/svg+xml;base64,OLD)", "data:image/png;base64,NEW",
       R"(const icon="data:image/svg+xml;base64,OLD)"},
      {"no fixed texts at all", "let x = 1;", "data:image/png;base64,NEW", "let x = 1;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The whole result is compared, so a change outside the two places fails as well. In the case
    // never closed, the wrapper's own tail follows OLD directly; it holds a semicolon but no quote
    // before it, so no end is found there either.
    EXPECT_EQ(PrepareWalletStandardScript(c.script, c.icon),
              "(function() {" + c.body + "return walletStandardZelko; })()");
  }
}

// The script the resource pack carries has both fixed texts, so the
// product's own values always reach the page.
TEST(WalletStandardScriptTest, TheBuiltInScriptHasBothFixedTexts) {
  std::string script;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(TALVEX_WALLET_RESOURCES_DIR).Append("wallet_standard.js"), &script));
  const std::string prepared = PrepareWalletStandardScript(script, "data:image/png;base64,QUJD");
  EXPECT_NE(prepared.find(R"(const icon="data:image/png;base64,QUJD";)"), std::string::npos);
  EXPECT_NE(prepared.find(R"(#name="Talvex Wallet";)"), std::string::npos);
  // Looks for the bare name, not the whole field: only the first field is replaced, so the script
  // may not carry the old name anywhere else.
  EXPECT_EQ(prepared.find("Zelko Wallet"), std::string::npos);
}

}  // namespace
}  // namespace wallet_renderer
