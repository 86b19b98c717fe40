// Element.setPointerCapture, releasePointerCapture and hasPointerCapture
// as the glue generated from idl/pointer_capture.idl calls them (`this`
// checked, the pointer id converted).
//
// Renderer main thread.
#ifndef RENDERER_FRAME_POINTER_CAPTURE_H_
#define RENDERER_FRAME_POINTER_CAPTURE_H_

#include <cstdint>

#include <jsapi.h>

namespace dom {
class Element;
}  // namespace dom

namespace content {

// The mouse's pointer id, the one pointer a page here can name.
inline constexpr int32_t kMousePointerId = 1;

bool ElementSetPointerCapture(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                              int32_t pointer_id);
bool ElementReleasePointerCapture(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                                  int32_t pointer_id);
bool ElementHasPointerCapture(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                              int32_t pointer_id);

}  // namespace content

#endif  // RENDERER_FRAME_POINTER_CAPTURE_H_
