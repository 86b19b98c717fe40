// How a window's location bar shows the address of its page: the platform
// shows the URL as it is; an embedder's subclass may rewrite the text (it
// is never used to navigate).
//
// Lives on the UI thread; one per window, owned by its location bar.
#ifndef REDOZE_BROWSER_UI_TOOLBAR_BROWSER_LOCATION_BAR_MODEL_DELEGATE_H_
#define REDOZE_BROWSER_UI_TOOLBAR_BROWSER_LOCATION_BAR_MODEL_DELEGATE_H_

#include <string>

#include "url/gurl.h"

class Browser;

class BrowserLocationBarModelDelegate {
 public:
  explicit BrowserLocationBarModelDelegate(Browser* browser);
  BrowserLocationBarModelDelegate(const BrowserLocationBarModelDelegate&) = delete;
  BrowserLocationBarModelDelegate& operator=(const BrowserLocationBarModelDelegate&) = delete;
  virtual ~BrowserLocationBarModelDelegate();

  // The text shown for `url`, starting from `formatted_url` (the URL as the
  // platform formatted it).
  virtual std::u16string FormattedStringWithEquivalentMeaning(
      const GURL& url, const std::u16string& formatted_url) const;

  // The active tab's address; empty without a tab.
  GURL GetURL() const;
  // FormattedStringWithEquivalentMeaning of the active tab's address.
  std::u16string GetFormattedFullURL() const;

 protected:
  Browser* browser() const { return browser_; }

 private:
  Browser* browser_;
};

#endif  // REDOZE_BROWSER_UI_TOOLBAR_BROWSER_LOCATION_BAR_MODEL_DELEGATE_H_
