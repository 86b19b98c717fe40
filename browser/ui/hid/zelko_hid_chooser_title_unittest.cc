// The HID chooser's title over the wallet's pages and over web sites, in
// the tabs of a real window; the permission's origin stays the frame's.
#include "browser/ui/hid/zelko_hid_chooser_title.h"

#include "base/strings/utf_string_conversions.h"
#include "browser/test/zelko_process_windows_test_base.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/hid/hid_chooser_controller.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

class ZelkoHidChooserTitleTest : public ZelkoProcessWindowsTestBase {};

TEST_F(ZelkoHidChooserTitleTest, TheWalletsPagesNameTheWallet) {
  const struct {
    const char* page;
    bool wallet;
  } cases[] = {
      {"redoze://wallet-panel.top-redoze/", true},
      {"redoze://wallet/crypto/accounts", true},
      {"redoze://settings/", false},
      {"https://wallet.test/", false},
      {"https://dapp.test/connect", false},
  };
  Browser* browser = Open(profile());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
    frame->DidCommitNavigation(GURL(c.page));
    bool answered = false;
    {
      HidChooserController chooser(
          frame, {{0x2c97, std::nullopt}},
          base::BindOnce([](bool* answered, std::optional<std::string> id) {
            *answered = !id.has_value();
          }, &answered));
      const std::string origin = url::Origin::Create(GURL(c.page)).Serialize();
      EXPECT_EQ(c.wallet ? u"Talvex Wallet wants to connect to a HID device"
                         : base::UTF8ToUTF16(origin) + u" wants to connect to a HID device",
                chooser.GetTitle());
      // The permission is the page's, whatever the title says.
      EXPECT_EQ(url::Origin::Create(GURL(c.page)), chooser.origin());
    }
    // A chooser that goes without a choice answers with none.
    EXPECT_TRUE(answered);
  }
}

}  // namespace
