/*
 * Builds StaticRange objects and answers the getters that StaticRange and Range share. The
 * constructor puts a heap-allocated StaticRangeState in the object's reserved slot, and the
 * finalizer deletes it. Each getter takes the object ThisAbstractRange accepts and looks up its
 * state: with one, it answers from the stored fields; with none, it forwards the call to the
 * script implementation.
 */
#include "renderer/bindings/static_range.h"

#include <js/Class.h>
#include <js/Object.h>

#include <string>

#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/node.h"

namespace script {
namespace {

// The slot is undefined until the constructor fills it; the lookup then gives null, and deleting
// null does nothing.
void FinalizeStaticRange(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<StaticRangeState>(object, 0);
}

// Entries are positional: the finalizer has to stay seventh, the finalize hook's place in
// JSClassOps.
constexpr JSClassOps kStaticRangeOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, FinalizeStaticRange};
// Slot 0: the StaticRangeState (owned). Finalized on the main thread, as
// it releases nodes.
constexpr JSClass kStaticRangeClass = {
    "StaticRange", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kStaticRangeOps};

bool IsContainer(const dom::Node& node) {
  return node.type() != dom::Node::Type::kDocumentType &&
         node.type() != dom::Node::Type::kAttribute;
}

// The state of a StaticRange; null for a Range, whose script holds its
// boundary points.
const StaticRangeState* StaticRangeStateOf(JSObject* object) {
  // The class is compared by address, so another class named "StaticRange" doesn't match. `object`
  // must not be null here, unlike in IsStaticRange.
  return JS::GetClass(object) == &kStaticRangeClass
             ? JS::GetMaybePtrFromReservedSlot<StaticRangeState>(object, 0)
             : nullptr;
}

// AbstractRange's getter `name` of a Range, as range.js answers it.
bool AskRange(JSContext* cx, JS::CallArgs& args, const std::string& name) {
  // For `name` "startOffset" the key is "AbstractRange.startOffset.get".
  const std::string key = "AbstractRange." + name + ".get";
  return CallScriptImplementation(cx, args, key.c_str(), JS::HandleValueArray::empty());
}

}  // namespace

bool ConstructStaticRange(JSContext* cx, JS::CallArgs& args, const StaticRangeInit& init) {
  // 1. Neither container is a doctype or an attribute.
  const scoped_refptr<dom::Node>& start = *init.startContainer;
  const scoped_refptr<dom::Node>& end = *init.endContainer;
  // Checked before anything is allocated, so a refusal leaves no object or state behind.
  if (!IsContainer(*start) || !IsContainer(*end)) {
    return idl::ThrowDomException(
        cx, idl::DomExceptionName::kInvalidNodeTypeError,
        "Failed to construct 'StaticRange': a container is a doctype or an attribute.");
  }
  // new.target's prototype: pages may subclass StaticRange.
  JS::RootedObject object(cx, JS_NewObjectForConstructor(cx, &kStaticRangeClass, args));
  if (!object) {
    return false;
  }
  // Copying the two scoped_refptrs takes a reference on each container; the finalizer's delete
  // drops them. The offsets are stored without a range check or a comparison of start with end.
  auto* state = new StaticRangeState{start, *init.startOffset, end, *init.endOffset};
  JS::SetReservedSlot(object, 0, JS::PrivateValue(state));
  args.rval().setObject(*object);
  return true;
}

bool IsStaticRange(JSObject* object) {
  return object && JS::GetClass(object) == &kStaticRangeClass;
}

// The class test comes first, so a StaticRange never reaches the script-implementation lookup. A
// primitive `this` becomes null and throws too.
JSObject* ThisAbstractRange(JSContext* cx, const JS::CallArgs& args) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  if (!object ||
      (JS::GetClass(object) != &kStaticRangeClass && !IsScriptImplementedAs(cx, object, "Range"))) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return object;
}

bool RangeStartContainer(JSContext* cx, JS::CallArgs& args, JSObject* self) {
  const StaticRangeState* state = StaticRangeStateOf(self);
  return state ? ReturnNodeOrNull(cx, args, state->start_container.get())
               : AskRange(cx, args, "startContainer");
}

bool RangeStartOffset(JSContext* cx, JS::CallArgs& args, JSObject* self) {
  const StaticRangeState* state = StaticRangeStateOf(self);
  if (!state) {
    return AskRange(cx, args, "startOffset");
  }
  // setNumber takes the full uint32_t range: an offset above 2147483647 is stored as a double, not
  // wrapped to a negative int.
  args.rval().setNumber(state->start_offset);
  return true;
}

bool RangeEndContainer(JSContext* cx, JS::CallArgs& args, JSObject* self) {
  const StaticRangeState* state = StaticRangeStateOf(self);
  return state ? ReturnNodeOrNull(cx, args, state->end_container.get())
               : AskRange(cx, args, "endContainer");
}

bool RangeEndOffset(JSContext* cx, JS::CallArgs& args, JSObject* self) {
  const StaticRangeState* state = StaticRangeStateOf(self);
  if (!state) {
    return AskRange(cx, args, "endOffset");
  }
  args.rval().setNumber(state->end_offset);
  return true;
}

bool RangeCollapsed(JSContext* cx, JS::CallArgs& args, JSObject* self) {
  const StaticRangeState* state = StaticRangeStateOf(self);
  if (!state) {
    return AskRange(cx, args, "collapsed");
  }
  // Containers compare by node identity. (n, 3) to (n, 3) is collapsed; (n, 3) to (n, 4) isn't,
  // nor are equal offsets in two different nodes.
  args.rval().setBoolean(state->start_container == state->end_container &&
                         state->start_offset == state->end_offset);
  return true;
}

}  // namespace script
