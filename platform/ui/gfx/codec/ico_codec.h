// Windows icon files (".ico", what sites serve as "/favicon.ico") to
// bitmaps. An icon file holds several pictures; the one nearest the wanted
// size (the smallest at least that size, else the largest) is decoded,
// whether it is stored as PNG or as a device-independent bitmap of 1, 4, 8,
// 24 or 32 bits a pixel with its transparency mask.
//
// The file is outside input: every count, size and offset is checked
// against the bytes there are, pictures are at most 256 px a side and
// there are at most 256 of them; anything else gives no picture.
#ifndef UI_GFX_CODEC_ICO_CODEC_H_
#define UI_GFX_CODEC_ICO_CODEC_H_

#include <optional>
#include <string_view>

#include "ui/gfx/bitmap.h"

namespace gfx {

class ICOCodec {
 public:
  static constexpr int kMaxSide = 256;
  static constexpr int kMaxImages = 256;

  // Whether `data` starts as an icon file does (reserved 0, type 1).
  static bool LooksLikeIco(std::string_view data);
  // The picture nearest `wanted_side`, unpremultiplied ARGB; none for
  // bytes that are no whole icon file.
  [[nodiscard]] static std::optional<Bitmap> Decode(std::string_view ico, int wanted_side);
};

}  // namespace gfx

#endif  // UI_GFX_CODEC_ICO_CODEC_H_
