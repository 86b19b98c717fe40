/*
 * Moves pictures between PNG bytes and bitmaps through cairo image surfaces. Cairo's ARGB32 pixels
 * are premultiplied while the bitmaps here are not, so Decode divides the colour channels by alpha
 * and Encode multiplies them. DecodePNGSurface does the checking and reading for Decode and can
 * also be called alone, in which case the caller owns the surface. Cairo pulls and pushes the
 * bytes through the ReadPng and AppendPng callbacks.
 */
#include "ui/gfx/codec/png_codec.h"

#include "ui/gfx/codec/png_surface.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace gfx {
namespace {

// Read position over bytes it does not own; `offset` never passes data.size(), which keeps the
// subtraction in ReadPng from wrapping.
struct PngReader {
  std::string_view data;
  size_t offset = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // Cairo expects exactly `length` bytes, so a file cut short is reported as an error rather than
  // filled in part.
  if (reader->data.size() - reader->offset < length) {
    return CAIRO_STATUS_READ_ERROR;
  }
  memcpy(out, reader->data.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

// Cairo hands over the output in pieces, so each call adds to the end of the string that Encode
// passed as the closure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// PNG stores its integers with the highest byte first, unlike the icon format. The caller must
// have checked that at + 4 bytes exist.
uint32_t BigEndian32(std::string_view bytes, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

}  // namespace

cairo_surface_t* DecodePNGSurface(std::string_view png, int max_side) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature, then the header chunk whose width and height are read
  // before the decoder allocates anything.
  if (png.size() < 24 || memcmp(png.data(), kSignature, sizeof(kSignature)) != 0) {
    return nullptr;
  }
  // Width follows 8 signature bytes, 4 of chunk length and 4 of chunk type, hence 16; height ends
  // at byte 24, the minimum tested above.
  const uint32_t width = BigEndian32(png, 16), height = BigEndian32(png, 20);
  // max_side is tested for being positive before the casts, as -1 would turn into a huge unsigned
  // limit.
  if (max_side <= 0 || width == 0 || height == 0 || width > static_cast<uint32_t>(max_side) ||
      height > static_cast<uint32_t>(max_side)) {
    return nullptr;
  }
  // The reader can live on the stack because cairo reads the whole stream before the call returns.
  PngReader reader{png};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(&ReadPng, &reader);
  // On failure cairo returns an error surface, not null, so the status is what tells. It is turned
  // into null here for the callers.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  return image;
}

// static
std::optional<Bitmap> PNGCodec::Decode(std::string_view png, int max_side) {
  cairo_surface_t* image = DecodePNGSurface(png, max_side);
  if (!image) {
    return std::nullopt;
  }
  // Whatever format the file had, read it back as premultiplied ARGB32.
  const int w = cairo_image_surface_get_width(image);
  const int h = cairo_image_surface_get_height(image);
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, image, 0, 0);
  // SOURCE copies colour and alpha as they are instead of blending them over the target.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  // Cairo may hold back drawing; the flush must come before the pixel memory is read directly.
  cairo_surface_flush(argb);
  const unsigned char* data = cairo_image_surface_get_data(argb);
  const int stride = cairo_image_surface_get_stride(argb);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t premultiplied;
      memcpy(&premultiplied, data + static_cast<size_t>(y) * stride + x * 4, 4);
      const uint32_t a = premultiplied >> 24;
      auto channel = [&](int shift) -> uint32_t {
        const uint32_t c = (premultiplied >> shift) & 0xff;
        // Undoes the premultiplying, with a / 2 added for rounding: c = 64 at a = 128 gives (16320
        // + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero, so it
        // gives 0.
        return a == 0 ? 0 : (c * 255 + a / 2) / a;
      };
      pixels[static_cast<size_t>(y) * w + x] =
          (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
  cairo_surface_destroy(argb);
  return Bitmap(w, h, std::move(pixels));
}

// static
std::optional<std::string> PNGCodec::Encode(const Bitmap& bitmap) {
  if (bitmap.empty()) {
    return std::nullopt;
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::vector<uint32_t>& pixels = bitmap.pixels();
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const uint32_t argb = pixels[static_cast<size_t>(y) * bitmap.width() + x];
      const uint32_t a = argb >> 24;
      // The reverse of Decode's step: 128 at alpha 128 gives (16384 + 127) / 255 = 64. Low alpha
      // leaves few distinct values, so colours may not survive a round trip exactly, and at alpha
      // 0 they are lost.
      auto channel = [&](int shift) { return (((argb >> shift) & 0xff) * a + 127) / 255; };
      const uint32_t premultiplied =
          (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
      memcpy(data + static_cast<size_t>(y) * stride + x * 4, &premultiplied, 4);
    }
  }
  // Tells cairo that the pixels were changed behind its back, so that it does not use stale
  // contents when writing.
  cairo_surface_mark_dirty(surface);
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, &AppendPng, &png);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    return std::nullopt;
  }
  return png;
}

}  // namespace gfx
