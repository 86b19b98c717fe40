/*
 * Turns the active tab's address into the location bar's text, with one virtual step where a
 * subclass can change it.
 */
#include "redoze/browser/ui/toolbar/browser_location_bar_model_delegate.h"

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"

BrowserLocationBarModelDelegate::BrowserLocationBarModelDelegate(Browser* browser)
    : browser_(browser) {}

BrowserLocationBarModelDelegate::~BrowserLocationBarModelDelegate() = default;

std::u16string BrowserLocationBarModelDelegate::FormattedStringWithEquivalentMeaning(
    const GURL& url, const std::u16string& formatted_url) const {
  return formatted_url;
}

GURL BrowserLocationBarModelDelegate::GetURL() const {
  // Both a null browser and a strip without an active tab end in an empty GURL.
  content::WebContents* contents =
      browser_ ? browser_->tab_strip_model()->GetActiveWebContents() : nullptr;
  return contents ? contents->GetVisibleURL() : GURL();
}

std::u16string BrowserLocationBarModelDelegate::GetFormattedFullURL() const {
  const GURL url = GetURL();
  // possibly_invalid_spec also gives the text of an invalid URL, such as the empty one.
  return FormattedStringWithEquivalentMeaning(url, base::UTF8ToUTF16(url.possibly_invalid_spec()));
}
