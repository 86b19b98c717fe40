// StaticRange (dom.idl, with AbstractRange's members): two boundary points
// a page names once and that never follow the tree's changes. The object
// holds its two containers, so they live as long as it does; the checks
// are the constructor's alone (a doctype or an attribute is no container;
// an offset past the container is kept, as the DOM keeps it). A Range
// (range.idl) is AbstractRange's too: its getters ask range.js.
//
// Lives on the renderer's main thread, in one world's realm.
#ifndef RENDERER_BINDINGS_STATIC_RANGE_H_
#define RENDERER_BINDINGS_STATIC_RANGE_H_

#include <jsapi.h>

#include <cstdint>

#include "base/memory/scoped_refptr.h"
#include "renderer/bindings/dom_dictionaries.h"

namespace dom {
class Node;
}  // namespace dom

namespace script {

struct StaticRangeState {
  scoped_refptr<dom::Node> start_container;
  uint32_t start_offset = 0;
  scoped_refptr<dom::Node> end_container;
  uint32_t end_offset = 0;
};

// new StaticRange(init): the glue has converted the dictionary (its
// required members present, the containers nodes).
bool ConstructStaticRange(JSContext* cx, JS::CallArgs& args, const StaticRangeInit& init);
// Whether `object` is a StaticRange (not a Range).
bool IsStaticRange(JSObject* object);
// `this` as a StaticRange or a Range (the object), or null after a
// TypeError.
JSObject* ThisAbstractRange(JSContext* cx, const JS::CallArgs& args);
bool RangeStartContainer(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool RangeStartOffset(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool RangeEndContainer(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool RangeEndOffset(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool RangeCollapsed(JSContext* cx, JS::CallArgs& args, JSObject* self);

}  // namespace script

#endif  // RENDERER_BINDINGS_STATIC_RANGE_H_
