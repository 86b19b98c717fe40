/*
 * Picks one entry from an icon's directory and turns its bytes into a bitmap with the top row
 * first. Decode checks the directory's length, ranks the entries whose byte range lies inside the
 * file, then looks at the winner's first bytes to send it to PNGCodec or DecodeDib. U16 and U32
 * check no bounds themselves and rely on length tests made before them. If the winner fails to
 * decode, the result is empty; the next best entry is not tried.
 */
#include "ui/gfx/codec/ico_codec.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/gfx/codec/png_codec.h"

namespace gfx {
namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Little-endian read. The uint8_t casts matter where char is signed: a byte of 0xFF would
// otherwise widen to -1 and set all the upper bits.
uint16_t U16(std::string_view d, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) |
                               (static_cast<uint8_t>(d[at + 1]) << 8));
}

uint32_t U32(std::string_view d, size_t at) {
  return static_cast<uint32_t>(U16(d, at)) | (static_cast<uint32_t>(U16(d, at + 2)) << 16);
}

struct Entry {
  int side = 0;
  int bit_count = 0;
  uint32_t size = 0;
  uint32_t offset = 0;
};

// Row length in bytes of `width` pixels of `bits` each, padded to 4 bytes.
size_t Stride(int width, int bits) {
  // Adding 31 before dividing rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits,
  // (72 + 31) / 32 = 3 words, so 12 bytes of which 9 hold pixels.
  return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
}

// A device-independent bitmap: its header, an optional palette, the colour
// rows bottom-up, then the 1-bit transparency mask rows.
std::optional<Bitmap> DecodeDib(std::string_view dib) {
  if (dib.size() < kInfoHeaderSize) {
    return std::nullopt;
  }
  const uint32_t header_size = U32(dib, 0);
  const int32_t width = static_cast<int32_t>(U32(dib, 4));
  const int32_t double_height = static_cast<int32_t>(U32(dib, 8));
  const int bits = U16(dib, 14);
  const uint32_t compression = U32(dib, 16);
  uint32_t colors_used = U32(dib, 32);
  // Keeping header_size within dib.size() is what lets the later `dib.size() - at` subtractions
  // never wrap. The side limits also keep the row and pixel products small.
  if (header_size < kInfoHeaderSize || header_size > dib.size() || compression != 0 ||
      width <= 0 || width > ICOCodec::kMaxSide || double_height <= 0 ||
      double_height > 2 * ICOCodec::kMaxSide || double_height % 2 != 0) {
    return std::nullopt;
  }
  // The stored height counts the colour rows and the mask rows together, so a 32-pixel-high icon
  // says 64.
  const int height = double_height / 2;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    return std::nullopt;
  }
  size_t at = header_size;
  std::vector<uint32_t> palette;
  if (bits <= 8) {
    const uint32_t max_colors = 1u << bits;
    // Zero stands for a full palette, 256 colours at 8 bits. Larger counts are cut to what an
    // index can reach, which also bounds the multiplication below.
    if (colors_used == 0 || colors_used > max_colors) {
      colors_used = max_colors;
    }
    if (dib.size() - at < colors_used * 4) {
      return std::nullopt;
    }
    // Entries are stored blue, green, red and a fourth byte that is ignored in favour of full
    // opacity. Advancing `at` here leaves it on the first colour row.
    for (uint32_t i = 0; i < colors_used; ++i, at += 4) {
      palette.push_back(0xFF000000u | (static_cast<uint32_t>(static_cast<uint8_t>(dib[at + 2])) << 16) |
                        (static_cast<uint32_t>(static_cast<uint8_t>(dib[at + 1])) << 8) |
                        static_cast<uint8_t>(dib[at]));
    }
  }
  const size_t color_stride = Stride(width, bits);
  const size_t mask_stride = Stride(width, 1);
  const size_t color_bytes = color_stride * static_cast<size_t>(height);
  if (dib.size() - at < color_bytes) {
    return std::nullopt;
  }
  const std::string_view colors = dib.substr(at, color_bytes);
  // Some writers leave the mask out of 32-bit pictures; their alpha is enough.
  const std::string_view rest = dib.substr(at + color_bytes);
  const bool has_mask = rest.size() >= mask_stride * static_cast<size_t>(height);
  if (!has_mask && bits != 32) {
    return std::nullopt;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  bool any_alpha = false;
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up.
    const std::string_view row = colors.substr(static_cast<size_t>(height - 1 - y) * color_stride,
                                               color_stride);
    for (int x = 0; x < width; ++x) {
      uint32_t argb = 0;
      if (bits == 32) {
        const size_t i = static_cast<size_t>(x) * 4;
        argb = U32(row, i);
        // Gathered over the whole picture, since a single pixel with alpha decides below whether
        // the mask is ignored.
        any_alpha |= (argb >> 24) != 0;
      } else if (bits == 24) {
        const size_t i = static_cast<size_t>(x) * 3;
        argb = 0xFF000000u | (static_cast<uint32_t>(static_cast<uint8_t>(row[i + 2])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(row[i + 1])) << 8) |
               static_cast<uint8_t>(row[i]);
      } else {
        const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
        const uint8_t byte = static_cast<uint8_t>(row[bit / 8]);
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12, so byte 1
        // shifted by 8 - 4 - 4 = 0: the low half.
        const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A shortened palette can be smaller than the index range; such indexes become opaque
        // black instead of reading past the vector.
        argb = index < palette.size() ? palette[index] : 0xFF000000u;
      }
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = argb;
    }
  }
  // 32-bit pictures carry their own alpha; the others (and 32-bit ones
  // whose alpha is all zero) take it from the mask: a set bit is clear.
  if (has_mask && !(bits == 32 && any_alpha)) {
    for (int y = 0; y < height; ++y) {
      const std::string_view row =
          rest.substr(static_cast<size_t>(height - 1 - y) * mask_stride, mask_stride);
      for (int x = 0; x < width; ++x) {
        const bool clear = (static_cast<uint8_t>(row[static_cast<size_t>(x) / 8]) >>
                            (7 - x % 8)) & 1;
        uint32_t& pixel =
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        // A clear pixel loses its colour too, becoming 0 as a whole. The others are forced opaque,
        // which gives 32-bit pictures without alpha their visibility.
        pixel = clear ? 0 : (pixel | 0xFF000000u);
      }
    }
  }
  return Bitmap(width, height, std::move(pixels));
}

}  // namespace

