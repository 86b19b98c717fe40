// The IPFS always-start infobar (512), shown browser-wide by the profile's
// global infobar service: start the local node together with the browser?
// Any answer (OK, Cancel or the close box) marks it shown, so it is
// offered once per profile.
//
// Lives on the UI thread; owned by the tab's infobar manager.
#ifndef BROWSER_IPFS_IPFS_ALWAYS_START_INFOBAR_DELEGATE_H_
#define BROWSER_IPFS_IPFS_ALWAYS_START_INFOBAR_DELEGATE_H_

#include <memory>

#include "browser/infobars/zelko_confirm_infobar_delegate.h"
#include "browser/infobars/all_tabs_confirm_infobar.h"

class PrefService;

namespace ipfs {

inline constexpr int kIpfsAlwaysStartInfoBarIdentifier = 512;

class IpfsAlwaysStartInfoBarDelegate : public ObserverHostBase {
 public:
  explicit IpfsAlwaysStartInfoBarDelegate(PrefService* prefs);
  IpfsAlwaysStartInfoBarDelegate(const IpfsAlwaysStartInfoBarDelegate&) = delete;
  IpfsAlwaysStartInfoBarDelegate& operator=(const IpfsAlwaysStartInfoBarDelegate&) = delete;
  ~IpfsAlwaysStartInfoBarDelegate() override;

  // infobars::ConfirmInfoBarDelegate:
  int GetIdentifier() const override { return kIpfsAlwaysStartInfoBarIdentifier; }
  std::u16string GetMessageText() const override;
  std::u16string GetButtonLabel(InfoBarButton button) const override;
  bool Accept() override;
  bool Cancel() override;
  void InfoBarDismissed() override;

 private:
  PrefService* const prefs_;
};

// None without preferences, in always-start mode, or once it was answered.
std::unique_ptr<ZelkoConfirmInfoBarDelegate> CreateIpfsAlwaysStartInfobarDelegate(
    PrefService* prefs);

class IpfsAlwaysStartInfobarDelegateFactory : public AllTabsConfirmInfoBar::DelegateFactory {
 public:
  explicit IpfsAlwaysStartInfobarDelegateFactory(PrefService* prefs);
  ~IpfsAlwaysStartInfobarDelegateFactory() override;

  std::unique_ptr<ZelkoConfirmInfoBarDelegate> CreateDelegate() override;
  int GetInfoBarIdentifier() const override { return kIpfsAlwaysStartInfoBarIdentifier; }

 private:
  PrefService* const prefs_;
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_ALWAYS_START_INFOBAR_DELEGATE_H_
