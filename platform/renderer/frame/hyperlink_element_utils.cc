/*
 * Reads and rewrites the pieces of the URL held in an element's href attribute. Nothing is cached
 * here: each call reads the attribute again and resolves it against the document's base URL, so a
 * changed href or base shows up in the next read. The getters hand the parsed URL to the url_parts
 * helpers, while the setters build a changed URL there and store it back into href, which is the
 * sole state they alter.
 */
#include "renderer/frame/hyperlink_element_utils.h"

#include <optional>

#include "renderer/bindings/location_bindings.h"
#include "renderer/dom/element.h"
#include "renderer/frame/url_parts.h"
#include "url/gurl.h"

namespace content {
namespace {

// The element's URL: none without an href or when it does not parse.
std::optional<GURL> LinkUrl(dom::Element* element) {
  const std::string* href = element->GetAttribute("href");
  // Only a missing attribute stops here; an empty href is still resolved against the base.
  if (!href) {
    return std::nullopt;
  }
  GURL url = script::DocumentBaseUrl(element->document()).Resolve(*href);
  return url.is_valid() ? std::optional<GURL>(std::move(url)) : std::nullopt;
}

// Without a usable URL the protocol reads as ":" and the other parts as the empty string, so
// callers get a string rather than an error.
std::string PartOf(dom::Element* element, UrlPart part) {
  const std::optional<GURL> url = LinkUrl(element);
  if (!url) {
    return part == UrlPart::kProtocol ? ":" : "";
  }
  return UrlPartOf(*url, part);
}

// Returns true on every path, since false would tell SpiderMonkey that the call failed. A missing
// or unparsable href makes the assignment a silent no-op, and the script sees undefined.
bool SetPart(JS::CallArgs& args, dom::Element* element, UrlPart part, const std::string& value) {
  args.rval().setUndefined();
  const std::optional<GURL> url = LinkUrl(element);
  if (!url) {
    return true;
  }
  // When UrlWithPart gives no URL, href keeps its old text.
  if (std::optional<GURL> changed = UrlWithPart(*url, part, value)) {
    // The whole resolved URL is written, not just the part, so a relative href such as "page"
    // becomes absolute after a successful set.
    element->SetAttribute("href", changed->spec());
  }
  return true;
}

}  // namespace

// Does not go through PartOf, as the origin is computed by its own helper; without a usable URL it
// is empty.
std::string LinkOrigin(dom::Element* self) {
  const std::optional<GURL> url = LinkUrl(self);
  return url ? UrlOriginOf(*url) : std::string();
}

std::string LinkProtocol(dom::Element* self) {
  return PartOf(self, UrlPart::kProtocol);
}
std::string LinkUsername(dom::Element* self) {
  return PartOf(self, UrlPart::kUsername);
}
std::string LinkPassword(dom::Element* self) {
  return PartOf(self, UrlPart::kPassword);
}
std::string LinkHost(dom::Element* self) {
  return PartOf(self, UrlPart::kHost);
}
std::string LinkHostname(dom::Element* self) {
  return PartOf(self, UrlPart::kHostname);
}
std::string LinkPort(dom::Element* self) {
  return PartOf(self, UrlPart::kPort);
}
std::string LinkPathname(dom::Element* self) {
  return PartOf(self, UrlPart::kPathname);
}
std::string LinkSearch(dom::Element* self) {
  return PartOf(self, UrlPart::kSearch);
}
std::string LinkHash(dom::Element* self) {
  return PartOf(self, UrlPart::kHash);
}

bool SetLinkProtocol(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kProtocol, value);
}
bool SetLinkUsername(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kUsername, value);
}
bool SetLinkPassword(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kPassword, value);
}
bool SetLinkHost(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kHost, value);
}
bool SetLinkHostname(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kHostname, value);
}
bool SetLinkPort(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kPort, value);
}
bool SetLinkPathname(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kPathname, value);
}
bool SetLinkSearch(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kSearch, value);
}
bool SetLinkHash(JSContext*, JS::CallArgs& args, dom::Element* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kHash, value);
}

}  // namespace content
