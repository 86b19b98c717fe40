// The numbers of idl/cssom_view.idl: an element's client box and an HTML
// element's offset box, read from the box ElementBoxOf gives it in the
// current world's frame (0 for an element with none, or in a world with
// no frame). Nothing is placed inside a parent's box, so the offsets and
// the client box's insets are 0 and there is no offset parent.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_ELEMENT_GEOMETRY_H_
#define RENDERER_FRAME_ELEMENT_GEOMETRY_H_

#include <jsapi.h>

namespace dom {
class Element;
}

namespace script {
struct CheckVisibilityOptions;
}

namespace content {

// One rectangle when the element has a box (the bounding one is it), else
// none; each a new DOMRect at the origin. An element inside an <svg> has
// its bounding box on the page instead (SVG's getBBox through its
// transforms to the page).
bool ElementGetClientRects(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool ElementGetBoundingClientRect(JSContext* cx, JS::CallArgs& args, dom::Element* element);

bool ElementClientTop(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool ElementClientLeft(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool ElementClientWidth(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool ElementClientHeight(JSContext* cx, JS::CallArgs& args, dom::Element* element);

// CSSOM View's checkVisibility (idl/cssom_view.idl says when it is false).
bool ElementCheckVisibility(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                            const script::CheckVisibilityOptions& options);

bool HTMLElementOffsetParent(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool HTMLElementOffsetTop(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool HTMLElementOffsetLeft(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool HTMLElementOffsetWidth(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool HTMLElementOffsetHeight(JSContext* cx, JS::CallArgs& args, dom::Element* element);

}  // namespace content

#endif  // RENDERER_FRAME_ELEMENT_GEOMETRY_H_
