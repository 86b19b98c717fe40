// SVG documents as images: their natural size from the root's attributes
// and viewBox, and their picture's pixels, worked out by hand.
#include "renderer/frame/svg_image.h"

#include <string>

#include "base/strings/stringprintf.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// The pixel at (x, y) as "r,g,b,a" (unpremultiplied), or "out".
std::string Pixel(const canvas::Bitmap& bitmap, int x, int y) {
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) {
    return "out";
  }
  const uint32_t argb = bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
  const uint32_t a = argb >> 24;
  const auto channel = [&](int shift) {
    const uint32_t c = (argb >> shift) & 0xff;
    return a ? (c * 255 + a / 2) / a : 0;
  };
  return base::StringPrintf("%u,%u,%u,%u", channel(16), channel(8), channel(0), a);
}

TEST(SvgImageTest, RecognisesSvgDocumentsByTheirStart) {
  const struct {
    const char* bytes;
    bool svg;
  } kCases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", true},
      {"\xEF\xBB\xBF  <?xml version='1.0'?>\n<!-- made by hand -->\n"
       "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'x.dtd'>\n<svg width='1'></svg>",
       true},
      {"<svg>", true},
      {"<svgx>", false},
      {"<html><svg></svg></html>", false},
      {"<!-- never closed <svg>", false},
      {"\x89PNG\r\n\x1a\n", false},
      {"", false},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.bytes);
    EXPECT_EQ(LooksLikeSvg(test.bytes), test.svg);
  }
}

TEST(SvgImageTest, NaturalSizeComesFromTheRootsSizeAndViewBox) {
  base::test::TaskEnvironment env;
  const struct {
    const char* root;
    std::optional<ImageSize> size;
  } kCases[] = {
      {"<svg width='40' height='30'>", ImageSize{40, 30}},
      {"<svg width='40px' height=' 30px '>", ImageSize{40, 30}},
      // One side through the viewBox's ratio (2:1), or both from 300 wide.
      {"<svg width='40' viewBox='0 0 200 100'>", ImageSize{40, 20}},
      {"<svg height='40' viewBox='0 0 200 100'>", ImageSize{80, 40}},
      {"<svg viewBox='0 0 100 200'>", ImageSize{300, 600}},
      {"<svg>", ImageSize{300, 150}},
      // A percentage is no size of its own.
      {"<svg width='50%' height='20'>", ImageSize{40, 20}},
      {"<svg width='0' height='10'>", std::nullopt},
      {"<svg width='70000' height='10'>", std::nullopt},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.root);
    EXPECT_EQ(SvgImageSize(std::string(test.root) + "</svg>"), test.size);
  }
  EXPECT_EQ(SvgImageSize("<html>no</html>"), std::nullopt);
  // Past the byte limit, no image.
  EXPECT_EQ(SvgImageSize("<svg width='1' height='1'>" + std::string(kMaxSvgImageBytes, ' ') +
                         "</svg>"),
            std::nullopt);
}

TEST(SvgImageTest, DrawsTheShapesThroughTheViewBoxAndTransforms) {
  base::test::TaskEnvironment env;
  // 40x20 pixels of a 20x10 viewBox: every user unit is 2 pixels.
  const std::string svg = R"svg(<?xml version="1.0"?>
    <svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 20 10">
      <script>document.title = 'ran';</script>
      <rect x="0" y="0" width="5" height="5" fill="#ff0000"/>
      <g transform="translate(10 0)" fill="blue">
        <circle cx="2.5" cy="2.5" r="2.5"/>
        <rect x="5" y="0" width="5" height="5" style="fill: lime; fill-opacity: 0.5"/>
      </g>
      <path d="M0 10 L5 5 L5 10 Z" fill="rgb(0, 0, 0)"/>
      <line x1="10" y1="7.5" x2="20" y2="7.5" stroke="#00f" stroke-width="1"/>
      <rect x="5" y="5" width="5" height="5" fill="red" display="none"/>
      <g opacity="0.5"><rect x="5" y="0" width="5" height="5" fill="#000"/></g>
      <image href="https://example.test/tracker.png" width="20" height="10"/>
    </svg>)svg";
  std::optional<canvas::Bitmap> bitmap = RasterizeSvgImage(svg, 40, 20, 1 << 20);
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->width, 40);
  ASSERT_EQ(bitmap->height, 20);
  const struct {
    int x, y;
    const char* pixel;
  } kPixels[] = {
      {5, 5, "255,0,0,255"},      // the red square, (0..5) at twice its size
      {25, 5, "0,0,255,255"},     // the circle, filled with its group's blue
      {20, 0, "0,0,0,0"},         // outside the circle, at its box's corner
      {35, 5, "0,255,0,128"},     // the half-opaque lime square
      {2, 18, "0,0,0,255"},       // inside the triangle
      {4, 11, "0,0,0,0"},         // above the triangle's slope
      {30, 15, "0,0,255,255"},    // on the blue line at y = 7.5 (15 in pixels)
      {30, 11, "0,0,0,0"},        // off it
      {15, 15, "0,0,0,0"},        // the undisplayed rectangle
      {15, 5, "0,0,0,128"},       // the half-opaque group
  };
  for (const auto& test : kPixels) {
    SCOPED_TRACE(base::StringPrintf("(%d, %d)", test.x, test.y));
    EXPECT_EQ(Pixel(*bitmap, test.x, test.y), test.pixel);
  }
}

