/*
 * Answers an element's three pointer-capture calls without storing any capture. Setting and
 * releasing check their arguments and then return undefined, and the query gives the same answer
 * for every element and id, so a successful set is not visible to a later query.
 */
#include "renderer/frame/pointer_capture.h"

#include "renderer/bindings/idl_conversions.h"
#include "renderer/dom/element.h"

namespace content {
namespace {

bool ThrowNoActivePointer(JSContext* cx, const char* method) {
  return script::idl::ThrowDomException(
      cx, script::idl::DomExceptionName::kNotFoundError,
      std::string("Failed to execute '") + method +
          "' on 'Element': No active pointer with the given id is found.");
}

}  // namespace

bool ElementSetPointerCapture(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                              int32_t pointer_id) {
  if (pointer_id != kMousePointerId) {
    return ThrowNoActivePointer(cx, "setPointerCapture");
  }
  // The id is tested first, so a detached element gets NotFoundError for id 5 and reaches
  // InvalidStateError only with id 1.
  if (!element->IsConnected()) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidStateError,
        "Failed to execute 'setPointerCapture' on 'Element': InvalidStateError");
  }
  // The mouse has no button pressed: there is nothing to capture.
  args.rval().setUndefined();
  return true;
}

bool ElementReleasePointerCapture(JSContext* cx, JS::CallArgs& args, dom::Element*,
                                  int32_t pointer_id) {
  if (pointer_id != kMousePointerId) {
    return ThrowNoActivePointer(cx, "releasePointerCapture");
  }
  args.rval().setUndefined();
  return true;
}

bool ElementHasPointerCapture(JSContext*, JS::CallArgs& args, dom::Element*, int32_t) {
  // An unknown id is answered like the mouse's, not refused.
  args.rval().setBoolean(false);
  return true;
}

}  // namespace content
