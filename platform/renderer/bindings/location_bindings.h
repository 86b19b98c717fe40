// The window's `location`: the document's URL and its parts, and the
// navigations a page starts through it. The glue is generated from
// dom.idl; the members are each location object's own and permanent, so
// a page can neither replace nor shadow them.
//
// A URL that differs from the document's only by its fragment stays in
// the document: its URL takes the new fragment and the window gets a
// hashchange event a task later. Other URLs go to the world's navigation
// handler (the frame's), or nowhere when it has none.
//
// Renderer main thread, inside the world's realm. Private to the binding
// layer.
#ifndef RENDERER_BINDINGS_LOCATION_BINDINGS_H_
#define RENDERER_BINDINGS_LOCATION_BINDINGS_H_

#include <jsapi.h>

#include <string>

#include "url/gurl.h"

namespace dom {
class Document;
}  // namespace dom

namespace script {

class DomWorld;

// What URLs in `document` are resolved against: its first <base href>'s
// URL, else its own.
GURL DocumentBaseUrl(dom::Document* document);

// Fires the window's hashchange in `world` (the document moved from
// `old_url` to `new_url` by its fragment).
void FireHashChange(DomWorld* world, const std::string& old_url, const std::string& new_url);

class DomWorld;

// The world whose location `this` is, or null with a TypeError thrown.
DomWorld* ThisLocation(JSContext* cx, const JS::CallArgs& args);
// window.location: the world's location object (made on first use).
bool WindowLocation(JSContext* cx, JS::CallArgs& args, DomWorld* self);

std::string LocationHref(DomWorld* self);
std::string LocationOrigin(DomWorld* self);
std::string LocationProtocol(DomWorld* self);
std::string LocationHost(DomWorld* self);
std::string LocationHostname(DomWorld* self);
std::string LocationPort(DomWorld* self);
std::string LocationPathname(DomWorld* self);
std::string LocationSearch(DomWorld* self);
std::string LocationHash(DomWorld* self);

bool LocationSetHref(JSContext* cx, JS::CallArgs& args, DomWorld* self, const std::string& url);
bool LocationSetProtocol(JSContext* cx, JS::CallArgs& args, DomWorld* self,
                         const std::string& value);
bool LocationSetHost(JSContext* cx, JS::CallArgs& args, DomWorld* self, const std::string& value);
bool LocationSetHostname(JSContext* cx, JS::CallArgs& args, DomWorld* self,
                         const std::string& value);
bool LocationSetPort(JSContext* cx, JS::CallArgs& args, DomWorld* self, const std::string& value);
bool LocationSetPathname(JSContext* cx, JS::CallArgs& args, DomWorld* self,
                         const std::string& value);
bool LocationSetSearch(JSContext* cx, JS::CallArgs& args, DomWorld* self,
                       const std::string& value);
bool LocationSetHash(JSContext* cx, JS::CallArgs& args, DomWorld* self, const std::string& value);

bool LocationAssign(JSContext* cx, JS::CallArgs& args, DomWorld* self, const std::string& url);
bool LocationReplace(JSContext* cx, JS::CallArgs& args, DomWorld* self, const std::string& url);
bool LocationReload(JSContext* cx, JS::CallArgs& args, DomWorld* self);

}  // namespace script

#endif  // RENDERER_BINDINGS_LOCATION_BINDINGS_H_
