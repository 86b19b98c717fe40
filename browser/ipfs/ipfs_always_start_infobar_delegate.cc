/*
 * Offers the choice on the strength of two boolean preferences, one for the always-start mode and
 * one for having been answered. The factory's CreateDelegate goes through
 * CreateIpfsAlwaysStartInfobarDelegate, which reads both; the delegate's answer handlers write
 * them, so one answer ends later offers.
 */
#include "browser/ipfs/ipfs_always_start_infobar_delegate.h"

#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"

namespace ipfs {

IpfsAlwaysStartInfoBarDelegate::IpfsAlwaysStartInfoBarDelegate(PrefService* prefs)
    : prefs_(prefs) {}

IpfsAlwaysStartInfoBarDelegate::~IpfsAlwaysStartInfoBarDelegate() = default;

std::u16string IpfsAlwaysStartInfoBarDelegate::GetMessageText() const {
  return u"Start the local IPFS node together with the browser?";
}

std::u16string IpfsAlwaysStartInfoBarDelegate::GetButtonLabel(InfoBarButton button) const {
  return button == BUTTON_OK ? u"Start with the browser" : u"Not now";
}

bool IpfsAlwaysStartInfoBarDelegate::Accept() {
  // Only this answer turns the mode on. Both preferences are written before the base class acts,
  // so whatever it sets off already reads the new values.
  prefs_->SetBoolean(kIpfsAlwaysStartModePref, true);
  prefs_->SetBoolean(kIpfsAlwaysStartInfobarShownPref, true);
  return ObserverHostBase::Accept();
}

bool IpfsAlwaysStartInfoBarDelegate::Cancel() {
  prefs_->SetBoolean(kIpfsAlwaysStartInfobarShownPref, true);
  return ObserverHostBase::Cancel();
}

void IpfsAlwaysStartInfoBarDelegate::InfoBarDismissed() {
  prefs_->SetBoolean(kIpfsAlwaysStartInfobarShownPref, true);
  ObserverHostBase::InfoBarDismissed();
}

std::unique_ptr<ZelkoConfirmInfoBarDelegate> CreateIpfsAlwaysStartInfobarDelegate(
    PrefService* prefs) {
  // The null test comes first because the reads dereference prefs. After Cancel the mode is still
  // false but shown is true, so the result is null; with both false a delegate is made.
  if (!prefs || prefs->GetBoolean(kIpfsAlwaysStartModePref) ||
      prefs->GetBoolean(kIpfsAlwaysStartInfobarShownPref)) {
    return nullptr;
  }
  return std::make_unique<IpfsAlwaysStartInfoBarDelegate>(prefs);
}

IpfsAlwaysStartInfobarDelegateFactory::IpfsAlwaysStartInfobarDelegateFactory(PrefService* prefs)
    : prefs_(prefs) {}

IpfsAlwaysStartInfobarDelegateFactory::~IpfsAlwaysStartInfobarDelegateFactory() = default;

std::unique_ptr<ZelkoConfirmInfoBarDelegate>
IpfsAlwaysStartInfobarDelegateFactory::CreateDelegate() {
  return CreateIpfsAlwaysStartInfobarDelegate(prefs_);
}

}  // namespace ipfs
