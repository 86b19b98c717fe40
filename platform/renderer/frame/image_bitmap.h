// ImageBitmap objects: pixels createImageBitmap took from a source,
// cropped, scaled and flipped as it was asked, shared by every draw (never
// changed once made), and let go by close() or the object's end.
//
// Every bitmap is at most kMaxImageBitmapPixels, and the bitmaps alive in
// one world (a document's page script, an isolated world) together hold at
// most kMaxLiveImageBitmapBytes: past either a new one is refused
// (createImageBitmap rejects), so a page cannot make the renderer hold
// pixels without bound, nor take another page's share. Renderer main
// thread.
#ifndef RENDERER_FRAME_IMAGE_BITMAP_H_
#define RENDERER_FRAME_IMAGE_BITMAP_H_

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "renderer/canvas/image_decoder.h"

namespace content {

inline constexpr int64_t kMaxImageBitmapPixels = int64_t{1} << 26;
inline constexpr size_t kMaxLiveImageBitmapBytes = size_t{256} << 20;

struct ImageBitmapState {
  // Null once closed.
  std::shared_ptr<const canvas::Bitmap> pixels;
  // False when the pixels came from another origin.
  bool origin_clean = true;
};

// The part of a source a bitmap takes: the crop in the source's pixels
// (its width and height positive; it may reach past the source, whose
// outside is transparent), the size it is scaled to, whether it is turned
// upside down, and whether scaling keeps pixels sharp ("pixelated").
struct ImageBitmapCrop {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
  int64_t output_width = 0;
  int64_t output_height = 0;
  bool flip_y = false;
  bool pixelated = false;
};

// The pixels of `source` through `crop`: cropped, then scaled with the
// crop's edges held and flipped; none when the crop or the output is
// empty or past kMaxImageBitmapPixels.
[[nodiscard]] std::optional<canvas::Bitmap> CropImageBitmap(const canvas::Bitmap& source,
                                                            const ImageBitmapCrop& crop);

// A new ImageBitmap of `pixels` with the world's prototype; null with an
// exception thrown (an InvalidStateError past kMaxLiveImageBitmapBytes).
JSObject* NewImageBitmap(JSContext* cx, std::shared_ptr<const canvas::Bitmap> pixels,
                         bool origin_clean);

// The bitmap's state, or null for another object.
ImageBitmapState* ImageBitmapOf(JSObject* object);
// Lets go of the pixels of `object` (a bitmap), as close() does: what a
// transfer of it leaves behind.
void CloseImageBitmap(JSObject* object);

// The generated glue's functions (image_bitmap.idl).
ImageBitmapState* ThisImageBitmap(JSContext* cx, const JS::CallArgs& args);
uint32_t ImageBitmapWidth(ImageBitmapState* state);
uint32_t ImageBitmapHeight(ImageBitmapState* state);
bool ImageBitmapClose(JSContext* cx, JS::CallArgs& args, ImageBitmapState* state);

}  // namespace content

#endif  // RENDERER_FRAME_IMAGE_BITMAP_H_
