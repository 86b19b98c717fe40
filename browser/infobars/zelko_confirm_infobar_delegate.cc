/*
 * Supplies the default button layout of a confirm infobar and the notice of its closing. In
 * ObserverHostBase, OK, Cancel and the close box all lead to NotifyInfoBarClosed, which passes the
 * delegate itself to each observer.
 */
#include "browser/infobars/zelko_confirm_infobar_delegate.h"

ZelkoConfirmInfoBarDelegate::ZelkoConfirmInfoBarDelegate() = default;
ZelkoConfirmInfoBarDelegate::~ZelkoConfirmInfoBarDelegate() = default;

std::vector<int> ZelkoConfirmInfoBarDelegate::GetButtonsOrder() const {
  std::vector<int> order;
  for (int button : {static_cast<int>(BUTTON_OK), static_cast<int>(BUTTON_CANCEL)}) {
    // With a mask of 2 the result is {2}. The extra button is not looked at, so a delegate that
    // offers one has to override this to get it laid out.
    if (GetButtons() & button) {
      order.push_back(button);
    }
  }
  return order;
}

bool ZelkoConfirmInfoBarDelegate::IsProminent(int button) const { return button == BUTTON_OK; }

bool ZelkoConfirmInfoBarDelegate::ExtraButtonPressed() { return true; }

ObserverHostBase::ObserverHostBase() = default;

ObserverHostBase::~ObserverHostBase() { observers_.Clear(); }

void ObserverHostBase::AddObserver(Observer* observer) {
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void ObserverHostBase::RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

bool ObserverHostBase::Accept() {
  NotifyInfoBarClosed();
  return true;
}

bool ObserverHostBase::Cancel() {
  NotifyInfoBarClosed();
  return true;
}

void ObserverHostBase::InfoBarDismissed() { NotifyInfoBarClosed(); }

void ObserverHostBase::NotifyInfoBarClosed() {
  for (Observer& observer : observers_) {
    observer.OnInfoBarClosed(this);
  }
}
