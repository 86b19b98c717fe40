/*
 * Answers the page's reads of `location` from the document's URL, parsed anew each time, and turns
 * its writes and calls into navigations. The text given to href, assign and replace is resolved
 * against the document's base URL, while the part setters edit the current URL directly. Both ways
 * meet in NavigateTo, which either moves the document to another fragment or hands the URL to the
 * world; reload alone goes straight to the world. The location object holds its world in a
 * reserved slot, which ThisLocation checks before a member may use it.
 */
#include "renderer/bindings/location_bindings.h"

#include <jsapi.h>
#include <js/Object.h>

#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/platform_events.h"
#include "renderer/dom/element.h"
#include "renderer/frame/url_parts.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace script {
namespace {

// Slot 0: the world the object belongs to (which owns it).
constexpr JSClass kLocationClass = {"Location", JSCLASS_HAS_RESERVED_SLOTS(1)};
// Used for its address alone, as the key under which the location object is attached to the
// document; the value is not read.
constexpr char kLocationKey = 0;

// The result can be invalid, so callers test is_valid() before they take it apart.
GURL CurrentUrl(DomWorld* world) {
  return GURL(world->document()->url());
}


GURL WithoutFragment(const GURL& url) {
  GURL::Replacements replacements;
  replacements.ClearRef();
  return url.ReplaceComponents(replacements);
}

// The window's hashchange, a task after the document's URL changed.
void FireHashChangeLater(base::WeakPtr<DomWorld> world, std::string old_url, std::string new_url) {
  // The world may be gone by the time the task runs; the event is then dropped.
  if (world) {
    FireHashChange(world.get(), old_url, new_url);
  }
}

// Goes to `url`: within the document when only its fragment differs (and
// it has one), else through the frame.
void NavigateTo(DomWorld* world, const GURL& url, bool replace) {
  const GURL current = CurrentUrl(world);
  if (url.has_ref() && !url.SchemeIs("javascript") &&
      WithoutFragment(url) == WithoutFragment(current)) {
    // Equal with the fragment included: no history entry and no event.
    if (url == current) {
      return;
    }
    const std::string old_url = current.spec();
    // The document has its new URL before the history entry is made and the event is posted, so
    // script that reads location straight after setting it sees the new fragment, though
    // hashchange has yet to fire.
    world->document()->set_url(url.spec());
    // The tab's history gets the entry.
    world->DidNavigateSameDocument(url, replace);
    // Without a task runner the URL and the history have still changed; just the event is left
    // out.
    if (!world->task_runner()) {
      return;
    }
    world->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&FireHashChangeLater, world->GetWeakPtr(), old_url, url.spec()));
    return;
  }
  world->Navigate(url, replace);
}

// Resolves `text` against the base URL, so a <base href> counts here. A text that gives no valid
// URL throws a SyntaxError DOMException and navigates nowhere; `operation` serves just the
// message.
bool NavigateToText(JSContext* cx, DomWorld* world, const std::string& text, bool replace,
                    std::string_view operation) {
  const GURL url = DocumentBaseUrl(world->document()).Resolve(text);
  if (!url.is_valid()) {
    return idl::ThrowDomException(cx, idl::DomExceptionName::kSyntaxError,
                                  "Failed to execute '" + std::string(operation) +
                                      "' on 'Location': '" + text + "' is not a valid URL.");
  }
  NavigateTo(world, url, replace);
  return true;
}

// Navigates to the current URL with its `part` set as a URL's setter sets
// it, or to the same URL where the value does not fit; a URL whose part
// cannot change goes nowhere.
bool NavigateWithPart(DomWorld* world, content::UrlPart part, const std::string& value) {
  const GURL current = CurrentUrl(world);
  // The port is tested by one rule, and host, hostname and pathname by another: a URL with an
  // opaque path, such as mailto:x, has none of these to set. A search is not held back by either.
  const bool fixed = part == content::UrlPart::kPort
                         ? content::UrlCannotHaveCredentialsOrPort(current)
                         : (part == content::UrlPart::kHost || part == content::UrlPart::kHostname ||
                            part == content::UrlPart::kPathname) &&
                               content::UrlHasOpaquePath(current);
  if (!current.is_valid() || fixed) {
    // True without a navigation: the setter does nothing and the page sees no exception.
    return true;
  }
  NavigateTo(world, content::UrlWithPart(current, part, value).value_or(current), /*replace=*/false);
  return true;
}

// What an empty part reads as: nothing, or the part with its mark.
std::string Marked(std::string_view mark, const std::string& part) {
  return part.empty() ? std::string() : std::string(mark) + part;
}

}  // namespace

// Enters the world's realm itself, as it also runs from a task with no script on the stack. For
// the same reason a failure to make the event is cleared: there is no caller to throw to.
void FireHashChange(DomWorld* world, const std::string& old_url, const std::string& new_url) {
  JSContext* cx = world->context()->cx();
  ContextScope scope(world->context());
  JS::RootedObject event(cx, NewTrustedHashChangeEvent(cx, old_url, new_url));
  if (!event) {
    JS_ClearPendingException(cx);
    return;
  }
  DispatchEventAt(world, nullptr, event);
}

GURL DocumentBaseUrl(dom::Document* document) {
  const GURL url(document->url());
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
    const dom::Element* element = node->AsElement();
    const std::string* href = element && element->HasTag("base") ? element->GetAttribute("href")
                                                                : nullptr;
    if (href) {
      const GURL base = url.Resolve(*href);
      return base.is_valid() ? base : url;
    }
  }
  return url;
}

