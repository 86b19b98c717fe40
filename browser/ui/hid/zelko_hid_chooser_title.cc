#include "browser/ui/hid/zelko_hid_chooser_title.h"

#include "components/l10n/common/locale_util.h"
#include "content/public/browser/render_frame_host.h"
#include "redoze/browser/ui/hid/hid_chooser_controller.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace zelko {
namespace {

// "Talvex Wallet"
constexpr int kWalletNameMessageId = 41651;

}  // namespace

bool IsWalletPageOrigin(const url::Origin& origin) {
  return origin.IsSameOriginWith(url::Origin::Create(GURL("redoze://wallet-panel.top-redoze/"))) ||
         origin.IsSameOriginWith(url::Origin::Create(GURL("redoze://wallet/")));
}

std::optional<std::u16string> HidChooserTitleSubject(content::RenderFrameHost* outermost) {
  if (!outermost || !IsWalletPageOrigin(outermost->GetLastCommittedOrigin())) {
    return std::nullopt;
  }
  return ui::ResourceBundle::HasSharedInstance()
             ? zelko_l10n::GetLocalizedStringUTF16(kWalletNameMessageId)
             : std::u16string(u"Talvex Wallet");
}

void InstallHidChooserTitle() {
  HidChooserController::SetTitleSubjectHook(&HidChooserTitleSubject);
}

}  // namespace zelko
