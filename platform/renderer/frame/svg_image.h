// An SVG document shown as an image: an <img> whose bytes are SVG (a data:
// or blob: URL, or served as image/svg+xml) and createImageBitmap of such
// a Blob. Its natural size comes from the root svg's width, height and
// viewBox; its picture is the geometry the renderer knows (rect, circle,
// ellipse, line, polyline, polygon, path, and g, svg and a with their
// transforms), filled and stroked in plain colours with their widths and
// opacities, clipped by the clipPath elements of the image that their
// clip-path names, through the viewBox, drawn by cairo.
//
// An SVG image is a picture, not a page: its markup is parsed into a
// document of its own that no frame holds, so no script in it runs and
// nothing it names is fetched (no <image>, <use> of another file, font or
// style sheet); paint servers (gradients, patterns) paint nothing, text is
// not drawn, and of the styles only presentation attributes and the
// declarations of an element's style attribute count.
//
// Bounded: past kMaxSvgImageBytes the bytes are no image; past
// kMaxSvgImageElements elements, or kMaxSvgImageDepth groups deep, the
// rest is not drawn. Pure functions of their input; renderer main thread
// (the document parsed is one of the DOM's).
#ifndef RENDERER_FRAME_SVG_IMAGE_H_
#define RENDERER_FRAME_SVG_IMAGE_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "renderer/canvas/image_decoder.h"
#include "renderer/frame/image_size.h"

namespace content {

inline constexpr size_t kMaxSvgImageBytes = size_t{4} << 20;
inline constexpr size_t kMaxSvgImageElements = 20000;
inline constexpr int kMaxSvgImageDepth = 64;

// Whether `bytes` begin as an SVG document does: white space, an XML
// declaration, comments and a doctype, then an <svg element.
[[nodiscard]] bool LooksLikeSvg(std::string_view bytes);

// The natural size: the root's width and height in px (or plain numbers);
// a missing one from the other through the viewBox's aspect ratio; both
// missing, 300 wide and as high as the viewBox's ratio gives (150 without
// one). None when the bytes are not SVG or past kMaxSvgImageBytes, or a
// side is 0 or past kMaxImageSide.
[[nodiscard]] std::optional<ImageSize> SvgImageSize(std::string_view bytes);

// The picture at `width` by `height` pixels (at most `max_pixels`), the
// viewBox fitted as preserveAspectRatio says. None when the bytes are not
// SVG or the size is empty or too large.
[[nodiscard]] std::optional<canvas::Bitmap> RasterizeSvgImage(std::string_view bytes, int width,
                                                              int height, int64_t max_pixels);

}  // namespace content

#endif  // RENDERER_FRAME_SVG_IMAGE_H_
