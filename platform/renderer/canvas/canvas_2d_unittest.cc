#include "renderer/canvas/canvas_2d.h"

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
