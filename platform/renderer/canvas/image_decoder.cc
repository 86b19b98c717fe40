/*
 * Turns encoded image bytes into premultiplied ARGB pixels, with the format chosen by DecodeImage
 * from the leading bytes. PNG goes through cairo's stream reader, JPEG through libjpeg with a jump
 * for errors, and GIF through a small reader and LZW decoder. The paths share the size check,
 * which has to come before the pixel buffers are allocated. A failing path yields nullopt, so no
 * partly filled Bitmap reaches the caller.
 */
#include "renderer/canvas/image_decoder.h"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace canvas {
namespace {

// Each channel is scaled by alpha and rounded to nearest: c = 200 with a = 128 gives (25600 + 127)
// / 255 = 100. With a = 255 the channel comes out unchanged, and it can't exceed a, as
// premultiplied pixels require.
uint32_t Premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const auto scale = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return (static_cast<uint32_t>(a) << 24) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

bool SizeFits(int64_t width, int64_t height, int64_t max_pixels) {
  // The sides are bounded before they are multiplied, so the product is at most 2^32 and can't
  // overflow int64_t. The product may equal the bound: 8x8 passes with max_pixels 64 and fails
  // with 63.
  return width > 0 && height > 0 && width <= (1 << 16) && height <= (1 << 16) &&
         width * height <= max_pixels;
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// --- PNG ---------------------------------------------------------------------

struct PngReader {
  std::string_view bytes;
  size_t offset = 0;
};
cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // Compares with what is left instead of adding to offset, which can't wrap because offset never
  // passes the size. A short read copies nothing and fails the whole decode.
  if (reader->bytes.size() - reader->offset < length) {
    return CAIRO_STATUS_READ_ERROR;
  }
  std::memcpy(data, reader->bytes.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

std::optional<Bitmap> DecodePng(std::string_view bytes, int64_t max_pixels) {
  // The header's size first: cairo allocates whatever it says.
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  // The 24 bytes are the signature (8), the chunk length (4), "IHDR" (4), then width at 16 and
  // height at 20, both big-endian. The length test must come first, since the others read up to
  // byte 23.
  if (bytes.size() < 24 || std::memcmp(data + 12, "IHDR", 4) != 0 ||
      !SizeFits(BigEndian32(data + 16), BigEndian32(data + 20), max_pixels)) {
    return std::nullopt;
  }
  PngReader reader{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader);
  std::optional<Bitmap> bitmap;
  // On failure cairo returns a surface in an error state rather than null, so the status decides,
  // and the destroy below runs on both paths.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    // RGB24 (no alpha channel) is opaque.
    const uint32_t opaque =
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 ? 0 : 0xff000000u;
    // Cairo asks for a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    Bitmap made;
    made.width = cairo_image_surface_get_width(surface);
    made.height = cairo_image_surface_get_height(surface);
    // The stride is in bytes and may be more than width * 4, while Bitmap has no padding, so the
    // pixels are copied row by row.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    made.pixels.resize(static_cast<size_t>(made.width) * made.height);
    for (int y = 0; y < made.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(rows + y * stride);
      for (int x = 0; x < made.width; ++x) {
        // RGB24 leaves the top byte undefined; the OR forces it to 255. For ARGB32 the mask is 0
        // and the word is kept as it is, already premultiplied by cairo.
        made.pixels[static_cast<size_t>(y) * made.width + x] = row[x] | opaque;
      }
    }
    bitmap = std::move(made);
  }
  cairo_surface_destroy(surface);
  return bitmap;
}

// --- JPEG --------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: OnJpegError casts libjpeg's pointer to this manager back to the
  // whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
// libjpeg requires that error_exit not return to it, so this jumps to the setjmp in
// DecodeJpegInto, which then sees 1.
[[noreturn]] void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Replaces libjpeg's default, which prints to stderr.
void IgnoreJpegMessage(j_common_ptr) {}

// libjpeg reports errors by the jump back here: nothing in this frame has
// a destructor to skip (the pixels are the caller's).
bool DecodeJpegInto(const uint8_t* data, size_t size, int64_t max_pixels,
                    std::vector<uint32_t>* pixels, int* width, int* height) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = IgnoreJpegMessage;
  // Returns 0 when first called and 1 after a jump from OnJpegError. It has to be set before the
  // libjpeg calls below, as they may raise errors. The outputs may be partly written by then, so a
  // caller must ignore them on false.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  // Reading the header gives the size without decoding, so an oversized image stops before
  // jpeg_start_decompress sets up its working buffers.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      !SizeFits(info.image_width, info.image_height, max_pixels)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Goes between the two calls: jpeg_read_header sets the default output space, and
  // jpeg_start_decompress fixes the conversion.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  pixels->assign(static_cast<size_t>(*width) * *height, 0);
  // The row comes from libjpeg's own pool, so jpeg_destroy_decompress frees it even after an error
  // jump.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                            info.output_width * 3, 1);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const JDIMENSION y = info.output_scanline;
    jpeg_read_scanlines(&info, row, 1);
    uint32_t* out = pixels->data() + static_cast<size_t>(y) * *width;
    for (int x = 0; x < *width; ++x) {
      out[x] = Premultiplied(row[0][x * 3], row[0][x * 3 + 1], row[0][x * 3 + 2], 255);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::optional<Bitmap> DecodeJpeg(std::string_view bytes, int64_t max_pixels) {
  // Lives outside the frame that calls setjmp, so its vector is destroyed normally when decoding
  // fails.
  Bitmap bitmap;
  if (!DecodeJpegInto(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), max_pixels,
                      &bitmap.pixels, &bitmap.width, &bitmap.height)) {
    return std::nullopt;
  }
  return bitmap;
}

// --- GIF (the first frame) ---------------------------------------------------

class GifReader {
 public:
  explicit GifReader(std::string_view bytes)
      : data_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) {}
  // offset_ never passes size_, so the subtraction can't wrap.
  bool Has(size_t n) const { return size_ - offset_ >= n; }
  // Past the end this gives 0 without moving, so callers either test Has first or rely on a later
  // check to refuse the truncated data.
  uint8_t Byte() { return Has(1) ? data_[offset_++] : 0; }
  int Short() {
    // Little-endian: bytes 03 00 give 3. The low byte has its own statement because the operands
    // of | have no fixed order of evaluation.
    const int low = Byte();
    return low | (Byte() << 8);
  }
  bool Skip(size_t n) {
    if (!Has(n)) {
      return false;
    }
    offset_ += n;
    return true;
  }
  // Skips data sub-blocks up to the terminator.
  bool SkipBlocks() {
    // True only once the zero-length terminator is consumed; data that ends before it gives false.
    while (Has(1)) {
      const uint8_t length = Byte();
      if (length == 0) {
        return true;
      }
      if (!Skip(length)) {
        return false;
      }
    }
    return false;
  }
  // The sub-blocks' bytes, joined.
  bool ReadBlocks(std::vector<uint8_t>* out) {
    while (Has(1)) {
      const uint8_t length = Byte();
      if (length == 0) {
        return true;
      }
      if (!Has(length)) {
        return false;
      }
      // Joining matters because an LZW code may straddle two sub-blocks.
      out->insert(out->end(), data_ + offset_, data_ + offset_ + length);
      offset_ += length;
    }
    return false;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

// LZW codes to colour indices (at most `count` of them).
bool DecodeGifLzw(const std::vector<uint8_t>& data, int min_code_size, size_t count,
                  std::vector<uint8_t>* indices) {
  if (min_code_size < 2 || min_code_size > 8) {
    return false;
  }
  // Codes below `clear` stand for themselves, `clear` resets the table and `end` stops. For a
  // minimum size of 2 these are 0-3, 4 and 5, and table entries start at 6.
  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  constexpr int kMaxCodes = 4096;
  // A table entry is the string of code `prefix` followed by the index `suffix`, so a string is
  // found by walking prefixes back to a code below `clear`.
  std::vector<uint16_t> prefix(kMaxCodes);
  std::vector<uint8_t> suffix(kMaxCodes);
  std::vector<uint8_t> stack;
  stack.reserve(kMaxCodes);
  for (int i = 0; i < clear; ++i) {
    suffix[i] = static_cast<uint8_t>(i);
  }
  int code_size = min_code_size + 1;
  int next = end + 1;
  int previous = -1;
  uint8_t first = 0;
  uint32_t bits = 0;
  int bit_count = 0;
  size_t position = 0;
  while (indices->size() < count) {
    while (bit_count < code_size) {
      if (position >= data.size()) {
        return true;  // a short image: the rest stays transparent
      }
      // Codes are packed from the low bit up. Bytes 44 34 with 3-bit codes give 4 (clear), 0, 1
      // and 2; the table then reaches 8 entries and codes become 4 bits wide.
      bits |= static_cast<uint32_t>(data[position++]) << bit_count;
      bit_count += 8;
    }
    const int code = static_cast<int>(bits & ((1u << code_size) - 1));
    bits >>= code_size;
    bit_count -= code_size;
    if (code == clear) {
      code_size = min_code_size + 1;
      next = end + 1;
      previous = -1;
      continue;
    }
    if (code == end) {
      return true;
    }
    // The first code after a reset must be a plain index. It adds no table entry, as there is no
    // previous string to extend.
    if (previous < 0) {
      if (code >= clear) {
        return false;
      }
      indices->push_back(static_cast<uint8_t>(code));
      previous = code;
      first = static_cast<uint8_t>(code);
      continue;
    }
    int walk = code;
    stack.clear();
    // A code equal to `next` names the entry about to be added: the previous string plus its own
    // first index. With `clear` 4, codes 1 then 6 give 1, then 1 1. A larger code can't be
    // resolved.
    if (code >= next) {
      if (code > next) {
        return false;
      }
      stack.push_back(first);
      walk = previous;
    }
    // Ends because a prefix is always a smaller code than its entry. The string is collected last
    // index first, hence the reverse copy below, which is cut at `count`.
    while (walk >= clear) {
      stack.push_back(suffix[walk]);
      walk = prefix[walk];
    }
    stack.push_back(static_cast<uint8_t>(walk));
    first = static_cast<uint8_t>(walk);
    for (auto it = stack.rbegin(); it != stack.rend() && indices->size() < count; ++it) {
      indices->push_back(*it);
    }
    // A full table stays as it is, with 12-bit codes, until a clear code.
    if (next < kMaxCodes) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = first;
      ++next;
      if (next == (1 << code_size) && code_size < 12) {
        ++code_size;
      }
    }
    previous = code;
  }
  return true;
}

std::optional<Bitmap> DecodeGif(std::string_view bytes, int64_t max_pixels) {
  GifReader reader(bytes);
  if (!reader.Skip(6)) {
    return std::nullopt;
  }
  // No length check is needed here: missing bytes read as 0, and SizeFits refuses a zero side.
  const int width = reader.Short();
  const int height = reader.Short();
  const uint8_t flags = reader.Byte();
  reader.Byte();  // background colour index
  reader.Byte();  // aspect ratio
  if (!SizeFits(width, height, max_pixels)) {
    return std::nullopt;
  }
  std::vector<uint8_t> global_palette;
  if (flags & 0x80) {
    // The low three bits give 2 to 256 entries: flags 0x81 gives 2 << 1 = 4 colours, or 12 bytes.
    const size_t entries = size_t{2} << (flags & 7);
    for (size_t i = 0; i < entries * 3; ++i) {
      global_palette.push_back(reader.Byte());
    }
  }
  // -1 matches no 8-bit index, so without a control extension nothing is transparent.
  int transparent = -1;
  while (reader.Has(1)) {
    const uint8_t block = reader.Byte();
    if (block == 0x21) {
      const uint8_t label = reader.Byte();
      // Six bytes are the length, control, delay (2), index and terminator. The terminator is left
      // for SkipBlocks.
      if (label == 0xF9 && reader.Has(6)) {
        // The graphic control extension: its transparent index.
        const uint8_t length = reader.Byte();
        const uint8_t control = reader.Byte();
        reader.Short();  // delay
        const uint8_t index = reader.Byte();
        if (length >= 4 && (control & 1)) {
          transparent = index;
        }
        if (length > 4 && !reader.Skip(length - 4)) {
          return std::nullopt;
        }
      }
      if (!reader.SkipBlocks()) {
        return std::nullopt;
      }
      continue;
    }
    if (block != 0x2C || !reader.Has(9)) {
      return std::nullopt;  // the trailer (or junk) before any frame
    }
    const int left = reader.Short();
    const int top = reader.Short();
    const int frame_width = reader.Short();
    const int frame_height = reader.Short();
    const uint8_t frame_flags = reader.Byte();
    std::vector<uint8_t> palette = global_palette;
    if (frame_flags & 0x80) {
      palette.clear();
      const size_t entries = size_t{2} << (frame_flags & 7);
      for (size_t i = 0; i < entries * 3; ++i) {
        palette.push_back(reader.Byte());
      }
    }
    const int min_code_size = reader.Byte();
    std::vector<uint8_t> data;
    // The frame's size is separate from the image's, so it is bounded again before `count` sizes a
    // buffer. A frame with no global or local palette is refused.
    if (!reader.ReadBlocks(&data) || palette.empty() ||
        static_cast<int64_t>(frame_width) * frame_height > max_pixels) {
      return std::nullopt;
    }
    const size_t count = static_cast<size_t>(frame_width) * frame_height;
    std::vector<uint8_t> indices;
    indices.reserve(count);
    if (!DecodeGifLzw(data, min_code_size, count, &indices)) {
      return std::nullopt;
    }
    // Interlaced rows come in four passes.
    std::vector<int> rows;
    if (frame_flags & 0x40) {
      // For a height of 10 the stored rows land on 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = start; y < frame_height; y += step) {
          rows.push_back(y);
        }
      }
    } else {
      for (int y = 0; y < frame_height; ++y) {
        rows.push_back(y);
      }
    }
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<size_t>(width) * height, 0);
    // Covers just the indices decoded, so a short frame leaves the rest at 0, and a frame of zero
    // width never reaches the division.
    for (size_t i = 0; i < indices.size(); ++i) {
      const int x = left + static_cast<int>(i % frame_width);
      const int y = top + rows[i / frame_width];
      const uint8_t index = indices[i];
      // A frame may hang over the image's edge and an index may lie past the palette; such pixels
      // stay transparent, like the transparent index.
      if (x >= width || y >= height || index == transparent ||
          static_cast<size_t>(index) * 3 + 2 >= palette.size()) {
        continue;
      }
      bitmap.pixels[static_cast<size_t>(y) * width + x] =
          Premultiplied(palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255);
    }
    return bitmap;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Bitmap> DecodeImage(std::string_view bytes, int64_t max_pixels) {
  // Length is tested before each memcmp so that it can't read past short input.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
    return DecodePng(bytes, max_pixels);
  }
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xff\xd8\xff", 3) == 0) {
    return DecodeJpeg(bytes, max_pixels);
  }
  if (bytes.size() >= 6 &&
      (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0)) {
    return DecodeGif(bytes, max_pixels);
  }
  return std::nullopt;
}

// Reads width * height * 4 bytes with no check, so the caller must supply that many and sizes that
// aren't negative.
Bitmap BitmapFromRgba(const uint8_t* rgba, int width, int height) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
    bitmap.pixels[i] = Premultiplied(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
  }
  return bitmap;
}

}  // namespace canvas
