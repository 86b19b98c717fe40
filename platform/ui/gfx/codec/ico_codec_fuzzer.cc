// Feeds arbitrary bytes to the icon decoder: it never reads outside them,
// and a picture it gives is within the side limit with all its pixels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "ui/gfx/codec/ico_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int wanted : {16, 256}) {
    std::optional<gfx::Bitmap> bitmap = gfx::ICOCodec::Decode(bytes, wanted);
    if (bitmap && !bitmap->empty()) {
      CHECK_LE(bitmap->width(), gfx::ICOCodec::kMaxSide);
      CHECK_LE(bitmap->height(), gfx::ICOCodec::kMaxSide);
      CHECK_EQ(bitmap->pixels().size(),
               static_cast<size_t>(bitmap->width()) * static_cast<size_t>(bitmap->height()));
    }
  }
  return 0;
}
