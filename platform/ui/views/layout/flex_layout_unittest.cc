// The flexible layout with wrapping text: a column's height follows the
// width it is laid out at, a row gives its children the widths its flex
// rules give and sizes itself by the tallest at those widths, and a view
// that computes its own size keeps it.
#include "ui/views/layout/flex_layout.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "ui/views/controls/label.h"
#include "ui/views/view.h"

namespace views {
namespace {

class FixedView : public View {
 public:
  explicit FixedView(const gfx::Size& size) : size_(size) {}
  gfx::Size CalculatePreferredSize() const override { return size_; }

 private:
  gfx::Size size_;
};

// A view with a layout that still says its own size.
class SelfSizedView : public View {
 public:
  gfx::Size CalculatePreferredSize() const override { return {10, 77}; }
};

constexpr char16_t kText[] =
    u"Private search that does not track you or your queries, with results from its own index";

TEST(FlexLayoutTest, AColumnOfWrappingTextIsAsTallAsItsWidthNeeds) {
  View row;
  row.SetLayoutManager(std::make_unique<FlexLayout>())
      ->SetOrientation(LayoutOrientation::kHorizontal)
      .SetCrossAxisAlignment(LayoutAlignment::kStart);
  auto* column = row.AddChildView(std::make_unique<View>());
  column->SetLayoutManager(std::make_unique<FlexLayout>())
      ->SetOrientation(LayoutOrientation::kVertical);
  column->SetProperty(kFlexBehaviorKey,
                      FlexSpecification(MinimumFlexSizeRule::kScaleToZero,
                                        MaximumFlexSizeRule::kUnbounded)
                          .WithWeight(1));
  column->SetProperty(kMarginsKey, gfx::Insets::TLBR(13, 13, 0, 0));
  auto* label = column->AddChildView(std::make_unique<Label>(kText));
  label->SetMultiLine(true);
  label->SetProperty(kMarginsKey, gfx::Insets::TLBR(4, 0, 0, 70));
  auto* under = column->AddChildView(std::make_unique<FixedView>(gfx::Size(80, 30)));
  under->SetProperty(kMarginsKey, gfx::Insets::TLBR(10, 0, 13, 0));
  auto* close = row.AddChildView(std::make_unique<FixedView>(gfx::Size(24, 24)));
  close->SetProperty(kMarginsKey, gfx::Insets(8));

  const int line = label->GetLineHeight();
  int previous_height = 0;
  for (int width : {1200, 600, 380, 260}) {
    row.SetBounds(0, 0, width, 400);
    row.Layout();
    const int column_width = width - 13 - 40;
    EXPECT_EQ(gfx::Rect(13, 13, column_width, column->height()), column->bounds()) << width;
    EXPECT_EQ(gfx::Rect(width - 32, 8, 24, 24), close->bounds()) << width;
    const int text_height = label->GetHeightForWidth(column_width - 70);
    EXPECT_EQ(column_width - 70, label->width()) << width;
    EXPECT_EQ(text_height, label->height()) << width;
    EXPECT_EQ(label->bounds().bottom() + 10, under->y()) << width;
    EXPECT_EQ(4 + text_height + 10 + 30 + 13, column->height()) << width;
    EXPECT_EQ(column->height() + 13, row.GetHeightForWidth(width)) << width;
    // Narrower: more lines, never fewer.
    EXPECT_GE(text_height, previous_height) << width;
    previous_height = text_height;
  }
  EXPECT_GT(previous_height, line) << "the narrowest width wraps";
  // The preferred size is the unwrapped one.
  EXPECT_EQ(13 + 4 + line + 10 + 30 + 13, row.GetPreferredSize().height());

  // At most three lines where the label says so.
  label->SetMaxLines(3);
  EXPECT_LE(label->GetHeightForWidth(60), 3 * line);

  SelfSizedView self;
  self.SetLayoutManager(std::make_unique<FlexLayout>())
      ->SetOrientation(LayoutOrientation::kVertical);
  self.AddChildView(std::make_unique<Label>(kText))->SetMultiLine(true);
  EXPECT_EQ(77, self.GetHeightForWidth(50));
}

}  // namespace
}  // namespace views
