// Decoding PNG bytes that came from the network into a canvas: real images
// come back pixel for pixel; truncated, oversized or foreign bytes give no
// canvas and never crash.
#include "ui/gfx/canvas.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "ui/gfx/font_list.h"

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

// Paths: an even-odd hole stays empty when filled and outside the hit test;
// a clip to a round corner keeps paint out of the corner; a radius larger
// than the shape is cut to half its shorter side.
TEST(CanvasPathTest, FillsClipsAndHitTestsTheShape) {
  Path frame;
  frame.set_fill_type(Path::FillType::kEvenOdd);
  frame.AddRect({0, 0, 20, 20}).AddRect({5, 5, 10, 10});
  Canvas canvas(Size(20, 20));
  canvas.FillPath(frame, 0xFF000000, /*anti_alias=*/false);
  EXPECT_EQ(0xFF000000u, canvas.GetPixel(2, 2));
  EXPECT_EQ(0x00000000u, canvas.GetPixel(10, 10));
  EXPECT_TRUE(frame.Contains(2, 2));
  EXPECT_FALSE(frame.Contains(10, 10));
  EXPECT_FALSE(frame.Contains(25, 2));
  EXPECT_EQ(Rect(0, 0, 20, 20), frame.GetBounds());
  // Winding: the inner rectangle is filled too.
  Path solid = frame;
  solid.set_fill_type(Path::FillType::kWinding);
  EXPECT_TRUE(solid.Contains(10, 10));

  Path corner;
  corner.AddRoundRect({0, 0, 20, 20}, CornerRadii{0, 0, 0, 8});
  Canvas clipped(Size(20, 20));
  clipped.Save();
  clipped.ClipPath(corner);
  clipped.DrawColor(0xFF2B8A3E);
  clipped.Restore();
  EXPECT_EQ(0x00000000u, clipped.GetPixel(0, 19));
  EXPECT_EQ(0xFF2B8A3Eu, clipped.GetPixel(19, 19));
  EXPECT_EQ(0xFF2B8A3Eu, clipped.GetPixel(0, 0));

  Path pill;
  pill.AddRoundRect({0, 0, 30, 10}, 50);
  EXPECT_FLOAT_EQ(5, pill.ops()[0].radii.upper_left);
  EXPECT_EQ(Rect(4, 6, 30, 10), pill.Offset(4, 6).GetBounds());
  EXPECT_EQ(Rect(0, 0, 60, 20), pill.Scaled(2).GetBounds());
  EXPECT_TRUE(Path().IsEmpty());
  EXPECT_FALSE(Path().Contains(0, 0));
}

// A layer is put down at its alpha as one picture: overlapping shapes in
// it do not show through each other; nested layers multiply; the
// transform and clip of the level it was made at hold for it; the
// picture reads back through ToBitmap as GetPixel does.
TEST(CanvasLayerTest, ALayerIsPutDownAtItsAlphaAsOnePicture) {
  const struct {
    uint8_t outer;
    std::optional<uint8_t> inner;
    uint32_t expected_alpha;
  } cases[] = {
      {255, std::nullopt, 255}, {128, std::nullopt, 128}, {0, std::nullopt, 0},
      {128, uint8_t{128}, 64},  {255, uint8_t{51}, 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.outer} << " " << (c.inner ? int{*c.inner} : -1));
    Canvas canvas(Size(20, 10));
    canvas.SaveLayerAlpha(c.outer);
    if (c.inner) {
      canvas.SaveLayerAlpha(*c.inner);
    }
    // Two overlapping opaque squares: one colour where they overlap.
    canvas.FillRect(Rect(0, 0, 8, 10), 0xFF2B8A3E);
    canvas.FillRect(Rect(4, 0, 8, 10), 0xFF2B8A3E);
    if (c.inner) {
      canvas.Restore();
    }
    canvas.Restore();
    const uint32_t alpha = canvas.GetPixel(6, 5) >> 24;
    EXPECT_NEAR(alpha, c.expected_alpha, 1) << "overlap";
    EXPECT_NEAR(canvas.GetPixel(2, 5) >> 24, c.expected_alpha, 1) << "one square";
    EXPECT_EQ(canvas.GetPixel(16, 5), 0u) << "outside both";
    EXPECT_EQ(canvas.ToBitmap().pixels()[5 * 20 + 6], canvas.GetPixel(6, 5));
  }
  // The level's clip and transform hold; drawing after the layer is plain.
  Canvas canvas(Size(20, 10));
  canvas.Save();
  canvas.Translate({10, 0});
  canvas.ClipRect(Rect(0, 0, 5, 10));
  canvas.SaveLayerAlpha(255);
  canvas.FillRect(Rect(0, 0, 10, 10), 0xFF000000);
  canvas.Restore();
  canvas.Restore();
  EXPECT_EQ(canvas.GetPixel(12, 5), 0xFF000000u);
  EXPECT_EQ(canvas.GetPixel(16, 5), 0u) << "clipped";
  EXPECT_EQ(canvas.GetPixel(2, 5), 0u) << "moved";
  canvas.Restore();  // one too many does nothing
  canvas.FillRect(Rect(0, 0, 2, 2), 0xFFFFFFFF);
  EXPECT_EQ(canvas.GetPixel(0, 0), 0xFFFFFFFFu);
}

constexpr SkColor kRed = 0xFFFF0000;
constexpr SkColor kGreen = 0xFF00FF00;
constexpr SkColor kBlue = 0xFF0000FF;

