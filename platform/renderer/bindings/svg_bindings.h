// The geometry members of SVG's elements (getBBox, getCTM, getScreenCTM,
// isPointInFill, isPointInStroke, getTotalLength, getPointAtLength) and of
// its text content elements (getNumberOfChars, getComputedTextLength).
// Their
// glue is generated from dom.idl; these are the functions it calls, with
// `this` checked and the arguments converted. Each sets args.rval() to a
// new object made by the world's SVGSVGElement factories (createSVGRect,
// createSVGPoint, createSVGMatrix in svg_types.js), or to a primitive.
// False with an exception pending when the engine failed.
//
// Renderer main thread.
#ifndef RENDERER_BINDINGS_SVG_BINDINGS_H_
#define RENDERER_BINDINGS_SVG_BINDINGS_H_

#include <jsapi.h>

#include "renderer/bindings/dom_dictionaries.h"

namespace dom {
class Element;
}

namespace script {

bool SvgGetBBox(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                const SVGBoundingBoxOptions& options);
bool SvgGetCtm(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool SvgGetScreenCtm(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool SvgIsPointInFill(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                      const DOMPointInit& point);
bool SvgIsPointInStroke(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                        const DOMPointInit& point);
bool SvgGetTotalLength(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool SvgGetPointAtLength(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                         float distance);
bool SvgGetNumberOfChars(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool SvgGetComputedTextLength(JSContext* cx, JS::CallArgs& args, dom::Element* element);

}  // namespace script

#endif  // RENDERER_BINDINGS_SVG_BINDINGS_H_
