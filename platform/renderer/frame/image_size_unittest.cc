/*
 * Builds small images of each format in memory, mostly byte by byte, and compares what
 * ReadImageSize makes of them with a table of expected sizes. The builders write just enough for
 * the header parsers, not images that would decode, apart from the PNG, which comes from the
 * canvas encoder. Refused inputs are mostly good ones cut short or altered.
 */
#include "renderer/frame/image_size.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/canvas/canvas_2d.h"

namespace content {
namespace {

// Takes ints so that values above 127 can be listed without a narrowing error; the cast keeps the
// low 8 bits.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) {
    out += static_cast<char>(value);
  }
  return out;
}

std::string Png(int width, int height) {
  return canvas::Canvas2D::EncodePng(std::vector<uint8_t>(width * height * 4, 255), width, height);
}

// A JPEG of SOI, an APP0 segment, a DQT one and a baseline frame of the size.
std::string Jpeg(int width, int height, int frame_marker = 0xC0) {
  // APP0 starts at byte 2 with length 16, so the walk goes to 2 + 2 + 16 = 20; the DQT's length of
  // 4 then leads to the frame at 26.
  return Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00,
                0xFF, frame_marker, 0x00, 0x11, 0x08, height >> 8, height & 0xFF, width >> 8,
                width & 0xFF, 0x03});
}

// The payload starts at byte 20, so one of 10 bytes just reaches the 30 that WebpSize asks for. It
// reads neither of the two length fields.
std::string Riff(const std::string& chunk, const std::string& payload) {
  return "RIFF" + Bytes({0x40, 0, 0, 0}) + "WEBP" + chunk + Bytes({0x20, 0, 0, 0}) + payload;
}

TEST(ImageSizeTest, ReadsTheSizeFromEachFormatsHeader) {
  const std::string png = Png(7, 3);
  // 0x012C is 300 and 0x0090 is 144, low byte first.
  const std::string gif = "GIF89a" + Bytes({0x2C, 0x01, 0x90, 0x00, 0xF7, 0, 0});
  const std::string webp_lossy =
      Riff("VP8 ", Bytes({0, 0, 0, 0x9D, 0x01, 0x2A, 0x40, 0x01, 0xF0, 0x00}));
  // 5x9 lossless: width-1 = 4 and height-1 = 8 packed in 14 bits each.
  const uint32_t bits = 4 | (8u << 14);
  const std::string webp_lossless =
      Riff("VP8L", Bytes({0x2F, static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                          static_cast<int>((bits >> 16) & 0xFF), static_cast<int>(bits >> 24), 0,
                          0, 0, 0, 0}));
  // 0x031F is 799 and 0x0F is 15, each one less than the side.
  const std::string webp_extended =
      Riff("VP8X", Bytes({0, 0, 0, 0, 0x1F, 0x03, 0x00, 0x0F, 0x00, 0x00}));
  // The header starts at byte 14; 0xFFFFFFF6 at byte 22 is a height of -10, read as 10.
  const std::string bmp = "BM" + std::string(12, '\0') + Bytes({40, 0, 0, 0, 12, 0, 0, 0, 0xF6,
                                                                  0xFF, 0xFF, 0xFF}) +
                          std::string(16, '\0');
  // At 24 bytes this is shorter than the 26 the newer headers need, so it passes only if the core
  // header is handled first.
  const std::string core_bmp = "BM" + std::string(12, '\0') + Bytes({12, 0, 0, 0, 2, 0, 3, 0, 1, 0});
  // The JPEG cut to 30 bytes still enters the loop at 26 (26 + 4 = 30) and fails the frame's own
  // check, as 35 bytes are needed. The last PNG's width is 0x00020000, or 131072, twice the limit.
  const struct {
    const char* what;
    std::string bytes;
    std::optional<ImageSize> size;
  } kCases[] = {
      {"png", png, ImageSize{7, 3}},
      {"gif", gif, ImageSize{300, 144}},
      {"jpeg", Jpeg(640, 480), ImageSize{640, 480}},
      {"progressive jpeg", Jpeg(17, 1, 0xC2), ImageSize{17, 1}},
      {"webp lossy", webp_lossy, ImageSize{320, 240}},
      {"webp lossless", webp_lossless, ImageSize{5, 9}},
      {"webp extended", webp_extended, ImageSize{800, 16}},
      {"bmp top down", bmp, ImageSize{12, 10}},
      {"bmp core header", core_bmp, ImageSize{2, 3}},
      // What reads as no image: another format, cut headers, empty sizes.
      {"empty", "", std::nullopt},
      {"text", "<svg width='10' height='10'></svg>", std::nullopt},
      {"png cut", png.substr(0, 20), std::nullopt},
      {"png without IHDR", png.substr(0, 12) + "IDAT" + png.substr(16), std::nullopt},
      {"gif cut", gif.substr(0, 8), std::nullopt},
      {"jpeg cut in its frame", Jpeg(640, 480).substr(0, 30), std::nullopt},
      {"jpeg of no frame", Bytes({0xFF, 0xD8, 0xFF, 0xD9}), std::nullopt},
      {"jpeg segment of length 0", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xC0}),
       std::nullopt},
      {"jpeg segment past the end", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0, 0}), std::nullopt},
      {"jpeg of size 0", Jpeg(0, 5), std::nullopt},
      {"webp of another chunk", Riff("ALPH", std::string(10, '\0')), std::nullopt},
      {"riff cut", webp_lossy.substr(0, 24), std::nullopt},
      {"bmp cut", bmp.substr(0, 20), std::nullopt},
      {"png past the largest side", Png(1, 1).substr(0, 16) + Bytes({0, 2, 0, 0, 0, 0, 0, 1}),
       std::nullopt},
  };
  for (const auto& c : kCases) {
    // Names the row in a failure's output, since the expectation below is shared by the whole
    // table.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadImageSize(c.bytes), c.size);
  }
}

}  // namespace
}  // namespace content
