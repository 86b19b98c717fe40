// The image decoder against pictures of known pixels: a PNG made by the
// canvas's own encoder, a JPEG made by libjpeg, a GIF written by hand
// (with a transparent index); bytes that do not read, and sizes past the
// bound, give nothing.
#include "renderer/canvas/image_decoder.h"

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gtest/gtest.h"
#include "renderer/canvas/canvas_2d.h"

namespace canvas {
namespace {

// The straight RGBA of a decoded pixel, as "r,g,b,a".
std::string PixelAt(const Bitmap& bitmap, int x, int y) {
  const uint32_t p = bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
  const int a = p >> 24;
  const auto straight = [a](uint32_t c) { return a ? static_cast<int>((c * 255 + a / 2) / a) : 0; };
  return std::to_string(straight((p >> 16) & 0xff)) + "," + std::to_string(straight((p >> 8) & 0xff)) +
         "," + std::to_string(straight(p & 0xff)) + "," + std::to_string(a);
}

std::string EncodeJpeg(const std::vector<uint8_t>& rgb, int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&rgb[info.next_scanline * width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  free(buffer);
  return bytes;
}

// 3x2: red, green, blue / white (transparent), white (transparent), red.
constexpr char kGif[] =
    "\x47\x49\x46\x38\x39\x61\x03\x00\x02\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff"
    "\xff\xff\x21\xf9\x04\x01\x00\x00\x03\x00\x2c\x00\x00\x00\x00\x03\x00\x02\x00\x00\x02\x04\x44"
    "\x34\x03\x05\x00\x3b";

TEST(ImageDecoderTest, DecodesPngJpegAndGifPixels) {
  // A PNG of a half-transparent green over red quarters.
  Canvas2D made(4, 4);
  made.SetFillStyle(Paint{Color{1, 0, 0, 1}});
  made.FillRect(0, 0, 2, 4);
  made.SetFillStyle(Paint{Color{0, 1, 0, 0.5}});
  made.FillRect(2, 0, 2, 4);
  const std::string png = Canvas2D::EncodePng(made.Snapshot(), 4, 4);
  std::optional<Bitmap> decoded = DecodeImage(png, 1 << 20);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 4);
  EXPECT_EQ(decoded->height, 4);
  EXPECT_EQ(PixelAt(*decoded, 0, 0), "255,0,0,255");
  EXPECT_EQ(PixelAt(*decoded, 3, 3), "0,255,0,128");

  // A JPEG of blue: lossy, so near it.
  std::vector<uint8_t> rgb(16 * 16 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i + 2] = 255;
  }
  decoded = DecodeImage(EncodeJpeg(rgb, 16, 8), 1 << 20);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 16);
  EXPECT_EQ(decoded->height, 8);
  const uint32_t blue = decoded->pixels[5];
  EXPECT_EQ(blue >> 24, 255u);
  EXPECT_LT((blue >> 16) & 0xff, 8u);
  EXPECT_GT(blue & 0xff, 247u);

  decoded = DecodeImage(std::string(kGif, sizeof(kGif) - 1), 1 << 20);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_EQ(PixelAt(*decoded, 0, 0), "255,0,0,255");
  EXPECT_EQ(PixelAt(*decoded, 1, 0), "0,255,0,255");
  EXPECT_EQ(PixelAt(*decoded, 2, 0), "0,0,255,255");
  EXPECT_EQ(PixelAt(*decoded, 0, 1), "0,0,0,0");
  EXPECT_EQ(PixelAt(*decoded, 2, 1), "255,0,0,255");
}

TEST(ImageDecoderTest, RefusesWhatDoesNotReadOrIsTooLarge) {
  Canvas2D made(8, 8);
  const std::string png = Canvas2D::EncodePng(made.Snapshot(), 8, 8);
  const std::string gif(kGif, sizeof(kGif) - 1);
  std::vector<uint8_t> rgb(8 * 8 * 3, 128);
  const std::string jpeg = EncodeJpeg(rgb, 8, 8);
  struct Case {
    const char* name;
    std::string bytes;
    int64_t max_pixels;
  };
  const Case kCases[] = {
      {"empty", "", 1 << 20},
      {"not an image", "hello, world", 1 << 20},
      {"png past the bound", png, 63},
      {"png truncated", png.substr(0, png.size() / 2), 1 << 20},
      {"png signature only", png.substr(0, 8), 1 << 20},
      {"jpeg past the bound", jpeg, 63},
      {"jpeg truncated header", jpeg.substr(0, 20), 1 << 20},
      {"gif past the bound", gif, 5},
      {"gif without its frame", gif.substr(0, 33), 1 << 20},
      {"gif of zero size", std::string("GIF89a\0\0\0\0\0\0\0;", 14), 1 << 20},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_FALSE(DecodeImage(test.bytes, test.max_pixels));
  }
  // A header claiming a huge PNG is refused before any pixels are made.
  std::string huge = png;
  huge[16] = huge[20] = 0x7f;
  EXPECT_FALSE(DecodeImage(huge, int64_t{1} << 40));
}

}  // namespace
}  // namespace canvas
