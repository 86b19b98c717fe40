// What a confirm infobar shows (a message, an optional link, up to two
// buttons) and what its buttons and its close box do. Owned by the manager
// that shows it; lives on the UI thread.
#ifndef COMPONENTS_INFOBARS_CORE_CONFIRM_INFOBAR_DELEGATE_H_
#define COMPONENTS_INFOBARS_CORE_CONFIRM_INFOBAR_DELEGATE_H_

#include <string>

#include "url/gurl.h"

namespace infobars {

class ConfirmInfoBarDelegate {
 public:
  // Fixed underlying type: embedders add buttons of their own (bit 2 on).
  enum InfoBarButton : int {
    BUTTON_NONE = 0,
    BUTTON_OK = 1 << 0,
    BUTTON_CANCEL = 1 << 1,
  };

  virtual ~ConfirmInfoBarDelegate() = default;

  // Names the kind of infobar (for metrics and de-duplication).
  virtual int GetIdentifier() const = 0;
  virtual std::u16string GetMessageText() const = 0;
  virtual std::u16string GetLinkText() const { return std::u16string(); }
  virtual GURL GetLinkURL() const { return GURL(); }
  virtual int GetButtons() const { return BUTTON_OK | BUTTON_CANCEL; }
  virtual std::u16string GetButtonLabel(InfoBarButton button) const = 0;

  // Whether a navigation of the tab to another page closes the infobar.
  virtual bool ShouldExpireOnNavigation() const { return false; }
  // Whether `other` shows the same thing: the same kind and message.
  virtual bool EqualsDelegate(const ConfirmInfoBarDelegate* other) const {
    return other && other->GetIdentifier() == GetIdentifier() &&
           other->GetMessageText() == GetMessageText();
  }

  // Each returns whether the infobar closes.
  virtual bool Accept() { return true; }
  virtual bool Cancel() { return true; }
  // The close box.
  virtual void InfoBarDismissed() {}
};

}  // namespace infobars

#endif  // COMPONENTS_INFOBARS_CORE_CONFIRM_INFOBAR_DELEGATE_H_
