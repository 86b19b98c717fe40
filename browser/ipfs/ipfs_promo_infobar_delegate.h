// The IPFS promotion infobar (509): the page has an IPFS counterpart and
// automatic redirection is off. OK opens it and redirects from now on,
// the extra button opens it this once, Cancel declines for good. It goes
// when the tab moves to another page.
//
// Lives on the UI thread; owned by the tab's infobar manager.
#ifndef BROWSER_IPFS_IPFS_PROMO_INFOBAR_DELEGATE_H_
#define BROWSER_IPFS_IPFS_PROMO_INFOBAR_DELEGATE_H_

#include <memory>

#include "base/functional/callback.h"
#include "browser/infobars/zelko_confirm_infobar_delegate.h"

class PrefService;

namespace infobars {
class InfoBarManager;
}

namespace ipfs {

inline constexpr int kIpfsPromoInfoBarIdentifier = 509;
inline constexpr char kIpfsPrivacyArticleURL[] =
    "https://support.talvex.app/hc/en-us/articles/360051406452-How-does-IPFS-Impact-my-Privacy-";

// Opens the tab's IPFS address, when its tab helper still has one; true
// asks for automatic redirection from now on. Bound to a weak pointer of
// the tab helper.
using IpfsPromoInfoBarCallback = base::RepeatingCallback<void(bool enable_auto_redirect)>;

class IpfsPromoInfoBarDelegate : public ZelkoConfirmInfoBarDelegate {
 public:
  IpfsPromoInfoBarDelegate(IpfsPromoInfoBarCallback callback, PrefService* prefs);
  IpfsPromoInfoBarDelegate(const IpfsPromoInfoBarDelegate&) = delete;
  IpfsPromoInfoBarDelegate& operator=(const IpfsPromoInfoBarDelegate&) = delete;
  ~IpfsPromoInfoBarDelegate() override;

  // infobars::ConfirmInfoBarDelegate:
  int GetIdentifier() const override { return kIpfsPromoInfoBarIdentifier; }
  std::u16string GetMessageText() const override;
  std::u16string GetLinkText() const override;
  GURL GetLinkURL() const override;
  int GetButtons() const override;
  std::u16string GetButtonLabel(InfoBarButton button) const override;
  bool ShouldExpireOnNavigation() const override { return true; }
  bool Accept() override;
  bool Cancel() override;
  // ZelkoConfirmInfoBarDelegate:
  std::vector<int> GetButtonsOrder() const override;
  bool IsProminent(int button) const override;
  bool ExtraButtonPressed() override;

 private:
  IpfsPromoInfoBarCallback callback_;
  PrefService* const prefs_;
};

// Shows the promotion in the tab while "zelko.ipfs.show_ipfs_promo_infobar"
// allows it, in place of one with the same message; otherwise drops the
// callback.
void ShowIpfsPromoInfobar(infobars::InfoBarManager* infobar_manager,
                          IpfsPromoInfoBarCallback callback, PrefService* prefs);

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_PROMO_INFOBAR_DELEGATE_H_
