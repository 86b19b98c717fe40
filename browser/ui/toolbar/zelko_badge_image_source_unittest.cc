/*
 * Paints badges into a canvas and checks both the rectangle the source recorded and single pixels
 * of the result. Exact text widths depend on the font, so only the smallest width and the parity
 * are tested.
 */
#include "browser/ui/toolbar/zelko_badge_image_source.h"

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "gtest/gtest.h"

namespace {

constexpr SkColor kBackground = 0x80FB542B;  // half transparent on purpose

TEST(ZelkoBadgeImageSourceTest, BadgeSitsTopRightWithTheImagesParity) {
  struct Case {
    const char* text;
    int image_width;
    bool odd_width;
  } cases[] = {{"7", 32, false}, {"99+", 32, false}, {"7", 33, true}, {"1234", 31, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZelkoBadgeImageSource source({c.image_width, 32}, 24, 0,
                                 ZelkoBadgeImageSource::EmptyText::kNothing);
    source.SetBadge(gfx::IconWithBadgeImageSource::Badge{c.text, 0x00000000, kBackground});
    std::unique_ptr<gfx::Canvas> canvas = source.Paint();
    const gfx::Rect badge = source.badge_rect();
    EXPECT_EQ(c.image_width - 16, badge.x());
    EXPECT_EQ(2, badge.y());
    EXPECT_EQ(12, badge.height());
    EXPECT_GE(badge.width(), 12);
    EXPECT_EQ(c.odd_width, badge.width() % 2 == 1);
    // The background is made opaque.
    EXPECT_EQ(SkColorSetA(kBackground, 0xFF), canvas->GetPixel(badge.x() + 1, badge.y() + 6));
  }
}

TEST(ZelkoBadgeImageSourceTest, EmptyTextDrawsADotOnlyWhenAsked) {
  for (auto empty : {ZelkoBadgeImageSource::EmptyText::kDot,
                     ZelkoBadgeImageSource::EmptyText::kNothing}) {
    ZelkoBadgeImageSource source({32, 32}, 16, 0, empty);
    source.SetBadge(gfx::IconWithBadgeImageSource::Badge{"", SK_ColorWHITE, kBackground});
    std::unique_ptr<gfx::Canvas> canvas = source.Paint();
    const bool dot = empty == ZelkoBadgeImageSource::EmptyText::kDot;
    // The dot starts at 32 - 16 = 16. With kNothing the rectangle stays empty.
    EXPECT_EQ(dot ? gfx::Rect(16, 2, 12, 12) : gfx::Rect(), source.badge_rect());
    // (22, 8) is the centre of the dot, which spans 16 to 28 across and 2 to 14 down.
    EXPECT_EQ(dot ? SkColorSetA(kBackground, 0xFF) : SK_ColorTRANSPARENT,
              canvas->GetPixel(22, 8));
  }
}

TEST(ZelkoBadgeImageSourceTest, TransparentTextIsDrawnWhite) {
  ZelkoBadgeImageSource source({64, 32}, 16, -4, ZelkoBadgeImageSource::EmptyText::kNothing);
  // On a black badge only the text can give bright pixels, so finding one proves that the
  // transparent colour was replaced.
  source.SetBadge(gfx::IconWithBadgeImageSource::Badge{"8", 0x00000000, 0xFF000000});
  std::unique_ptr<gfx::Canvas> canvas = source.Paint();
  const gfx::Rect badge = source.badge_rect();
  bool white = false;
  for (int x = badge.x(); x < badge.right(); ++x) {
    for (int y = badge.y(); y < badge.bottom(); ++y) {
      // The threshold lies below full white because smoothed glyph edges may be grey.
      white |= SkColorGetR(canvas->GetPixel(x, y)) > 0xC0;
    }
  }
  EXPECT_TRUE(white);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir)) << dir.value();
  ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII("badge.png")));
}

}  // namespace
