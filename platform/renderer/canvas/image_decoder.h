// Decoding an image's bytes into the pixels a canvas draws: PNG (through
// cairo), JPEG (libjpeg) and GIF (its first frame). Nothing else reads
// (an SVG image is a document, not pixels, and is not drawn here).
//
// Pure function of its input; safe on any thread.
#ifndef RENDERER_CANVAS_IMAGE_DECODER_H_
#define RENDERER_CANVAS_IMAGE_DECODER_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace canvas {

// Pixels as cairo keeps them: premultiplied ARGB in native 32-bit words,
// rows top to bottom without padding.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // The bytes the pixels hold (for the memory a document keeps).
  size_t bytes() const { return pixels.size() * sizeof(uint32_t); }
};

// The image `bytes` encode, or nothing when they do not read, their size
// is zero, or it is past `max_pixels` (checked before anything is
// allocated for the pixels).
std::optional<Bitmap> DecodeImage(std::string_view bytes, int64_t max_pixels);

// A bitmap of straight RGBA bytes (4 per pixel, as a canvas reads back).
Bitmap BitmapFromRgba(const uint8_t* rgba, int width, int height);

}  // namespace canvas

#endif  // RENDERER_CANVAS_IMAGE_DECODER_H_