// Makes NavigateTo, which is local to this file, reachable through the world. The URL is taken as
// given, with no base resolution or validity check.
void DomWorld::NavigateLocation(const GURL& url, bool replace) {
  NavigateTo(this, url, replace);
}

DomWorld* ThisLocation(JSContext* cx, const JS::CallArgs& args) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  // The class is tested before the slot is read, since an object of another class need not have
  // slot 0. Comparing the slot with the current realm's world also refuses a location that belongs
  // to another world.
  if (!world || !object || JS::GetClass(object) != &kLocationClass ||
      JS::GetMaybePtrFromReservedSlot<DomWorld>(object, 0) != world) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return world;
}

bool WindowLocation(JSContext* cx, JS::CallArgs& args, DomWorld* self) {
  JS::RootedObject location(cx, self->AttachedObject(self->document(), &kLocationKey));
  if (!location) {
    location = self->NewPlatformObject("Location", &kLocationClass);
    if (!location) {
      return false;
    }
    // ThisLocation compares this slot with the world, so it must be set before the page gets the
    // object.
    JS::SetReservedSlot(location, 0, JS::PrivateValue(self));
    if (!self->AttachObject(self->document(), &kLocationKey, location)) {
      return false;
    }
  }
  args.rval().setObject(*location);
  return true;
}

// An unparsable document URL is shown as its raw text here, where the other parts read as "" and
// the origin as "null".
std::string LocationHref(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? url.spec() : self->document()->url();
}

// An opaque origin, as of a data: URL, serializes as "null" too.
std::string LocationOrigin(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? url::Origin::Create(url).Serialize() : "null";
}

std::string LocationProtocol(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? url.scheme() + ":" : std::string();
}

std::string LocationHost(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? url.host() + Marked(":", url.port()) : std::string();
}

std::string LocationHostname(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? url.host() : std::string();
}

std::string LocationPort(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? url.port() : std::string();
}

std::string LocationPathname(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? url.path() : std::string();
}

std::string LocationSearch(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? Marked("?", url.query()) : std::string();
}

std::string LocationHash(DomWorld* self) {
  const GURL url = CurrentUrl(self);
  return url.is_valid() ? Marked("#", url.ref()) : std::string();
}

bool LocationSetHref(JSContext* cx, JS::CallArgs&, DomWorld* self, const std::string& url) {
  return NavigateToText(cx, self, url, /*replace=*/false, "href");
}

// The setters change the part as a URL's setter does and navigate to the
// result (to the same URL where the value did not fit), but that a value
// naming no scheme throws, and another scheme than HTTP(S) goes nowhere.
bool LocationSetProtocol(JSContext* cx, JS::CallArgs&, DomWorld* self, const std::string& value) {
  if (!content::SchemeOfProtocol(value)) {
    return idl::ThrowDomException(cx, idl::DomExceptionName::kSyntaxError,
                                  "Failed to set the 'protocol' property on 'Location': '" + value +
                                      "' is an invalid protocol.");
  }
  const GURL current = CurrentUrl(self);
  const GURL url = content::UrlWithPart(current, content::UrlPart::kProtocol, value).value_or(current);
  // Tested on the resulting URL: where the value could not be applied, an http: page still
  // navigates to its current URL, and a file: page goes nowhere.
  if (url.SchemeIsHTTPOrHTTPS()) {
    NavigateTo(self, url, /*replace=*/false);
  }
  return true;
}

bool LocationSetHost(JSContext*, JS::CallArgs&, DomWorld* self, const std::string& value) {
  return NavigateWithPart(self, content::UrlPart::kHost, value);
}

bool LocationSetHostname(JSContext*, JS::CallArgs&, DomWorld* self, const std::string& value) {
  return NavigateWithPart(self, content::UrlPart::kHostname, value);
}

bool LocationSetPort(JSContext*, JS::CallArgs&, DomWorld* self, const std::string& value) {
  return NavigateWithPart(self, content::UrlPart::kPort, value);
}

bool LocationSetPathname(JSContext*, JS::CallArgs&, DomWorld* self, const std::string& value) {
  return NavigateWithPart(self, content::UrlPart::kPathname, value);
}

bool LocationSetSearch(JSContext*, JS::CallArgs&, DomWorld* self, const std::string& value) {
  return NavigateWithPart(self, content::UrlPart::kSearch, value);
}

// The hash stays in the document; "" (or "#") is an empty fragment, not
// none, and the fragment the URL has already goes nowhere.
bool LocationSetHash(JSContext*, JS::CallArgs&, DomWorld* self, const std::string& value) {
  const GURL current = CurrentUrl(self);
  GURL url = current;
  if (value.empty() || value == "#") {
    GURL::Replacements replacements;
    replacements.SetRefStr("");
    url = current.ReplaceComponents(replacements);
  } else {
    url = content::UrlWithPart(current, content::UrlPart::kHash, value).value_or(current);
  }
  if (url.is_valid() && (url.has_ref() != current.has_ref() || url.ref_piece() != current.ref_piece())) {
    NavigateTo(self, url, /*replace=*/false);
  }
  return true;
}

bool LocationAssign(JSContext* cx, JS::CallArgs&, DomWorld* self, const std::string& url) {
  return NavigateToText(cx, self, url, /*replace=*/false, "assign");
}

bool LocationReplace(JSContext* cx, JS::CallArgs&, DomWorld* self, const std::string& url) {
  return NavigateToText(cx, self, url, /*replace=*/true, "replace");
}

bool LocationReload(JSContext*, JS::CallArgs&, DomWorld* self) {
  // Not through NavigateTo, which would take a current URL with a fragment for a move to the same
  // place and do nothing.
  self->Navigate(CurrentUrl(self), /*replace=*/true);
  return true;
}

}  // namespace script
