// The update-promotion infobar: at start-up, when the update service's
// glue says its ticket needs promoting, the active tab of the last active
// window offers to do it, unless the user declined before. It cannot expire
// by navigation during its first 8 seconds; afterwards a navigation to
// another page expires it, and on the page it was shown for only a reload
// does.
#ifndef BROWSER_MAC_KEYSTONE_INFOBAR_DELEGATE_H_
#define BROWSER_MAC_KEYSTONE_INFOBAR_DELEGATE_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/timer/timer.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "mac/notification_center.h"

class PrefService;
class Profile;

namespace infobars {
class ContentInfoBarManager;
}

namespace zelko_update {

inline constexpr int kKeystonePromotionInfoBarIdentifier = 39;
inline constexpr char kNoDefaultBrowserCheckSwitch[] = "no-default-browser-check";

class KeystonePromotionInfoBarDelegate : public infobars::ConfirmInfoBarDelegate,
                                         public content::WebContentsObserver {
 public:
  static constexpr base::TimeDelta kNoExpiryPeriod = base::Seconds(8);
  // Tests shorten the period; zero restores it.
  static void SetNoExpiryPeriodForTesting(base::TimeDelta period);

  // Shows the infobar in `manager`'s tab, reading and writing `prefs` (the
  // tab's profile's).
  static void Show(infobars::ContentInfoBarManager* manager, PrefService* prefs);

  KeystonePromotionInfoBarDelegate(const KeystonePromotionInfoBarDelegate&) = delete;
  KeystonePromotionInfoBarDelegate& operator=(const KeystonePromotionInfoBarDelegate&) = delete;
  ~KeystonePromotionInfoBarDelegate() override;

  // infobars::ConfirmInfoBarDelegate:
  int GetIdentifier() const override;
  std::u16string GetMessageText() const override;
  std::u16string GetButtonLabel(InfoBarButton button) const override;
  bool Accept() override;
  bool Cancel() override;

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

  bool can_expire() const { return can_expire_; }

 private:
  KeystonePromotionInfoBarDelegate(infobars::ContentInfoBarManager* manager, PrefService* prefs);

  void Expire();

  const raw_ptr<infobars::ContentInfoBarManager> manager_;
  const raw_ptr<PrefService> prefs_;
  // The tab's history entry the infobar was shown for.
  const int shown_entry_index_;
  bool can_expire_ = false;
  base::OneShotTimer expiry_timer_;
  base::WeakPtrFactory<KeystonePromotionInfoBarDelegate> weak_factory_{this};
};

// Waits for the update glue's first status above "registering", then
// offers the promotion when it is needed. At most one waits at a time.
class KeystonePromotionInfoBar {
 public:
  KeystonePromotionInfoBar();
  KeystonePromotionInfoBar(const KeystonePromotionInfoBar&) = delete;
  KeystonePromotionInfoBar& operator=(const KeystonePromotionInfoBar&) = delete;
  ~KeystonePromotionInfoBar();

  // Takes ownership of itself while it waits.
  static void CheckAndShowInfoBarForProfile(std::unique_ptr<KeystonePromotionInfoBar> infobar,
                                            Profile* profile);
  static bool IsWaitingForTesting();
  static void ResetForTesting();

 private:
  void UpdateStatus(const mac::Notification& notification);
  void RemoveObserver();

  mac::NotificationCenter::ObserverId observer_ = 0;
};

// For the start-up launch once windows exist: the last active window's
// profile is checked. Nothing without a window.
void ShowKeystonePromotionInfoBarIfNeeded();

}  // namespace zelko_update

#endif  // BROWSER_MAC_KEYSTONE_INFOBAR_DELEGATE_H_
