/*
 * Picks a parser by the buffer's leading bytes and lets it read width and height at fixed offsets
 * or, for JPEG, after a walk over the segments. The byte readers check no bounds, so a parser must
 * compare the buffer's size with the furthest byte it will read before it calls them. The sides it
 * finds go out through Checked, which turns a zero or oversized one into no result.
 */
#include "renderer/frame/image_size.h"

#include <cstddef>

namespace content {
namespace {

// Without the cast to uint8_t, 0xFF would widen to 0xFFFFFFFF where char is signed and swamp the
// bytes OR-ed with it.
uint32_t Byte(std::string_view bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]);
}
uint32_t BigEndian16(std::string_view bytes, size_t at) {
  return (Byte(bytes, at) << 8) | Byte(bytes, at + 1);
}
uint32_t BigEndian32(std::string_view bytes, size_t at) {
  return (BigEndian16(bytes, at) << 16) | BigEndian16(bytes, at + 2);
}
uint32_t LittleEndian16(std::string_view bytes, size_t at) {
  return Byte(bytes, at) | (Byte(bytes, at + 1) << 8);
}
uint32_t LittleEndian24(std::string_view bytes, size_t at) {
  return LittleEndian16(bytes, at) | (Byte(bytes, at + 2) << 16);
}
uint32_t LittleEndian32(std::string_view bytes, size_t at) {
  return LittleEndian16(bytes, at) | (LittleEndian16(bytes, at + 2) << 16);
}

std::optional<ImageSize> Checked(uint32_t width, uint32_t height) {
  // The limit is inclusive: a side of 65536 passes, 65537 does not.
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    return std::nullopt;
  }
  return ImageSize{width, height};
}

// The signature, then the IHDR chunk first: its width and height.
std::optional<ImageSize> PngSize(std::string_view bytes) {
  // 8 signature bytes, 4 of chunk length, 4 of chunk type and two 4-byte sides make 24.
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  return Checked(BigEndian32(bytes, 16), BigEndian32(bytes, 20));
}

// The logical screen's size.
std::optional<ImageSize> GifSize(std::string_view bytes) {
  if (bytes.size() < 10) {
    return std::nullopt;
  }
  return Checked(LittleEndian16(bytes, 6), LittleEndian16(bytes, 8));
}

// The first start-of-frame segment's size, walking the segments before it
// by their lengths.
std::optional<ImageSize> JpegSize(std::string_view bytes) {
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (Byte(bytes, at) != 0xFF) {
      return std::nullopt;
    }
    const uint32_t marker = Byte(bytes, at + 1);
    if (marker == 0xFF) {
      // Steps one byte only, as the second 0xFF may itself lead the marker.
      ++at;  // fill byte
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;  // no length
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) {
      return std::nullopt;  // the image's end or data before any frame
    }
    const uint32_t length = BigEndian16(bytes, at + 2);
    if (length < 2) {
      return std::nullopt;
    }
    // 0xC4, 0xC8 and 0xCC lie within the range but start no frame; 0xC4, for one, holds Huffman
    // tables.
    const bool start_of_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                marker != 0xC8 && marker != 0xCC;
    if (start_of_frame) {
      // The length counts its own 2 bytes, so 7 covers those, 1 of precision and 2 for each side.
      // The height comes first, and the width ends just before at + 9.
      if (length < 7 || at + 9 > bytes.size()) {
        return std::nullopt;
      }
      return Checked(BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5));
    }
    // A length that runs past the end leaves the loop, and so gives no size.
    at += 2 + length;
  }
  return std::nullopt;
}

// RIFF, WEBP, then a lossy (VP8), lossless (VP8L) or extended (VP8X)
// chunk.
std::optional<ImageSize> WebpSize(std::string_view bytes) {
  // The lossy and extended branches read up to byte 29.
  if (bytes.size() < 30 || bytes.substr(8, 4) != "WEBP") {
    return std::nullopt;
  }
  const std::string_view chunk = bytes.substr(12, 4);
  if (chunk == "VP8 ") {
    // The key frame's start code, then 14-bit sizes.
    if (Byte(bytes, 23) != 0x9D || Byte(bytes, 24) != 0x01 || Byte(bytes, 25) != 0x2A) {
      return std::nullopt;
    }
    return Checked(LittleEndian16(bytes, 26) & 0x3FFF, LittleEndian16(bytes, 28) & 0x3FFF);
  }
  if (chunk == "VP8L") {
    if (Byte(bytes, 20) != 0x2F) {
      return std::nullopt;
    }
    const uint32_t bits = LittleEndian32(bytes, 21);
    // Sides are stored less one, so a stored 4 means 5 and zero cannot occur.
    return Checked((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (chunk == "VP8X") {
    return Checked(LittleEndian24(bytes, 24) + 1, LittleEndian24(bytes, 27) + 1);
  }
  return std::nullopt;
}

// BITMAPINFOHEADER (or a later one): a signed height, negative for rows
// top down; the old core header's 16-bit sizes.
std::optional<ImageSize> BmpSize(std::string_view bytes) {
  if (bytes.size() < 22) {
    return std::nullopt;
  }
  const uint32_t header = LittleEndian32(bytes, 14);
  if (header == 12) {
    return Checked(LittleEndian16(bytes, 18), LittleEndian16(bytes, 20));
  }
  if (header < 40 || bytes.size() < 26) {
    return std::nullopt;
  }
  const int32_t width = static_cast<int32_t>(LittleEndian32(bytes, 18));
  const int32_t height = static_cast<int32_t>(LittleEndian32(bytes, 22));
  // INT32_MIN has no positive int32_t counterpart, so it must go before the negation below.
  if (width <= 0 || height == INT32_MIN) {
    return std::nullopt;
  }
  return Checked(static_cast<uint32_t>(width), static_cast<uint32_t>(height < 0 ? -height : height));
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) {
    return PngSize(bytes);
  }
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) {
    return GifSize(bytes);
  }
  if (bytes.starts_with("\xFF\xD8\xFF")) {
    return JpegSize(bytes);
  }
  // Other formats share the RIFF container, so WebpSize still checks for "WEBP" at byte 8.
  if (bytes.starts_with("RIFF")) {
    return WebpSize(bytes);
  }
  if (bytes.starts_with("BM")) {
    return BmpSize(bytes);
  }
  return std::nullopt;
}

}  // namespace content
