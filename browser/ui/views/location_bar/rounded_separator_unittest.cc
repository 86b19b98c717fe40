// The location bar's rounded separator: its size, its line and its
// pixels at each scale.
#include "browser/ui/test/zelko_toolbar_test_base.h"

namespace {

TEST(RoundedSeparatorTest, SizesAndLine) {
  RoundedSeparator separator;
  EXPECT_EQ(gfx::Size(1, 1), separator.GetPreferredSize());
  separator.SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(0, 3, 0, 3)));
  separator.SetPreferredLength(18);
  EXPECT_EQ(gfx::Size(7, 18), separator.GetPreferredSize());
  // A zero-height view still paints a one-pixel line.
  separator.SetBounds(0, 0, 7, 0);
  EXPECT_EQ(gfx::Rect(3, 0, 1, 1), separator.GetLineBounds());
  EXPECT_EQ(0, separator.GetLineCornerRadius());
  // At 2x the same view's line is two physical pixels wide, radius 1.
  EXPECT_EQ(gfx::Rect(6, 0, 2, 1), separator.GetLineBounds(2));
  EXPECT_EQ(1, separator.GetLineCornerRadius(2));
  EXPECT_EQ(0, ZelkoActionsContainer::ShieldsButtonHeightFor(10, 6));
  EXPECT_EQ(30, ZelkoActionsContainer::ShieldsButtonHeightFor(32, 1));
  EXPECT_EQ(28, ZelkoActionsContainer::ShieldsButtonHeightFor(32, 2));
  EXPECT_EQ(0, ZelkoActionsContainer::ShieldsButtonHeightFor(std::numeric_limits<int>::min(), 1));
  // A splitter to assistive technology, named as the toolkit names
  // separators.
  EXPECT_EQ(ax::mojom::Role::kSplitter, separator.GetAccessibleRole());
  EXPECT_EQ(views::GetSeparatorAccessibleName(), separator.GetAccessibleName());
  EXPECT_FALSE(separator.GetAccessibleName().empty());
}

// The line in physical pixels: whole pixels at 1x and 2x, rounded ends once
// it is wider than one pixel.
TEST(RoundedSeparatorTest, PaintsWholePhysicalPixelsAtEachScale) {
  base::test::TaskEnvironment task_environment;
  views::Widget widget;
  views::Widget::InitParams params;
  params.bounds = gfx::Rect(0, 0, 12, 22);
  widget.Init(std::move(params));
  auto* root = widget.SetContentsView(std::make_unique<views::View>());
  auto* separator = root->AddChildView(std::make_unique<RoundedSeparator>());
  constexpr SkColor kLine = 0xFF102030;
  separator->SetColor(kLine);
  separator->SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(0, 3, 0, 3)));
  separator->SetBounds(2, 2, 7, 18);  // the line: x 5, y 2 to 20 (logical)
  struct Case {
    float scale;
    std::vector<int> line_columns;
    std::vector<int> clear_columns;
    // The first full row of the line and whether its top pixel is softened
    // by the round end.
    int top;
    bool soft_top;
  };
  for (const Case& c : std::vector<Case>{{1, {5}, {4, 6}, 2, false},
                                         {2, {10, 11}, {9, 12}, 4, true}}) {
    std::unique_ptr<gfx::Canvas> canvas = widget.Paint(c.scale);
    ASSERT_EQ(canvas->pixel_size(), gfx::Size(12 * c.scale, 22 * c.scale));
    const int middle = static_cast<int>(11 * c.scale);
    for (int x : c.line_columns) {
      EXPECT_EQ(kLine, canvas->GetPixel(x, middle)) << "x " << x << " at " << c.scale << "x";
    }
    for (int x : c.clear_columns) {
      EXPECT_EQ(SK_ColorTRANSPARENT, canvas->GetPixel(x, middle))
          << "x " << x << " at " << c.scale << "x";
    }
    const SkColor top = canvas->GetPixel(c.line_columns[0], c.top);
    if (c.soft_top) {
      EXPECT_LT(SkColorGetA(top), 0xFFu) << c.scale;
      EXPECT_GT(SkColorGetA(top), 0u) << c.scale;
      EXPECT_EQ(kLine, canvas->GetPixel(c.line_columns[0], c.top + 1)) << c.scale;
    } else {
      EXPECT_EQ(kLine, top) << c.scale;
    }
    EXPECT_EQ(SK_ColorTRANSPARENT, canvas->GetPixel(c.line_columns[0], c.top - 1)) << c.scale;
    ASSERT_TRUE(canvas->WriteToPng(ZelkoToolbarViewTest::OutputPath(
        c.scale == 1 ? "rounded_separator.png" : "rounded_separator_2x.png")));
  }
}

}  // namespace
