// PNG files to and from bitmaps (cairo's reader and writer behind it).
#ifndef UI_GFX_CODEC_PNG_CODEC_H_
#define UI_GFX_CODEC_PNG_CODEC_H_

#include <optional>
#include <string>
#include <string_view>

#include "ui/gfx/bitmap.h"

namespace gfx {

class PNGCodec {
 public:
  // The picture in `png`, unpremultiplied ARGB; none when the bytes are not
  // a whole PNG or the picture is wider or higher than `max_side`.
  static std::optional<Bitmap> Decode(std::string_view png, int max_side);
  // `bitmap` as PNG bytes; none for an empty bitmap or when encoding fails.
  static std::optional<std::string> Encode(const Bitmap& bitmap);
};

}  // namespace gfx

#endif  // UI_GFX_CODEC_PNG_CODEC_H_
