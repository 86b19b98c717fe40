/*
 * Changes how an address reads without touching the GURL. FormattedStringWithEquivalentMeaning()
 * lets the base class format the text first and then hands it to RewriteDisplayText(), which picks
 * the rule by the URL's scheme and edits the text alone.
 */
#include "browser/ui/toolbar/zelko_location_bar_model_delegate.h"

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "browser/extensions/zelko_extension_ids.h"

namespace {

void ReplaceFirst(std::u16string& text, const std::u16string& find,
                  const std::u16string& replacement) {
  const size_t at = text.find(find);
  // A text without the searched string stays as it is, for example when formatting has already
  // dropped the scheme.
  if (at != std::u16string::npos) {
    text.replace(at, find.size(), replacement);
  }
}

}  // namespace

ZelkoLocationBarModelDelegate::ZelkoLocationBarModelDelegate(Browser* browser)
    : BrowserLocationBarModelDelegate(browser) {}

ZelkoLocationBarModelDelegate::~ZelkoLocationBarModelDelegate() = default;

// static
std::u16string ZelkoLocationBarModelDelegate::RewriteDisplayText(const GURL& url,
                                                                 std::u16string text) {
  if (!url.has_scheme() || url.scheme().empty()) {
    return text;
  }
  if (url.scheme() == "redoze") {
    ReplaceFirst(text, u"redoze://", u"talvex://");
    return text;
  }
  if (url.scheme() == "redoze-extension" && url.host() == zelko_extensions::kLegacyWalletExtensionId) {
    const std::u16string origin =
        u"redoze-extension://" + base::UTF8ToUTF16(zelko_extensions::kLegacyWalletExtensionId) + u"/";
    for (const char16_t* page : {u"home.html", u"phishing.html", u"loading.html"}) {
      ReplaceFirst(text, origin + page, u"talvex://wallet");
    }
  }
  return text;
}

std::u16string ZelkoLocationBarModelDelegate::FormattedStringWithEquivalentMeaning(
    const GURL& url, const std::u16string& formatted_url) const {
  return RewriteDisplayText(
      url, BrowserLocationBarModelDelegate::FormattedStringWithEquivalentMeaning(url,
                                                                                 formatted_url));
}
