// The product's confirm infobars: beside the platform's OK and Cancel, an
// extra button, the order the buttons are laid out in, which of them are
// drawn as primary, and observers told when the infobar closes (the
// browser-wide infobar manager closes its infobars in every tab at once).
//
// Lives on the UI thread; owned by the tab's infobar manager.
#ifndef BROWSER_INFOBARS_ZELKO_CONFIRM_INFOBAR_DELEGATE_H_
#define BROWSER_INFOBARS_ZELKO_CONFIRM_INFOBAR_DELEGATE_H_

#include <vector>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/infobars/core/confirm_infobar_delegate.h"

class ZelkoConfirmInfoBarDelegate : public infobars::ConfirmInfoBarDelegate {
 public:
  // The extra button, beside BUTTON_OK (1) and BUTTON_CANCEL (2).
  static constexpr int kButtonExtra = 1 << 2;

  class Observer : public base::CheckedObserver {
   public:
    // The user closed the infobar: a button that closes it, or the close
    // box.
    virtual void OnInfoBarClosed(ZelkoConfirmInfoBarDelegate* delegate) = 0;
  };

  ~ZelkoConfirmInfoBarDelegate() override;

  // The buttons in the order they are laid out (default OK, Cancel, only
  // those GetButtons() has).
  virtual std::vector<int> GetButtonsOrder() const;
  // Drawn as primary (default: OK).
  virtual bool IsProminent(int button) const;
  // The extra button; returns whether the infobar closes.
  virtual bool ExtraButtonPressed();

  // Delegates that tell of their closing keep observers; others ignore
  // them.
  virtual void AddObserver(Observer* observer) {}
  virtual void RemoveObserver(Observer* observer) {}

 protected:
  ZelkoConfirmInfoBarDelegate();
};

// A delegate whose closing by any button or the close box tells its
// observers (each added once). Its destructor detaches them.
class ObserverHostBase : public ZelkoConfirmInfoBarDelegate {
 public:
  ~ObserverHostBase() override;

  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;

  // infobars::ConfirmInfoBarDelegate:
  bool Accept() override;
  bool Cancel() override;
  void InfoBarDismissed() override;

 protected:
  ObserverHostBase();
  void NotifyInfoBarClosed();

 private:
  base::ObserverList<Observer> observers_;
};

#endif  // BROWSER_INFOBARS_ZELKO_CONFIRM_INFOBAR_DELEGATE_H_
