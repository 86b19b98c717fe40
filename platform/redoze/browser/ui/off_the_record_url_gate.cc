#include "redoze/browser/ui/off_the_record_url_gate.h"

#include <optional>
#include <string_view>

#include "redoze/browser/ui/browser_embedder.h"

bool IsURLAllowedInIncognito(const GURL& url, content::BrowserContext* context) {
  if (url.SchemeIs("view-source")) {
    // The page shown is the one after the prefix; one that does not parse
    // stays out. A nested prefix is judged the same way, one level down.
    const std::string_view spec = url.possibly_invalid_spec();
    const GURL inner(std::string(spec.substr(std::string_view("view-source:").size())));
    return inner.is_valid() && IsURLAllowedInIncognito(inner, context);
  }
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    if (std::optional<bool> verdict = embedder->IsURLAllowedInIncognito(url, context)) {
      return *verdict;
    }
  }
  if (url.SchemeIs("redoze")) {
    for (std::string_view host : {"settings", "help", "history", "extensions", "bookmarks",
                                  "redoze-signin", "password-manager", "apps"}) {
      if (url.host() == host) {
        return false;
      }
    }
  }
  return true;
}
