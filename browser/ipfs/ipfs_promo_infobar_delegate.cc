/*
 * Offers the page's IPFS version in an infobar and maps its three buttons to a callback and a
 * preference. ShowIpfsPromoInfobar is the way in: it reads the preference and adds the delegate
 * only while that is true. OK and Cancel set it to false, which stops later offers, while the
 * extra button leaves it alone.
 */
#include "browser/ipfs/ipfs_promo_infobar_delegate.h"

#include <utility>

#include "browser/infobars/zelko_confirm_infobar.h"
#include "components/infobars/core/infobar_manager.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"

namespace ipfs {

IpfsPromoInfoBarDelegate::IpfsPromoInfoBarDelegate(IpfsPromoInfoBarCallback callback,
                                                   PrefService* prefs)
    : callback_(std::move(callback)), prefs_(prefs) {}

IpfsPromoInfoBarDelegate::~IpfsPromoInfoBarDelegate() = default;

std::u16string IpfsPromoInfoBarDelegate::GetMessageText() const {
  return u"This page is also on IPFS, the decentralised web. Open it there?";
}

std::u16string IpfsPromoInfoBarDelegate::GetLinkText() const { return u"Learn more"; }

GURL IpfsPromoInfoBarDelegate::GetLinkURL() const { return GURL(kIpfsPrivacyArticleURL); }

int IpfsPromoInfoBarDelegate::GetButtons() const {
  return BUTTON_OK | BUTTON_CANCEL | kButtonExtra;
}

std::u16string IpfsPromoInfoBarDelegate::GetButtonLabel(InfoBarButton button) const {
  // The default case labels Cancel, the one remaining button that GetButtons asks for.
  switch (static_cast<int>(button)) {
    case BUTTON_OK:
      return u"Always use IPFS";
    case kButtonExtra:
      return u"Open with IPFS";
    default:
      return u"Don't ask again";
  }
}

// Lists the same three buttons as GetButtons, with the extra one between OK and Cancel.
std::vector<int> IpfsPromoInfoBarDelegate::GetButtonsOrder() const {
  return {BUTTON_OK, kButtonExtra, BUTTON_CANCEL};
}

bool IpfsPromoInfoBarDelegate::IsProminent(int button) const {
  return button == BUTTON_OK || button == kButtonExtra;
}

bool IpfsPromoInfoBarDelegate::Accept() {
  // Without a callback nothing can be opened, so the preference is left as it is and the offer may
  // appear again.
  if (!callback_) {
    return true;
  }
  // The preference is already off by the time the callback runs.
  if (prefs_) {
    prefs_->SetBoolean(kShowIpfsPromoInfobarPref, false);
  }
  callback_.Run(/*enable_auto_redirect=*/true);
  return true;
}

bool IpfsPromoInfoBarDelegate::ExtraButtonPressed() {
  // The preference stays true, so a later page can bring the offer back.
  if (callback_) {
    callback_.Run(/*enable_auto_redirect=*/false);
  }
  return true;
}

// Declining only writes the preference; the callback is not run.
bool IpfsPromoInfoBarDelegate::Cancel() {
  if (prefs_) {
    prefs_->SetBoolean(kShowIpfsPromoInfobarPref, false);
  }
  return true;
}

void ShowIpfsPromoInfobar(infobars::InfoBarManager* infobar_manager,
                          IpfsPromoInfoBarCallback callback, PrefService* prefs) {
  // The null test on prefs must stay ahead of GetBoolean, which is called through it.
  if (!infobar_manager || !prefs || !prefs->GetBoolean(kShowIpfsPromoInfobarPref)) {
    return;
  }
  ZelkoConfirmInfoBar::Add(infobar_manager,
                           std::make_unique<IpfsPromoInfoBarDelegate>(std::move(callback), prefs),
                           infobars::InfoBarManager::AddMode::kReplaceEqual);
}

}  // namespace ipfs
