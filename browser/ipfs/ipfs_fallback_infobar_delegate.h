// The IPFS fallback infobar (511): a page reached by automatic redirection
// to IPFS failed; OK goes back to the address the redirection started from.
// It goes when the tab moves to another page.
//
// Lives on the UI thread; owned by the tab's infobar manager.
#ifndef BROWSER_IPFS_IPFS_FALLBACK_INFOBAR_DELEGATE_H_
#define BROWSER_IPFS_IPFS_FALLBACK_INFOBAR_DELEGATE_H_

#include "base/functional/callback.h"
#include "browser/infobars/zelko_confirm_infobar_delegate.h"

class PrefService;

namespace ipfs {

inline constexpr int kIpfsFallbackInfoBarIdentifier = 511;

class IpfsFallbackInfoBarDelegate : public ZelkoConfirmInfoBarDelegate {
 public:
  // `go_back` loads the original address in the tab; bound to a weak
  // pointer of the tab helper.
  IpfsFallbackInfoBarDelegate(base::OnceClosure go_back, PrefService* prefs);
  IpfsFallbackInfoBarDelegate(const IpfsFallbackInfoBarDelegate&) = delete;
  IpfsFallbackInfoBarDelegate& operator=(const IpfsFallbackInfoBarDelegate&) = delete;
  ~IpfsFallbackInfoBarDelegate() override;

  // infobars::ConfirmInfoBarDelegate:
  int GetIdentifier() const override { return kIpfsFallbackInfoBarIdentifier; }
  std::u16string GetMessageText() const override;
  std::u16string GetButtonLabel(InfoBarButton button) const override;
  bool ShouldExpireOnNavigation() const override { return true; }
  bool Accept() override;

 private:
  base::OnceClosure go_back_;
  // Held like the other infobars' preference service; going back changes
  // no setting, so nothing reads it.
  [[maybe_unused]] PrefService* const prefs_;
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_FALLBACK_INFOBAR_DELEGATE_H_
