#ifndef REDOZE_BROWSER_UI_BROWSER_LIST_OBSERVER_H_
#define REDOZE_BROWSER_UI_BROWSER_LIST_OBSERVER_H_

#include "base/observer_list_types.h"

class Browser;

class BrowserListObserver : public base::CheckedObserver {
 public:
  virtual void OnBrowserAdded(Browser* browser) {}
  // The window has begun to close; it is still in the list.
  virtual void OnBrowserClosing(Browser* browser) {}
  virtual void OnBrowserRemoved(Browser* browser) {}
  virtual void OnBrowserSetLastActive(Browser* browser) {}

 protected:
  ~BrowserListObserver() override = default;
};

#endif  // REDOZE_BROWSER_UI_BROWSER_LIST_OBSERVER_H_
