/*
 * Supplies the HID chooser with a name to show in its title when the page belongs to the wallet,
 * through a hook that takes effect once InstallHidChooserTitle has run.
 */
#include "browser/ui/hid/zelko_hid_chooser_title.h"

#include "browser/ui/webui/talvex_wallet/wallet_common_ui.h"
#include "components/l10n/common/locale_util.h"
#include "content/public/browser/render_frame_host.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/hid/hid_chooser_controller.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/origin.h"

namespace zelko {
namespace {

// "Talvex Wallet"
constexpr int kWalletNameMessageId = IDS_HID_CHOOSER_WALLET_NAME;

}  // namespace

std::optional<std::u16string> HidChooserTitleSubject(content::RenderFrameHost* outermost) {
  // The last committed origin decides, so a navigation still under way does not change the answer.
  // A null frame gets no name.
  if (!outermost || !talvex_wallet::IsWalletOrigin(outermost->GetLastCommittedOrigin())) {
    return std::nullopt;
  }
  // Without a shared resource bundle no localized string can be looked up, so the English name
  // stands in.
  return ui::ResourceBundle::HasSharedInstance()
             ? zelko_l10n::GetLocalizedStringUTF16(kWalletNameMessageId)
             : std::u16string(u"Talvex Wallet");
}

void InstallHidChooserTitle() {
  HidChooserController::SetTitleSubjectHook(&HidChooserTitleSubject);
}

}  // namespace zelko
