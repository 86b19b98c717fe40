// The geometry of SVG elements as their attributes give it, for the
// members pages measure with (getBBox, getCTM, getScreenCTM,
// getTotalLength, getPointAtLength, isPointInFill, isPointInStroke).
//
// Nothing here is laid out: an outermost <svg> sits at (0, 0), lengths in
// percentages are of the nearest <svg>'s width and height attributes
// (300 by 150 when they are not plain lengths), and text is measured from
// its font size alone (see TextBounds in the .cc).
//
// Walks of a subtree or of the ancestors keep their own stack, so a
// page's deep tree costs time in proportion to its size, never the
// thread's stack. Renderer main thread (reads the DOM).
#ifndef RENDERER_SVG_ELEMENT_GEOMETRY_H_
#define RENDERER_SVG_ELEMENT_GEOMETRY_H_

#include <cstddef>
#include <optional>

#include "renderer/svg/affine_transform.h"
#include "renderer/svg/path.h"

namespace dom {
class Element;
}

namespace svg {

// The outline of a basic shape or a <path> in its own user space (before
// its transform attribute): rect (with rx and ry), circle, ellipse, line,
// polyline, polygon and path. None for any other element. A shape whose
// size is zero or negative has an empty outline, and a path's data draws
// what parsed before its first error.
[[nodiscard]] std::optional<Path> ShapeOutline(const dom::Element& element);

// The length of the element's outline (getTotalLength): a circle's and an
// ellipse's from their radii, others' along their outline.
[[nodiscard]] double TotalLength(const dom::Element& element);

// A text content element's (text, tspan) addressable characters: the
// UTF-16 code units of its text.
[[nodiscard]] size_t TextCharacterCount(const dom::Element& element);

// The advance of the element's text, in user units, as its box is
// estimated: each code point 0.6 of the font size.
[[nodiscard]] double TextAdvance(const dom::Element& element);

// The element's box in its own user space: a shape's outline, a text's
// estimate, a foreignObject's or an image's viewport, a container's (g, svg, a, switch) union of its rendered
// descendants' boxes through their transforms. An element that draws
// nothing has the box (0, 0, 0, 0).
[[nodiscard]] Rect BoundingBox(const dom::Element& element);

// From the element's user space to the viewport of its nearest <svg>
// (kToNearestViewport), or to the page (kToScreen, through every <svg>
// above, the outermost at (0, 0)).
enum class CtmReach { kToNearestViewport, kToScreen };
[[nodiscard]] AffineTransform CurrentTransform(const dom::Element& element, CtmReach reach);

// The stroke-width a stroke hit test uses: the element's or the nearest
// ancestor's attribute, else 1.
[[nodiscard]] double StrokeWidth(const dom::Element& element);

}  // namespace svg

#endif  // RENDERER_SVG_ELEMENT_GEOMETRY_H_
