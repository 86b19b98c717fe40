// Decoding PNG bytes that came from the network into a canvas: real images
// come back pixel for pixel; truncated, oversized or foreign bytes give no
// canvas and never crash.
#include "ui/gfx/canvas.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace gfx {
namespace {

std::string EncodePng(const Canvas& canvas) {
  base::ScopedTempDir dir;
  EXPECT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath path = dir.GetPath().AppendASCII("image.png");
  EXPECT_TRUE(canvas.WriteToPng(path));
  std::string png;
  EXPECT_TRUE(base::ReadFileToString(path, &png));
  return png;
}

TEST(CanvasPngTest, DecodesRealImagesAndRefusesEverythingElse) {
  Canvas source(Size(16, 12));
  source.FillRect(Rect(0, 0, 8, 12), 0xFF1971C2);
  source.FillRect(Rect(8, 0, 8, 12), 0xFF2B8A3E);
  const std::string png = EncodePng(source);
  ASSERT_GT(png.size(), 33u);

  std::unique_ptr<Canvas> decoded = Canvas::FromPNG(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), Size(16, 12));
  EXPECT_EQ(decoded->GetPixel(2, 2), 0xFF1971C2u);
  EXPECT_EQ(decoded->GetPixel(12, 10), 0xFF2B8A3Eu);
  // Bytes after the image's end do not matter.
  EXPECT_TRUE(Canvas::FromPNG(png + "trailing bytes"));

  // A header that claims a huge image: refused before anything is decoded.
  std::string huge = png;
  for (size_t at : {16u, 20u}) {
    huge[at] = 0x00;
    huge[at + 1] = 0x01;
    huge[at + 2] = 0x86;
    huge[at + 3] = 0xA0;  // 100000
  }
  const struct {
    const char* name;
    std::string bytes;
    int max_side;
  } refused[] = {
      {"empty", "", 512},
      {"the signature alone", png.substr(0, 8), 512},
      {"the header cut short", png.substr(0, 20), 512},
      {"cut in the middle of its data", png.substr(0, png.size() / 2), 512},
      {"an ICO file", std::string("\x00\x00\x01\x00\x01\x00\x10\x10", 8) + png, 512},
      {"text", "<html>not an image</html>", 512},
      {"a huge header", huge, 512},
      {"wider than allowed", png, 15},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(Canvas::FromPNG(r.bytes, r.max_side)) << r.name;
  }
}

TEST(CanvasPngTest, DrawsAnotherCanvasScaled) {
  Canvas icon(Size(4, 4));
  icon.FillRect(Rect(0, 0, 4, 4), 0xFFE03131);
  Canvas target(Size(16, 16));
  target.DrawCanvasScaled(icon, Rect(4, 4, 8, 8));
  EXPECT_EQ(target.GetPixel(8, 8), 0xFFE03131u);
  EXPECT_EQ(target.GetPixel(2, 2), SK_ColorTRANSPARENT);
  EXPECT_EQ(target.GetPixel(13, 13), SK_ColorTRANSPARENT);
  target.DrawCanvasScaled(icon, Rect(0, 0, 0, 0));  // nothing, no failure
}

}  // namespace
}  // namespace gfx
