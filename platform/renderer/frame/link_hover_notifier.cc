#include "renderer/frame/link_hover_notifier.h"

#include <utility>

#include "base/strings/string_util.h"
#include "renderer/dom/element.h"

namespace content {

LinkHoverNotifier::LinkHoverNotifier(base::RepeatingCallback<void(const std::string&)> notify)
    : notify_(std::move(notify)) {}

LinkHoverNotifier::~LinkHoverNotifier() = default;

// static
std::string LinkHoverNotifier::LinkTargetOf(const dom::Element* element,
                                            const GURL& document_url) {
  for (const dom::Element* e = element; e; e = e->ParentElement()) {
    if (!e->HasTag("a") && !e->HasTag("area")) {
      continue;
    }
    const std::string* href = e->GetAttribute("href");
    if (!href) {
      // An anchor without an address is no link; one around it may be.
      continue;
    }
    // An address that does not resolve shows as it was written, as the
    // link leads nowhere else either; the browser decides what it shows.
    const GURL target = document_url.Resolve(std::string(
        base::TrimWhitespaceASCII(*href, base::TRIM_ALL)));
    return target.is_valid() ? target.spec() : std::string();
  }
  return std::string();
}

void LinkHoverNotifier::PointerMovedOver(const dom::Element* element, const GURL& document_url) {
  Report(LinkTargetOf(element, document_url));
}

void LinkHoverNotifier::DocumentChanged() {
  Report(std::string());
}

void LinkHoverNotifier::Report(const std::string& url) {
  if (url == reported_) {
    return;
  }
  reported_ = url;
  notify_.Run(reported_);
}

}  // namespace content
