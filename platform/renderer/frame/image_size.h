// The natural size of an encoded image, read from its header: PNG, GIF,
// JPEG, WebP and BMP. Nothing is decoded past the header; an image whose
// header does not read (truncated, another format, a size of zero or past
// kMaxImageSide) has none, and its element shows a broken image.
//
// Pure function of its input; safe on any thread.
#ifndef RENDERER_FRAME_IMAGE_SIZE_H_
#define RENDERER_FRAME_IMAGE_SIZE_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace content {

inline constexpr uint32_t kMaxImageSide = 1u << 16;

struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const ImageSize&) const = default;
};

std::optional<ImageSize> ReadImageSize(std::string_view bytes);

}  // namespace content

#endif  // RENDERER_FRAME_IMAGE_SIZE_H_
