#include "renderer/canvas/canvas_2d.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_util.h"
#include "base/test/required_tool.h"
#include "base/test/run_command.h"
#include "gtest/gtest.h"

namespace canvas {
namespace {

std::vector<uint8_t> PixelAt(const Canvas2D& canvas, int x, int y) {
  return canvas.GetImageData(x, y, 1, 1);
}

TEST(Canvas2DTest, ShapesFillTheirPixelsInTheirColours) {
  Canvas2D canvas(40, 20);
  canvas.SetFillStyle(Paint{*ParseCssColor("#ff0000"), std::nullopt});
  canvas.FillRect(0, 0, 20, 20);
  canvas.SetFillStyle(Paint{*ParseCssColor("rgba(0, 0, 255, 0.5)"), std::nullopt});
  canvas.BeginPath();
  canvas.Arc(30, 10, 5, 0, 6.283185307179586, false);
  canvas.Fill();
  EXPECT_EQ(PixelAt(canvas, 10, 10), (std::vector<uint8_t>{255, 0, 0, 255}));
  const std::vector<uint8_t> half_blue = PixelAt(canvas, 30, 10);
  EXPECT_EQ(half_blue[2], 255);
  EXPECT_NEAR(half_blue[3], 128, 1);
  EXPECT_EQ(PixelAt(canvas, 39, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_TRUE(canvas.IsPointInPath(30, 10));
  EXPECT_FALSE(canvas.IsPointInPath(10, 10));
  // Outside the canvas reads as transparent black.
  EXPECT_EQ(canvas.GetImageData(-1, -1, 1, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// A transform multiplies the current one, setTransform replaces it (a
// non-finite one changes nothing) and resetTransform goes back to the
// identity: a 2x2 square at the origin lands where each puts it.
TEST(Canvas2DTest, TransformsMultiplyReplaceAndReset) {
  const Paint red{*ParseCssColor("#ff0000"), std::nullopt};
  const std::vector<uint8_t> kRed = {255, 0, 0, 255}, kClear = {0, 0, 0, 0};
  struct {
    const char* what;
    void (*apply)(Canvas2D&);
    int x, y;  // a pixel the square covers
  } cases[] = {
      {"transform after translate",
       [](Canvas2D& c) { c.Translate(10, 0); c.Transform(1, 0, 0, 1, 0, 5); }, 10, 5},
      {"setTransform replaces the translate",
       [](Canvas2D& c) { c.Translate(10, 0); c.SetTransform(2, 0, 0, 2, 20, 10); }, 23, 13},
      {"a non-finite setTransform is ignored",
       [](Canvas2D& c) { c.Translate(4, 4); c.SetTransform(1, 0, 0, 1, 1.0 / 0.0, 0); }, 4, 4},
      {"resetTransform", [](Canvas2D& c) { c.Translate(30, 10); c.ResetTransform(); }, 0, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Canvas2D canvas(40, 20);
    canvas.SetFillStyle(red);
    test.apply(canvas);
    canvas.FillRect(0, 0, 2, 2);
    EXPECT_EQ(PixelAt(canvas, test.x, test.y), kRed);
    EXPECT_EQ(PixelAt(canvas, 39, 19), kClear);
  }
}

// The stroke state a charting library draws its axes and grids with: each
// row strokes a horizontal line 4 pixels wide across a 40x20 canvas (from
// x=5 to x=35 at y=10) and names pixels that must be painted or clear.
TEST(Canvas2DTest, StrokesFollowTheirCapJoinDashAndClip) {
  const Paint red{*ParseCssColor("#ff0000"), std::nullopt};
  struct Pixel {
    int x, y;
  };
  struct {
    const char* what;
    void (*apply)(Canvas2D&);
    std::vector<Pixel> painted;
    std::vector<Pixel> clear;
  } cases[] = {
      {"butt caps end at the ends", [](Canvas2D&) {}, {{5, 10}, {34, 10}}, {{3, 10}, {36, 10}}},
      {"square caps reach half the width past them",
       [](Canvas2D& c) { c.SetLineCap(LineCap::kSquare); }, {{3, 10}, {36, 10}}, {{1, 10}}},
      {"a dash of 4 on, 4 off leaves gaps",
       [](Canvas2D& c) { c.SetLineDash({4, 4}); }, {{6, 10}, {14, 10}}, {{10, 10}, {18, 10}}},
      {"an odd dash list repeats itself (4 on, 4 off, 4 on...)",
       [](Canvas2D& c) { c.SetLineDash({4}); }, {{6, 10}}, {{10, 10}}},
      {"the offset shifts the dashes",
       [](Canvas2D& c) { c.SetLineDash({4, 4}); c.SetLineDashOffset(4); }, {{10, 10}}, {{6, 10}}},
      {"a negative length leaves the dashes as they were",
       [](Canvas2D& c) { c.SetLineDash({-1, 2}); }, {{10, 10}, {18, 10}}, {}},
      {"all zeros strokes solid", [](Canvas2D& c) { c.SetLineDash({0, 0}); }, {{10, 10}}, {}},
      {"a dash finer than the path allows strokes solid",
       [](Canvas2D& c) { c.SetLineDash({1e-9, 1e-9}); }, {{10, 10}, {20, 10}}, {}},
      {"a clip keeps the stroke inside it",
       [](Canvas2D& c) {
         c.BeginPath();
         c.Rect(0, 0, 20, 20);
         c.Clip();
       },
       {{10, 10}}, {{25, 10}}},
      {"restore brings back the region before the clip",
       [](Canvas2D& c) {
         c.Save();
         c.BeginPath();
         c.Rect(0, 0, 20, 20);
         c.Clip();
         c.Restore();
       },
       {{10, 10}, {25, 10}}, {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Canvas2D canvas(40, 20);
    canvas.SetStrokeStyle(red);
    canvas.SetLineWidth(4);
    test.apply(canvas);
    canvas.BeginPath();
    canvas.MoveTo(5, 10);
    canvas.LineTo(35, 10);
    canvas.Stroke();
    for (const Pixel& p : test.painted) {
      EXPECT_EQ(PixelAt(canvas, p.x, p.y)[3], 255) << "(" << p.x << ", " << p.y << ")";
    }
    for (const Pixel& p : test.clear) {
      EXPECT_EQ(PixelAt(canvas, p.x, p.y)[3], 0) << "(" << p.x << ", " << p.y << ")";
    }
  }
}

// Ellipses of every shape, the degenerate ones too, leave the context
// drawing: a zero radius must not put cairo's context in its error state
// for good.
TEST(Canvas2DTest, EllipsesDrawAndDegenerateOnesLeaveTheContextWorking) {
  const Paint red{*ParseCssColor("#ff0000"), std::nullopt};
  Canvas2D canvas(40, 20);
  canvas.SetFillStyle(red);
  canvas.BeginPath();
  canvas.Ellipse(20, 10, 15, 5, 0, 0, 2 * M_PI, false);
  canvas.Fill();
  EXPECT_EQ(PixelAt(canvas, 33, 10)[3], 255);
  EXPECT_EQ(PixelAt(canvas, 20, 2)[3], 0);  // past the minor radius
  canvas.ClearRect(0, 0, 40, 20);
  // Turned a quarter, the long axis is vertical.
  canvas.BeginPath();
  canvas.Ellipse(20, 10, 9, 3, M_PI / 2, 0, 2 * M_PI, false);
  canvas.Fill();
  EXPECT_EQ(PixelAt(canvas, 20, 2)[3], 255);
  EXPECT_EQ(PixelAt(canvas, 27, 10)[3], 0);
  for (double radius : {0.0, 1e-200}) {
    SCOPED_TRACE(radius);
    canvas.ClearRect(0, 0, 40, 20);
    canvas.BeginPath();
    canvas.Ellipse(20, 10, radius, 5, 0, 0, 2 * M_PI, false);
    canvas.Ellipse(20, 10, 1e300, 1e-300, 0.5, 0, 2 * M_PI, false);
    canvas.Fill();
    canvas.BeginPath();
    canvas.Rect(0, 0, 4, 4);
    canvas.Fill();
    EXPECT_EQ(PixelAt(canvas, 2, 2)[3], 255) << "the context no longer draws";
  }
  // A transform stretched this far apart keeps a determinant of 1; cairo
  // would search for its arcs' segments for ever.
  canvas.Save();
  canvas.Scale(1e300, 1e-300);
  canvas.BeginPath();
  canvas.Arc(0, 0, 1, 0, 2 * M_PI, false);
  canvas.Ellipse(0, 0, 1, 2, 0, 0, 2 * M_PI, false);
  canvas.Fill();
  canvas.Restore();
  canvas.ClearRect(0, 0, 40, 20);
  canvas.BeginPath();
  canvas.Rect(0, 0, 4, 4);
  canvas.Fill();
  EXPECT_EQ(PixelAt(canvas, 2, 2)[3], 255);
}

// A radial gradient runs from its inner circle's colour to its outer's,
// and arcTo rounds a corner: the corner's own pixel stays clear while the
// lines on both sides of the turn are stroked.
TEST(Canvas2DTest, RadialGradientsAndArcToRoundCorners) {
  Canvas2D canvas(40, 40);
  Gradient radial{20, 20, 20, 20, Gradient::Radii{0, 20}, {}};
  radial.stops = {{0, *ParseCssColor("#ff0000")}, {1, *ParseCssColor("#0000ff")}};
  canvas.SetFillStyle(Paint{Color{}, radial});
  canvas.FillRect(0, 0, 40, 40);
  const std::vector<uint8_t> centre = PixelAt(canvas, 20, 20);
  const std::vector<uint8_t> rim = PixelAt(canvas, 20, 1);
  EXPECT_GT(centre[0], 230);
  EXPECT_LT(centre[2], 25);
  EXPECT_LT(rim[0], 40);
  EXPECT_GT(rim[2], 215);

  Canvas2D corner(40, 40);
  corner.SetStrokeStyle(Paint{*ParseCssColor("#000"), std::nullopt});
  corner.SetLineWidth(2);
  corner.BeginPath();
  corner.MoveTo(5, 5);
  corner.ArcTo(35, 5, 35, 35, 10);
  corner.LineTo(35, 35);
  corner.Stroke();
  EXPECT_EQ(PixelAt(corner, 15, 5)[3], 255);  // the top line
  EXPECT_EQ(PixelAt(corner, 34, 25)[3], 255);  // the right line
  EXPECT_EQ(PixelAt(corner, 34, 5)[3], 0);  // the corner, cut by the arc
  // The arc passes 10 * (1 - 1/sqrt(2)) inside the corner on its diagonal.
  EXPECT_GT(PixelAt(corner, 31, 8)[3], 0);
}

// Text aligned to start or end follows the direction, and U+0000 and
// ASCII whitespace in it are drawn as a canvas draws them.
TEST(Canvas2DTest, TextStartAndEndFollowTheDirection) {
  const Paint black{*ParseCssColor("#000"), std::nullopt};
  Canvas2D canvas(100, 20);
  canvas.SetFillStyle(black);
  canvas.SetFont("16px sans-serif");
  canvas.SetTextAlign("start");
  canvas.SetDirection(TextDirection::kRtl);
  canvas.FillText("MMM", 50, 15);
  // Right to left, start is the right: the text ends at x = 50.
  bool left_of_anchor = false, right_of_anchor = false;
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 20; ++y) {
      if (PixelAt(canvas, x, y)[3] > 0) {
        (x < 50 ? left_of_anchor : right_of_anchor) = true;
      }
    }
  }
  EXPECT_TRUE(left_of_anchor);
  EXPECT_FALSE(right_of_anchor);
  EXPECT_EQ(canvas.MeasureText(std::string_view("a\0b", 3)).width, canvas.MeasureText("ab").width);
  EXPECT_EQ(canvas.MeasureText("a\tb").width, canvas.MeasureText("a b").width);
}

TEST(Canvas2DTest, ImageDataRoundTripsAndTextMeasuresInTheBundledFace) {
  Canvas2D canvas(4, 4);
  std::vector<uint8_t> pixels(4 * 4 * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 10;
    pixels[i + 1] = 200;
    pixels[i + 2] = 30;
    pixels[i + 3] = 255;
  }
  canvas.PutImageData(pixels.data(), 4, 4, 0, 0);
  EXPECT_EQ(canvas.Snapshot(), pixels);
  canvas.SetFont("20px Arial");
  const double wide = canvas.MeasureText("WWWW").width;
  EXPECT_GT(wide, canvas.MeasureText("iiii").width);
  EXPECT_GT(wide, 0);
  EXPECT_EQ(canvas.MeasureText("").width, 0);
}

TEST(Canvas2DTest, ColoursParseOrAreRefused) {
  struct Case {
    const char* text;
    bool valid;
    double r, a;
  } cases[] = {
      {"#f00", true, 1, 1},          {"#ff000080", true, 1, 128 / 255.0},
      {"rgb(255, 0, 0)", true, 1, 1}, {"rgba(255,0,0,0.25)", true, 1, 0.25},
      {"red", true, 1, 1},           {"transparent", true, 0, 0},
      {"#ggg", false, 0, 0},         {"rgb(1,2)", false, 0, 0},
      {"", false, 0, 0},             {"url(x)", false, 0, 0},
      // Every named colour, the four-digit hex form, hsl[a]() and the
      // space-separated rgb() form, as the style system reads them.
      {"orange", true, 1, 1},        {"RebeccaPurple", true, 102 / 255.0, 1},
      {"#f008", true, 1, 136 / 255.0}, {"hsl(0, 100%, 50%)", true, 1, 1},
      {"hsla(120, 100%, 25%, 0.5)", true, 0, 128 / 255.0},
      {"hsl(240 100% 50% / 25%)", true, 0, 64 / 255.0},
      {"rgb(255 0 0 / 50%)", true, 1, 128 / 255.0},
      // currentcolor needs an element: the binding resolves it.
      {"currentcolor", false, 0, 0}, {"notacolour", false, 0, 0},
      {"hsl(0, 100%)", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<Color> color = ParseCssColor(c.text);
    ASSERT_EQ(color.has_value(), c.valid) << c.text;
    if (color) {
      EXPECT_DOUBLE_EQ(color->r, c.r) << c.text;
      EXPECT_DOUBLE_EQ(color->a, c.a) << c.text;
    }
  }
}

TEST(Canvas2DTest, CanvasesWithoutPixelsDrawAndReadNothing) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 10}, {10, 0}, {20000, 1}}) {
    Canvas2D canvas(w, h);
    EXPECT_FALSE(canvas.has_pixels());
    canvas.FillRect(0, 0, 5, 5);
    EXPECT_TRUE(canvas.Snapshot().empty() || canvas.Snapshot()[3] == 0);
  }
  EXPECT_TRUE(Canvas2D::EncodePng({}, 0, 0).empty());
}

// Decodes an 8-bit RGBA PNG with Python's zlib (undoing the row filters)
// and prints the pixels at the given points, one "r,g,b,a" per line.
constexpr char kDecoder[] = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat = 8, b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
assert depth == 8
bpp = 4 if colour == 6 else 3
raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2,
                a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c)
                else (b if abs(p - b) <= abs(p - c) else c)][kind]
        line[i] = (line[i] + pred) & 255
    rows.append(line)
    prev = line
for point in sys.argv[2:]:
    x, y = map(int, point.split(','))
    px = rows[y][x * bpp:(x + 1) * bpp]
    print(','.join(map(str, list(px) + ([] if bpp == 4 else [255]))))
)";

TEST(Canvas2DTest, AnEncodedSceneDecodesToItsPixels) {
  if (!base::test::RunShellCommand("python3 -c 'import zlib'")) {
    SKIP_OR_FAIL_WITHOUT_TOOL("python3 is missing");
  }
  Canvas2D canvas(64, 32);
  canvas.SetFillStyle(Paint{*ParseCssColor("#0080ff"), std::nullopt});
  canvas.FillRect(0, 0, 32, 32);
  canvas.SetStrokeStyle(Paint{*ParseCssColor("#00ff00"), std::nullopt});
  canvas.SetLineWidth(4);
  canvas.BeginPath();
  canvas.MoveTo(40, 16);
  canvas.LineTo(60, 16);
  canvas.Stroke();
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath png = dir.GetPath().Append("scene.png");
  const base::FilePath script = dir.GetPath().Append("decode.py");
  ASSERT_TRUE(base::WriteFile(png, Canvas2D::EncodePng(canvas.Snapshot(), 64, 32)));
  ASSERT_TRUE(base::WriteFile(script, kDecoder));
  std::optional<std::string> out = base::test::RunShellCommand(
      "python3 " + base::test::ShellQuote(script.value()) + " " +
      base::test::ShellQuote(png.value()) + " 5,5 31,31 50,16 50,5 63,0");
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "0,128,255,255\n0,128,255,255\n0,255,0,255\n0,0,0,0\n0,0,0,0\n");
}

}  // namespace
}  // namespace canvas
