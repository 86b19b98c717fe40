// How the product's windows show a page's address: internal pages under the
// product's own scheme ("talvex://" for "redoze://"), and the legacy
// wallet extension's pages as the wallet page. Only the shown text changes;
// the page keeps its address.
//
// Lives on the UI thread; one per window.
#ifndef BROWSER_UI_TOOLBAR_ZELKO_LOCATION_BAR_MODEL_DELEGATE_H_
#define BROWSER_UI_TOOLBAR_ZELKO_LOCATION_BAR_MODEL_DELEGATE_H_

#include "redoze/browser/ui/toolbar/browser_location_bar_model_delegate.h"

class ZelkoLocationBarModelDelegate : public BrowserLocationBarModelDelegate {
 public:
  explicit ZelkoLocationBarModelDelegate(Browser* browser);
  ~ZelkoLocationBarModelDelegate() override;

  // The text of `url` with the product's rewriting (the first occurrence of
  // each searched string, compared exactly).
  static std::u16string RewriteDisplayText(const GURL& url, std::u16string text);

  // BrowserLocationBarModelDelegate:
  std::u16string FormattedStringWithEquivalentMeaning(
      const GURL& url, const std::u16string& formatted_url) const override;
};

#endif  // BROWSER_UI_TOOLBAR_ZELKO_LOCATION_BAR_MODEL_DELEGATE_H_