// A canvas for a 2x display: sizes in device-independent pixels, a surface
// twice as large, drawing scaled until a painter undoes the scale.
TEST(CanvasScaleTest, DrawsAtItsImageScaleAndInPhysicalPixelsOnRequest) {
  struct Case {
    float scale;
    float expected_scale;
    Size expected_pixels;
  };
  for (const Case& c : std::vector<Case>{{1, 1, {10, 6}},
                                         {2, 2, {20, 12}},
                                         {1.5f, 1.5f, {15, 9}},
                                         // Nonsense scales draw at 1x.
                                         {0, 1, {10, 6}},
                                         {-2, 1, {10, 6}},
                                         {std::numeric_limits<float>::quiet_NaN(), 1, {10, 6}},
                                         {1000, 1, {10, 6}}}) {
    Canvas canvas(Size(10, 6), c.scale, false);
    EXPECT_EQ(canvas.size(), Size(10, 6)) << c.scale;
    EXPECT_EQ(canvas.image_scale(), c.expected_scale) << c.scale;
    EXPECT_EQ(canvas.pixel_size(), c.expected_pixels) << c.scale;
    EXPECT_EQ(canvas.ToBitmap().width(), c.expected_pixels.width()) << c.scale;
  }

  Canvas canvas(Size(10, 6), 2, false);
  // A logical 2 x 1 rectangle at (1, 1) covers physical (2..5, 2..3).
  canvas.FillRect(Rect(1, 1, 2, 1), kRed);
  EXPECT_EQ(canvas.GetPixel(1, 2), SK_ColorTRANSPARENT);
  EXPECT_EQ(canvas.GetPixel(2, 2), kRed);
  EXPECT_EQ(canvas.GetPixel(5, 3), kRed);
  EXPECT_EQ(canvas.GetPixel(6, 2), SK_ColorTRANSPARENT);
  EXPECT_EQ(canvas.GetPixel(2, 4), SK_ColorTRANSPARENT);
  // Undone inside a translation: the same origin, one physical pixel.
  canvas.Save();
  canvas.Translate({4, 0});
  EXPECT_EQ(canvas.UndoDeviceScaleFactor(), 2);
  canvas.FillRect(Rect(0, 0, 1, 1), kBlue);
  canvas.Restore();
  EXPECT_EQ(canvas.GetPixel(8, 0), kBlue);
  EXPECT_EQ(canvas.GetPixel(9, 0), SK_ColorTRANSPARENT);
  EXPECT_EQ(canvas.GetPixel(8, 1), SK_ColorTRANSPARENT);
  // After Restore the scale is back.
  canvas.FillRect(Rect(0, 5, 1, 1), kGreen);
  EXPECT_EQ(canvas.GetPixel(1, 11), kGreen);

  // A 2x picture drawn onto a 1x canvas takes its logical size, and a 1x
  // picture onto a 2x canvas is drawn twice as large.
  Canvas target(Size(10, 6));
  target.DrawCanvas(canvas, Point(0, 0));
  EXPECT_EQ(target.GetPixel(1, 1), kRed);
  EXPECT_EQ(target.GetPixel(2, 1), kRed);
  EXPECT_EQ(target.GetPixel(3, 1), SK_ColorTRANSPARENT);
  Canvas small(Size(2, 2));
  small.FillRect(Rect(0, 0, 2, 2), kBlue);
  Canvas large(Size(6, 6), 2, false);
  large.DrawCanvas(small, Point(1, 1));
  EXPECT_EQ(large.GetPixel(2, 2), kBlue);
  EXPECT_EQ(large.GetPixel(5, 5), kBlue);
  EXPECT_EQ(large.GetPixel(6, 6), SK_ColorTRANSPARENT);
  EXPECT_EQ(large.GetPixel(1, 1), SK_ColorTRANSPARENT);
}

TEST(CanvasScaleTest, EnclosingRectOfAScaledRectangle) {
  struct Case {
    Rect rect;
    float scale;
    Rect expected;
  };
  for (const Case& c : std::vector<Case>{{{3, 0, 1, 18}, 1, {3, 0, 1, 18}},
                                         {{3, 0, 1, 18}, 2, {6, 0, 2, 36}},
                                         {{3, 1, 1, 0}, 2, {6, 2, 2, 0}},
                                         {{1, 1, 1, 1}, 1.5f, {1, 1, 2, 2}},
                                         {{0, 0, 3, 3}, 1.25f, {0, 0, 4, 4}}}) {
    EXPECT_EQ(ScaleToEnclosingRect(c.rect, c.scale), c.expected) << c.rect << " x" << c.scale;
  }
}

// Text is laid out at 2x as at 1x, where views measure it: a label sized to
// its text shows all of it, never an ellipsis in its place.
TEST(CanvasScaleTest, TextSizedAt1xIsNotCutShortAt2x) {
  const FontList font("sans-serif", 13, FontList::Weight::kNormal);
  for (const std::u16string text : {u"twitch.tv", u"Search with Loopback", u"goodreads.example"}) {
    const int width = GetStringWidth(text, font);
    Canvas exact(Size(width + 40, 20), 2, false);
    exact.DrawStringRect(text, font, 0xFF000000, Rect(0, 0, width, 20));
    Canvas roomy(Size(width + 40, 20), 2, false);
    roomy.DrawStringRect(text, font, 0xFF000000, Rect(0, 0, width + 40, 20));
    EXPECT_TRUE(exact.ToBitmap().pixels() == roomy.ToBitmap().pixels()) << base::UTF16ToUTF8(text);
  }
}

}  // namespace gfx
