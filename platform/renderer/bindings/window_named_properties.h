// The window's named properties: `window.name` is the window of the first
// child frame whose container is so named (as the container's
// contentWindow gives it; the window's indices are its own properties,
// ScriptContext::ForgetChildWindowIndices), and
// otherwise `window.someId` (and a bare `someId`) is the element of that
// id, or of that name for the elements named so (embed, form, img, object),
// an HTMLCollection of them when several share it.
// They are the properties of one object between Window.prototype and
// EventTarget.prototype, read-through: the window's own properties and
// every prototype's win over a name, and a page's assignment makes an own
// property of the window that hides it.
//
// The names are worked out again after a tree changes (at the first lookup
// since), one walk of the document, so a lookup of a missing global costs a
// hash probe while the document stays as it is (and a look at the frame's
// children, which a window without child frames has none of).
//
// Lives on the renderer's main thread, in one world's realm.
#ifndef RENDERER_BINDINGS_WINDOW_NAMED_PROPERTIES_H_
#define RENDERER_BINDINGS_WINDOW_NAMED_PROPERTIES_H_

#include <jsapi.h>

namespace script {

class DomWorld;

// Makes `global` an object of Window: the interface object Window on it,
// its prototype inheriting from the named properties object, which
// inherits from `event_target_prototype`. False when out of memory.
[[nodiscard]] bool InstallWindowPrototypeChain(JSContext* cx, DomWorld* world,
                                               JS::HandleObject global,
                                               JS::HandleObject event_target_prototype);

}  // namespace script

#endif  // RENDERER_BINDINGS_WINDOW_NAMED_PROPERTIES_H_