// static
bool ICOCodec::LooksLikeIco(std::string_view data) {
  // The length test has to come first, because U16 would read past a shorter input.
  return data.size() >= kDirectorySize && U16(data, 0) == 0 && U16(data, 2) == 1;
}

// static
std::optional<Bitmap> ICOCodec::Decode(std::string_view ico, int wanted_side) {
  if (!LooksLikeIco(ico)) {
    return std::nullopt;
  }
  const size_t count = U16(ico, 4);
  if (count == 0 || count > static_cast<size_t>(kMaxImages) ||
      ico.size() < kDirectorySize + count * kEntrySize) {
    return std::nullopt;
  }
  // 1. The smallest picture at least as large as wanted, else the largest;
  // among equal sides, the deepest colours.
  std::optional<Entry> best;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kDirectorySize + i * kEntrySize;
    Entry entry;
    const int w = static_cast<uint8_t>(ico[at]);
    // One byte cannot hold 256, so 0 stands for it. This side serves the ranking alone; the
    // bitmap's real size comes from the picture's own header.
    entry.side = w == 0 ? 256 : w;
    entry.bit_count = U16(ico, at + 6);
    entry.size = U32(ico, at + 8);
    entry.offset = U32(ico, at + 12);
    // The offset is tested first so that the subtraction cannot wrap, and no offset + size sum is
    // formed that could overflow. A bad entry is skipped without rejecting the rest.
    if (entry.offset > ico.size() || entry.size > ico.size() - entry.offset || entry.size == 0) {
      continue;
    }
    // With sides 48, 16, 32 and 20 wanted, 48 is taken first, 16 loses because it does not fit,
    // and 32 replaces 48 as the smaller fit. With 64 wanted nothing fits, so 48 stays as the
    // largest.
    auto better = [wanted_side](const Entry& a, const Entry& b) {
      const bool a_fits = a.side >= wanted_side;
      const bool b_fits = b.side >= wanted_side;
      if (a_fits != b_fits) {
        return a_fits;
      }
      if (a.side != b.side) {
        return a_fits ? a.side < b.side : a.side > b.side;
      }
      return a.bit_count > b.bit_count;
    };
    // A full tie is not better, so the earlier entry in the directory is kept.
    if (!best || better(entry, *best)) {
      best = entry;
    }
  }
  if (!best) {
    return std::nullopt;
  }
  // 2. PNG inside, or a bitmap.
  const std::string_view image = ico.substr(best->offset, best->size);
  // substr shortens itself to what is there, so an image under 8 bytes compares unequal and goes
  // on to DecodeDib, which refuses it.
  if (image.substr(0, kPngSignature.size()) == kPngSignature) {
    return PNGCodec::Decode(image, kMaxSide);
  }
  return DecodeDib(image);
}

}  // namespace gfx
