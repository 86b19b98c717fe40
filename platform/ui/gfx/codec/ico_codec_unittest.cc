// Icon files built byte by byte as the format lays them out: PNG and
// bitmap pictures of each depth, the choice among several sizes, and
// truncated or lying files.
#include "ui/gfx/codec/ico_codec.h"

#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "ui/gfx/codec/png_codec.h"

namespace gfx {
namespace {

void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// A bitmap picture of `side` x `side`, every pixel `argb` (24- and
// palette pictures take the colour opaque), its top-left pixel marked
// clear in the mask.
std::string Dib(int side, int bits, uint32_t argb) {
  std::string dib;
  Put32(dib, 40);
  Put32(dib, static_cast<uint32_t>(side));
  Put32(dib, static_cast<uint32_t>(side * 2));
  Put16(dib, 1);
  Put16(dib, static_cast<uint16_t>(bits));
  for (int i = 0; i < 6; ++i) {
    Put32(dib, 0);
  }
  if (bits <= 8) {
    // Colour 0 black, colour 1 the picture's.
    Put32(dib, 0);
    Put32(dib, argb & 0xFFFFFF);
    for (int i = 2; i < (1 << bits); ++i) {
      Put32(dib, 0);
    }
  }
  const size_t stride = ((static_cast<size_t>(side) * bits + 31) / 32) * 4;
  for (int y = 0; y < side; ++y) {
    std::string row(stride, '\0');
    for (int x = 0; x < side; ++x) {
      if (bits == 32) {
        for (int b = 0; b < 4; ++b) {
          row[x * 4 + b] = static_cast<char>((argb >> (8 * b)) & 0xFF);
        }
      } else if (bits == 24) {
        for (int b = 0; b < 3; ++b) {
          row[x * 3 + b] = static_cast<char>((argb >> (8 * b)) & 0xFF);
        }
      } else {
        const size_t bit = static_cast<size_t>(x) * bits;
        row[bit / 8] = static_cast<char>(row[bit / 8] | (1 << (8 - bits - bit % 8)));
      }
    }
    dib += row;
  }
  const size_t mask_stride = ((static_cast<size_t>(side) + 31) / 32) * 4;
  for (int y = 0; y < side; ++y) {
    std::string row(mask_stride, '\0');
    // Rows bottom-up: the last row written is the picture's top.
    if (y == side - 1) {
      row[0] = static_cast<char>(0x80);
    }
    dib += row;
  }
  return dib;
}

std::string Ico(const std::vector<std::pair<int, std::string>>& images) {
  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, static_cast<uint16_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const auto& [side, data] : images) {
    ico.push_back(static_cast<char>(side == 256 ? 0 : side));
    ico.push_back(static_cast<char>(side == 256 ? 0 : side));
    ico.push_back(0);
    ico.push_back(0);
    Put16(ico, 1);
    Put16(ico, 32);
    Put32(ico, static_cast<uint32_t>(data.size()));
    Put32(ico, offset);
    offset += static_cast<uint32_t>(data.size());
  }
  for (const auto& image : images) {
    ico += image.second;
  }
  return ico;
}

TEST(ICOCodecTest, BitmapPicturesOfEveryDepthDecodeWithTheirMask) {
  struct Case {
    int bits;
    uint32_t argb;
    uint32_t expected;
  } cases[] = {
      {32, 0x80FF0000, 0x80FF0000},  // own alpha; the mask is not used
      {32, 0x0000FF00, 0xFF00FF00},  // no alpha at all: the mask decides
      {24, 0x001971C2, 0xFF1971C2},
      {8, 0x00F76B15, 0xFFF76B15},
      {4, 0x00F76B15, 0xFFF76B15},
      {1, 0x00FFFFFF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    std::optional<Bitmap> bitmap = ICOCodec::Decode(Ico({{16, Dib(16, c.bits, c.argb)}}), 16);
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->width(), 16);
    ASSERT_EQ(bitmap->height(), 16);
    EXPECT_EQ(bitmap->pixels()[16 * 8 + 8], c.expected);
    const uint32_t top_left = bitmap->pixels()[0];
    EXPECT_EQ(top_left, c.bits == 32 && (c.argb >> 24) ? c.expected : 0u);
  }
}

TEST(ICOCodecTest, TheSmallestPictureAtLeastTheWantedSizeIsChosen) {
  const std::string ico = Ico({{48, Dib(48, 24, 0x000000FF)},
                               {16, Dib(16, 24, 0x00FF0000)},
                               {32, Dib(32, 24, 0x0000FF00)}});
  for (auto [wanted, side] : {std::pair{16, 16}, {20, 32}, {32, 32}, {64, 48}}) {
    SCOPED_TRACE(wanted);
    std::optional<Bitmap> bitmap = ICOCodec::Decode(ico, wanted);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), side);
  }
}

TEST(ICOCodecTest, APngInsideIsDecodedAsPng) {
  std::vector<uint32_t> pixels(32 * 32, 0xFF4C54D2);
  std::optional<std::string> png = PNGCodec::Encode(Bitmap(32, 32, pixels));
  ASSERT_TRUE(png);
  std::optional<Bitmap> bitmap = ICOCodec::Decode(Ico({{32, *png}}), 16);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 32);
  EXPECT_EQ(bitmap->pixels()[100], 0xFF4C54D2u);
}

TEST(ICOCodecTest, BrokenFilesGiveNoPicture) {
  const std::string good = Ico({{16, Dib(16, 32, 0xFF00FF00)}});
  ASSERT_TRUE(ICOCodec::Decode(good, 16));
  std::string wrong_type = good;
  wrong_type[2] = 2;  // a cursor file
  std::string no_images = good;
  no_images[4] = 0;
  std::string offset_past_end = good;
  offset_past_end[18] = static_cast<char>(0xFF);
  std::string huge = good;
  huge[6 + 16 + 4] = 0;  // width 0x00000000 in the bitmap header
  std::string compressed = good;
  compressed[6 + 16 + 16] = 1;
  const std::string cases[] = {
      "",
      good.substr(0, 5),
      good.substr(0, 6 + 16),           // the directory without the picture
      good.substr(0, good.size() - 1),  // the picture cut short
      wrong_type,
      no_images,
      offset_past_end,
      huge,
      compressed,
      "\x89PNG\r\n\x1a\n not an icon",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    EXPECT_FALSE(ICOCodec::Decode(bytes, 16));
  }
}

}  // namespace
}  // namespace gfx
