// What a product confirm infobar shows and how its clicks go: the message,
// the optional link and its buttons in the delegate's order (prominent ones
// drawn as primary). OK and Cancel go through the tab's infobar manager
// (Accept / Cancel; the infobar closes when they answer true), the extra
// button through the delegate's handler, the close box as a dismissal.
//
// A headless window draws nothing; this is the view's model and its click
// routing. Lives on the UI thread; holds neither the manager nor the
// delegate.
#ifndef BROWSER_INFOBARS_ZELKO_CONFIRM_INFOBAR_H_
#define BROWSER_INFOBARS_ZELKO_CONFIRM_INFOBAR_H_

#include <memory>
#include <string>
#include <vector>

#include "browser/infobars/zelko_confirm_infobar_delegate.h"
#include "components/infobars/core/infobar_manager.h"

class ZelkoConfirmInfoBar {
 public:
  struct Button {
    int button = 0;
    std::u16string label;
    bool prominent = false;
  };

  // Adds the delegate's infobar to `manager`; the shown delegate or null
  // (not added, see InfoBarManager::AddMode).
  static ZelkoConfirmInfoBarDelegate* Add(
      infobars::InfoBarManager* manager, std::unique_ptr<ZelkoConfirmInfoBarDelegate> delegate,
      infobars::InfoBarManager::AddMode mode);

  // The product delegate behind a platform one; null for the platform's own.
  static ZelkoConfirmInfoBarDelegate* FromDelegate(infobars::ConfirmInfoBarDelegate* delegate);

  static std::vector<Button> GetButtons(const ZelkoConfirmInfoBarDelegate& delegate);

  // A click on `button` of the infobar `delegate` shown by `manager`.
  static void Click(infobars::InfoBarManager* manager, ZelkoConfirmInfoBarDelegate* delegate,
                    int button);
};

#endif  // BROWSER_INFOBARS_ZELKO_CONFIRM_INFOBAR_H_