// Each clip-path names a clipPath of the image by its id: what it draws is
// kept inside the union of the clipPath's shapes (through their transforms,
// by their clip-rule, in the element's box for objectBoundingBox units). A
// reference that finds no clipPath of the image clips nothing; a clipPath
// of no shapes clips everything. QR Code Styling draws its modules as one
// rectangle clipped to a clipPath of one rectangle per dark module, which
// came out all dark.
TEST(SvgImageTest, ClipPathsKeepWhatIsDrawnInsideTheirShapes) {
  base::test::TaskEnvironment env;
  const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
      <defs>
        <clipPath id="two"><rect width="5" height="5"/><rect width="5" height="5" transform="translate(10 10)"/></clipPath>
        <clipPath id="half" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1"/></clipPath>
        <clipPath id="ring"><path clip-rule="evenodd" d="M20 10h10v10h-10z M23 13h4v4h-4z"/></clipPath>
        <clipPath id="empty"/>
      </defs>
      <rect width="20" height="20" fill="red" clip-path="url('#two')"/>
      <rect x="20" width="10" height="5" fill="blue" clip-path="url(#half)"/>
      <g clip-path="url(&quot;#ring&quot;)" opacity="0.5"><rect x="20" y="10" width="10" height="10" fill="#000"/></g>
      <rect x="30" width="10" height="5" fill="lime" clip-path="url(other.svg#two)"/>
      <rect x="30" y="5" width="10" height="5" fill="lime" clip-path="url(#half-not)"/>
      <rect x="30" y="10" width="10" height="10" fill="red" clip-path="url(#empty)"/>
    </svg>)svg";
  std::optional<canvas::Bitmap> bitmap = RasterizeSvgImage(svg, 40, 20, 1 << 20);
  ASSERT_TRUE(bitmap);
  const struct {
    int x, y;
    const char* pixel;
  } kPixels[] = {
      {2, 2, "255,0,0,255"},    // in the first of the two squares
      {7, 7, "0,0,0,0"},        // between them
      {12, 12, "255,0,0,255"},  // in the second, moved by its transform
      {17, 2, "0,0,0,0"},
      {22, 2, "0,0,255,255"},   // the left half of the blue rectangle's box
      {27, 2, "0,0,0,0"},       // its right half
      {21, 11, "0,0,0,128"},    // the ring, of the half-opaque group
      {25, 15, "0,0,0,0"},      // its hole, by the even-odd rule
      {35, 2, "0,255,0,255"},   // another file's clipPath is never read
      {35, 7, "0,255,0,255"},   // nor is one the image does not have
      {35, 15, "0,0,0,0"},      // the empty clipPath keeps nothing
  };
  for (const auto& test : kPixels) {
    SCOPED_TRACE(base::StringPrintf("(%d, %d)", test.x, test.y));
    EXPECT_EQ(Pixel(*bitmap, test.x, test.y), test.pixel);
  }
}

TEST(SvgImageTest, ThePictureIsBounded) {
  base::test::TaskEnvironment env;
  EXPECT_FALSE(RasterizeSvgImage("<svg width='10' height='10'/>", 0, 10, 100));
  EXPECT_FALSE(RasterizeSvgImage("<svg width='10' height='10'/>", 20, 20, 100));
  EXPECT_FALSE(RasterizeSvgImage("<p>not svg</p>", 10, 10, 100));
  // Past the element bound the rest is not drawn: the last rectangle, the
  // (kMaxSvgImageElements + 1)th element, stays out.
  std::string many = "<svg width='2' height='1'>";
  for (size_t i = 0; i + 2 < kMaxSvgImageElements; ++i) {
    many += "<rect width='0' height='0'/>";
  }
  many += "<rect width='1' height='1' fill='red'/><rect x='1' width='1' height='1' fill='red'/></svg>";
  std::optional<canvas::Bitmap> bitmap = RasterizeSvgImage(many, 2, 1, 100);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(Pixel(*bitmap, 0, 0), "255,0,0,255");
  EXPECT_EQ(Pixel(*bitmap, 1, 0), "0,0,0,0");
  // A clipPath's shapes count towards the bound at each use: past it, the
  // rest of the clip is not drawn (so its last square keeps nothing).
  std::string clipped = "<svg width='1' height='1'><clipPath id='c'>";
  for (size_t i = 0; i < kMaxSvgImageElements; ++i) {
    clipped += "<rect width='0' height='0'/>";
  }
  clipped += "<rect width='1' height='1'/></clipPath>"
             "<rect width='1' height='1' fill='red' clip-path='url(#c)'/></svg>";
  bitmap = RasterizeSvgImage(clipped, 1, 1, 100);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(Pixel(*bitmap, 0, 0), "0,0,0,0");
  // Groups deeper than the bound are not drawn.
  std::string deep = "<svg width='1' height='1'>";
  for (int i = 0; i < kMaxSvgImageDepth + 5; ++i) {
    deep += "<g>";
  }
  deep += "<rect width='1' height='1' fill='red'/></svg>";
  bitmap = RasterizeSvgImage(deep, 1, 1, 100);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(Pixel(*bitmap, 0, 0), "0,0,0,0");
}

}  // namespace
}  // namespace content
