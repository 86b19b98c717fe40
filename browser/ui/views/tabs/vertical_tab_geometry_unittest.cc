// The vertical strip's geometry as numbers: the pinned grid, the rows and
// their group indent, the dragged views and the insertion distance, and
// the platform's horizontal row the other orientation keeps.
#include "browser/ui/views/tabs/vertical_tab_geometry.h"

#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "browser/ui/ui_features.h"
#include "gtest/gtest.h"

namespace tabs {
namespace {

// The three widths differ so that a row laid out without a given width shows which field it used:
// less the margins of 4 they give 34, 237 and, clamped from -2, 0.
TabWidthConstraints Pinned(bool open = true) {
  TabWidthConstraints r;
  r.pinned = true;
  r.open = open;
  r.pinned_width = 38;
  r.standard_width = 241;
  r.tab_overlap = 2;
  return r;
}

// Leaves `pinned` and `is_header` as a fresh record has them; the cases count on that meaning an
// ordinary tab.
TabWidthConstraints Row(bool in_group = false, bool open = true) {
  TabWidthConstraints r;
  r.in_group = in_group;
  r.open = open;
  r.pinned_width = 38;
  r.standard_width = 241;
  r.tab_overlap = 2;
  return r;
}

std::vector<TabWidthConstraints> Repeat(const TabWidthConstraints& r, int n) {
  return std::vector<TabWidthConstraints>(n, r);
}

// Order matters to the cases, because the grid takes just the leading run of pinned records.
std::vector<TabWidthConstraints> Concat(std::vector<TabWidthConstraints> a,
                                        const std::vector<TabWidthConstraints>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Covers the paths through the container layout: the early return for no records, the grid and its
// wrap, the empty rectangles after a grid, and the rows. The collapsed case uses a width of 38,
// which less the margins leaves 34, so its rows come out square.
TEST(VerticalTabGeometryTest, BoundsForEveryCaseOfTheColumn) {
  struct Case {
    std::string name;
    std::vector<TabWidthConstraints> records;
    // Without a value the grid wraps against GetStandardTabWidth(), while rows take the width from
    // their own record.
    std::optional<int> width;
    bool floating;
    // Compared as a whole vector, so a missing or extra rectangle fails as well as a wrong one.
    std::vector<gfx::Rect> expected;
  } cases[] = {
      {"empty", {}, 120, false, {}},
      // 70 + 34 + 34 = 138 is not less than 120: the fourth square wraps.
      {"seven pinned at 120",
       Repeat(Pinned(), 7),
       120,
       false,
       {{2, 2, 34, 34},
        {36, 2, 34, 34},
        {70, 2, 34, 34},
        {2, 36, 34, 34},
        {36, 36, 34, 34},
        {70, 36, 34, 34},
        {2, 70, 34, 34}}},
      // Without a width the standard tab width (241) is the limit: six
      // squares reach 206, the seventh would end at 240 + 34 >= 241.
      // The third square ends at 104: a fourth fits only where 104 + 34 is
      // less than the width, so 138 wraps and 139 does not.
      {"the fourth square at exactly 138 wraps",
       Repeat(Pinned(), 4),
       138,
       false,
       {{2, 2, 34, 34}, {36, 2, 34, 34}, {70, 2, 34, 34}, {2, 36, 34, 34}}},
      {"the fourth square at 139 fits",
       Repeat(Pinned(), 5),
       139,
       false,
       {{2, 2, 34, 34}, {36, 2, 34, 34}, {70, 2, 34, 34}, {104, 2, 34, 34}, {2, 36, 34, 34}}},
      {"pinned without a width wrap at 241",
       Repeat(Pinned(), 8),
       std::nullopt,
       false,
       {{2, 2, 34, 34},
        {36, 2, 34, 34},
        {70, 2, 34, 34},
        {104, 2, 34, 34},
        {138, 2, 34, 34},
        {172, 2, 34, 34},
        {206, 2, 34, 34},
        {2, 36, 34, 34}}},
      {"a closing square is shared",
       {Pinned(), Pinned(/*open=*/false), Pinned()},
       220,
       false,
       {{2, 2, 34, 34}, {36, 2, 34, 34}, {36, 2, 34, 34}}},
      {"pinned and unpinned in one container",
       Concat(Repeat(Pinned(), 2), Repeat(Row(), 3)),
       220,
       false,
       {{2, 2, 34, 34}, {36, 2, 34, 34}, {}, {}, {}}},
      {"rows, grouped rows indented by 4 more",
       {Row(), Row(/*in_group=*/true), Row(true), Row()},
       220,
       false,
       {{2, 2, 216, 34}, {6, 36, 208, 34}, {6, 70, 208, 34}, {2, 104, 216, 34}}},
      {"a closing row takes no room",
       {Row(), Row(false, /*open=*/false), Row()},
       220,
       false,
       {{2, 2, 216, 34}, {2, 36, 216, 0}, {2, 36, 216, 34}}},
      {"rows without a width take their own",
       {Row(), Pinned(), Row(false, false)},
       std::nullopt,
       true,
       {{2, 2, 237, 34}, {2, 36, 34, 34}, {2, 70, 0, 0}}},
      {"floating: pinned tabs are rows",
       Repeat(Pinned(), 2),
       220,
       true,
       {{2, 2, 216, 34}, {2, 36, 216, 34}}},
      {"collapsed strip: 38 wide rows",
       Repeat(Row(), 2),
       38,
       false,
       {{2, 2, 34, 34}, {2, 36, 34, 34}}},
  };
  for (const Case& c : cases) {
    // Adds the case name to a failure, since the loop carries on after a failed EXPECT.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, CalculateVerticalTabBounds(c.records, c.width, c.floating));
  }
}

TEST(VerticalTabGeometryTest, StandardWidthFollowsTheHorizontalTabsUpdate) {
  // Checked before the override below, so it relies on the feature being enabled by default.
  EXPECT_EQ(241, GetStandardTabWidth());
  // The override lasts until this object goes out of scope, so later tests see the default again.
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(zelko::features::kZelkoHorizontalTabsUpdate);
  EXPECT_EQ(256, GetStandardTabWidth());
}

// Supplies the three things the dragged layout reads from a view: its type, its height and whether
// it has a group.
class FakeSlot : public TabSlotView {
 public:
  FakeSlot(ViewType type, int height, bool grouped) : type_(type) {
    // The width of 200 differs from the row width of 220 used in the test, so a layout that took
    // the view's own width would fail.
    SetBounds(0, 0, 200, height);
    if (grouped) {
      // A fresh id is enough, as the layout asks only whether a group is set.
      SetGroup(tab_groups::TabGroupId::GenerateNew());
    }
  }
  ViewType GetTabSlotViewType() const override { return type_; }

 private:
  ViewType type_;
};

TEST(VerticalTabGeometryTest, DraggedViews) {
  // The slots live on the stack and the cases hold plain pointers to them. Several cases share a
  // slot, which works because the layout only reads it.
  FakeSlot pinned_a(TabSlotView::ViewType::kTab, 34, false);
  FakeSlot pinned_b(TabSlotView::ViewType::kTab, 34, false);
  FakeSlot grouped(TabSlotView::ViewType::kTab, 34, true);
  FakeSlot plain(TabSlotView::ViewType::kTab, 34, false);
  // Its height of 30 instead of 34 shows that the next row starts at the real height of the view
  // above and not at the tab height constant.
  FakeSlot header(TabSlotView::ViewType::kTabGroupHeader, 30, false);
  struct Case {
    std::string name;
    std::vector<TabSlotView*> views;
    // Runs parallel to `views`; a group header's entry is never looked at.
    std::vector<bool> pinned;
    bool floating;
    std::vector<gfx::Rect> expected;
  } cases[] = {
      {"two pinned stack 4 apart", {&pinned_a, &pinned_b}, {true, true}, false, {{0, 0, 34, 34}, {4, 0, 34, 34}}},
      {"floating pinned are rows", {&pinned_a, &pinned_b}, {true, true}, true, {{0, 0, 220, 34}, {0, 34, 220, 34}}},
      // The indent stays for the following rows; only grouped rows narrow.
      {"grouped then ungrouped", {&grouped, &plain}, {false, false}, false, {{4, 0, 212, 34}, {4, 34, 220, 34}}},
      {"header and rows", {&header, &plain}, {false, false}, false, {{0, 0, 220, 30}, {0, 30, 220, 34}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a row width of 220, a grouped tab loses 4 on both sides and comes out at x 4, 212 wide.
    EXPECT_EQ(c.expected, CalculateBoundsForVerticalDraggedViews(c.views, c.floating, 220, c.pinned));
  }
}

// A case offers a single candidate to a fresh search, so the distance left behind is that
// candidate's own. The pinned and floating cases share their input: the first measures to the
// centre of the square, the second compares y 59 with the bottom at 36 and gets 23.
TEST(VerticalTabGeometryTest, InsertionCandidates) {
  struct Case {
    std::string name;
    // Only the origin enters the distance; the size has no effect on the result.
    gfx::Rect dragged;
    bool first_pinned;
    bool group;
    int candidate;
    bool previous_pinned;
    gfx::Rect reference;
    bool floating;
    // A negative value can mark a skip because a computed distance is never below 0.
    int expected_distance;  // -1: skipped
  } cases[] = {
      {"row: top against the slot's bottom", {0, 50, 200, 34}, false, false, 2, false, {2, 36, 216, 34}, false, 20},
      {"row at the top: its own top", {0, 12, 200, 34}, false, false, 0, false, {}, false, 12},
      // sqrt(30^2 + 40^2) = 50 from the square's centre (19, 19).
      {"pinned: straight line to the centre", {49, 59, 34, 34}, true, false, 1, true, {2, 2, 34, 34}, false, 50},
      {"pinned but floating: rows", {49, 59, 34, 34}, true, false, 1, true, {2, 2, 34, 34}, true, 23},
      {"a group never after a pinned tab", {0, 0, 200, 34}, false, true, 1, true, {2, 2, 34, 34}, false, -1},
      {"a group at the very top is fine", {0, 0, 200, 34}, false, true, 0, true, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The largest 32-bit int, so that the distances in these cases are all smaller and get
    // recorded.
    int best_distance = 2147483647;
    int best_index = -1;
    UpdateVerticalInsertionCandidate(c.dragged, c.first_pinned, c.group, c.candidate,
                                     c.previous_pinned, c.reference, c.floating, &best_distance,
                                     &best_index);
    if (c.expected_distance < 0) {
      // An index still at -1 shows that the call returned before touching the results.
      EXPECT_EQ(-1, best_index);
    } else {
      EXPECT_EQ(c.expected_distance, best_distance);
      EXPECT_EQ(c.candidate, best_index);
    }
  }
  // Ties keep the earlier candidate.
  int best_distance = 10;
  int best_index = 3;
  // The distance is |10 - 0| = 10, equal to the best so far; an update needs a strictly smaller
  // one, so index 3 stays.
  UpdateVerticalInsertionCandidate({0, 10, 200, 34}, false, false, 0, false, {}, false,
                                   &best_distance, &best_index);
  EXPECT_EQ(3, best_index);
}

// Neighbours overlap by 2, so a tab starts 2 before the previous one ends: 241 wide tabs begin at
// 0 and 239. In the narrow case two pinned tabs use 36 each, and the 228 left over is shared as
// 115 + 115 - 2, putting the last tab at 72 + 113 = 185.
TEST(VerticalTabGeometryTest, TheHorizontalRowSharesTheRoom) {
  TabLayoutConstants constants;
  // Matches the values that Pinned() and Row() put in the records, so both sources describe the
  // same tabs.
  constants.tab_overlap = 2;
  constants.standard_width = 241;
  constants.pinned_width = 38;
  TabWidthConstraints tab = Row();
  TabWidthConstraints pin = Pinned();
  struct Case {
    std::string name;
    std::vector<TabWidthConstraints> records;
    std::optional<int> width;
    std::vector<int> xs;
    std::vector<int> widths;
  } cases[] = {
      {"room for standard tabs", {tab, tab}, 1000, {0, 239}, {241, 241}},
      {"pinned first, narrow room", {pin, pin, tab, tab}, 300, {0, 36, 72, 185}, {38, 38, 115, 115}},
      {"down to the minimum", Repeat(tab, 20), 300, {0, 42}, {44, 44}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<gfx::Rect> bounds =
        TabStripLayoutHelper::CalculateHorizontalBounds(constants, c.records, c.width);
    // Runs over the listed positions only: of the twenty tabs in the last case the first two are
    // checked. `xs` and `widths` must have the same length.
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_EQ(c.xs[i], bounds[i].x()) << i;
      EXPECT_EQ(c.widths[i], bounds[i].width()) << i;
    }
  }
}

}  // namespace
}  // namespace tabs
