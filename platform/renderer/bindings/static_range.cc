#include "renderer/bindings/static_range.h"

#include <js/Class.h>
#include <js/Object.h>

#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/node.h"

namespace script {
namespace {

void FinalizeStaticRange(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<StaticRangeState>(object, 0);
}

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

}  // namespace

bool ConstructStaticRange(JSContext* cx, JS::CallArgs& args, const StaticRangeInit& init) {
  // 1. Neither container is a doctype or an attribute.
  const scoped_refptr<dom::Node>& start = *init.startContainer;
  const scoped_refptr<dom::Node>& end = *init.endContainer;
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
  auto* state = new StaticRangeState{start, *init.startOffset, end, *init.endOffset};
  JS::SetReservedSlot(object, 0, JS::PrivateValue(state));
  args.rval().setObject(*object);
  return true;
}

const StaticRangeState* ThisAbstractRange(JSContext* cx, const JS::CallArgs& args) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  if (!object || JS::GetClass(object) != &kStaticRangeClass) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<StaticRangeState>(object, 0);
}

bool RangeStartContainer(JSContext* cx, JS::CallArgs& args, const StaticRangeState* self) {
  return ReturnNodeOrNull(cx, args, self->start_container.get());
}

bool RangeStartOffset(JSContext*, JS::CallArgs& args, const StaticRangeState* self) {
  args.rval().setNumber(self->start_offset);
  return true;
}

bool RangeEndContainer(JSContext* cx, JS::CallArgs& args, const StaticRangeState* self) {
  return ReturnNodeOrNull(cx, args, self->end_container.get());
}

bool RangeEndOffset(JSContext*, JS::CallArgs& args, const StaticRangeState* self) {
  args.rval().setNumber(self->end_offset);
  return true;
}

bool RangeCollapsed(JSContext*, JS::CallArgs& args, const StaticRangeState* self) {
  args.rval().setBoolean(self->start_container == self->end_container &&
                         self->start_offset == self->end_offset);
  return true;
}

}  // namespace script
