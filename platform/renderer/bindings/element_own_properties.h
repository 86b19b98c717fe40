// The wrappers of the elements whose indices (and names) are their own
// properties: a form's are its listed controls by index, and by id or name
// the control (a live RadioNodeList when several share it, its images'
// when no control has it), read-only and shadowing every prototype's name,
// the names not enumerable; a select's are its options by index, set by
// putting an option there. Such a wrapper is a proxy with a node
// wrapper's slots; anything else a page puts on it is kept as on any
// object.
//
// A form's controls and names are worked out again after a tree changed
// (at the first lookup since), one walk of the form's tree, so reading a
// form's other members costs a hash probe while its tree stays as it is.
//
// Lives on the renderer's main thread, in one world's realm.
#ifndef RENDERER_BINDINGS_ELEMENT_OWN_PROPERTIES_H_
#define RENDERER_BINDINGS_ELEMENT_OWN_PROPERTIES_H_

#include <jsapi.h>

#include <cstddef>
#include <cstdint>

namespace dom {
class Element;
class Node;
}  // namespace dom

namespace script {

// A node wrapper's reserved slots, an ordinary one's and a proxy's alike.
inline constexpr size_t kWrapperNodeSlot = 0;
inline constexpr size_t kWrapperStateSlot = 1;
inline constexpr size_t kWrapperEventHandlersSlot = 2;

// Whether `node`'s wrappers answer indices or names of their own (an HTML
// form or select).
bool HasOwnIndexedProperties(const dom::Node& node);

// A wrapper proxy of prototype `proto` with empty slots, or null when out
// of memory. Its finalizer and tracer are the node wrapper's (below).
JSObject* NewElementWrapperProxy(JSContext* cx, JS::HandleObject proto);
bool IsElementWrapperProxy(const JSObject* object);

// A node wrapper's slot, of either kind of wrapper.
const JS::Value& WrapperSlot(JSObject* wrapper, size_t slot);
void SetWrapperSlot(JSObject* wrapper, size_t slot, const JS::Value& value);

// What a node wrapper holds, traced and released (dom_world.cc).
void TraceNodeWrapper(JSTracer* tracer, JSObject* wrapper);
void FinalizeNodeWrapper(JSObject* wrapper);

// A select's options past this many are never made by setting its length
// or an index (ignored, as browsers do): a page's `select[1e9] = option`
// would otherwise fill the tree without end.
inline constexpr uint32_t kMaxSelectOptions = 100000;

// select[index] = option, options[index] = option: null removes the
// option at the index; past the end, new empty options fill the gap before
// it (none at kMaxSelectOptions or past it); else it takes the place of the
// option there. Anything but an option or null is a TypeError naming
// `interface`.
bool SetSelectOption(JSContext* cx, dom::Element* select, uint32_t index, JS::HandleValue value,
                     const char* interface);

}  // namespace script

#endif  // RENDERER_BINDINGS_ELEMENT_OWN_PROPERTIES_H_
