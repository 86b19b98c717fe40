// The notice that tells a user about the anonymous usage statistics, shown
// once per installation above a tab at browser start. Accepting or closing
// it acknowledges it; its second button turns the statistics off.
//
// Lives on the UI thread.
#ifndef BROWSER_METRICS_P3A_NOTICE_INFOBAR_DELEGATE_H_
#define BROWSER_METRICS_P3A_NOTICE_INFOBAR_DELEGATE_H_

#include <string>

#include "components/infobars/core/confirm_infobar_delegate.h"

class PrefService;

namespace infobars {
class InfoBarManager;
}

namespace zelko_metrics {

inline constexpr int kP3ANoticeInfoBarIdentifier = 500;

// Offers the notice in `infobar_manager` unless the statistics are off or
// the notice was acknowledged; either of those marks it acknowledged.
void MaybeShowP3ANoticeInfoBar(infobars::InfoBarManager* infobar_manager,
                               PrefService* local_state);

class P3ANoticeInfoBarDelegate : public infobars::ConfirmInfoBarDelegate {
 public:
  // `local_state` must outlive the infobar.
  explicit P3ANoticeInfoBarDelegate(PrefService* local_state);
  ~P3ANoticeInfoBarDelegate() override;

  // infobars::ConfirmInfoBarDelegate:
  int GetIdentifier() const override;
  std::u16string GetMessageText() const override;
  std::u16string GetLinkText() const override;
  GURL GetLinkURL() const override;
  std::u16string GetButtonLabel(InfoBarButton button) const override;
  bool Accept() override;
  bool Cancel() override;
  void InfoBarDismissed() override;

 private:
  PrefService* const local_state_;
};

}  // namespace zelko_metrics

#endif  // BROWSER_METRICS_P3A_NOTICE_INFOBAR_DELEGATE_H_
