// PNG bytes read into a cairo image surface, for the toolkit's own drawing
// code (the codec's callers get bitmaps instead).
#ifndef UI_GFX_CODEC_PNG_SURFACE_H_
#define UI_GFX_CODEC_PNG_SURFACE_H_

#include <cairo.h>

#include <string_view>

namespace gfx {

// The picture in `png`, for the caller to destroy; null when the bytes are
// not a whole PNG or the picture is wider or higher than `max_side`, which is
// checked from the header before the decoder allocates anything.
cairo_surface_t* DecodePNGSurface(std::string_view png, int max_side);

}  // namespace gfx

#endif  // UI_GFX_CODEC_PNG_SURFACE_H_
