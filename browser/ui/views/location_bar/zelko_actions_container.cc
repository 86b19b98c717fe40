/*
 * Lays out a separator and a shields button in a centred row and ties the row's visibility to the
 * button's. Init has to follow construction, since the constructor only stores the browser and
 * both child pointers stay null until then. Whoever changes the hide flag must call Update
 * afterwards, because the setter alone changes nothing on screen.
 */
#include "browser/ui/views/location_bar/zelko_actions_container.h"

#include <algorithm>
#include <limits>

#include "browser/ui/views/location_bar/rounded_separator.h"
#include "browser/ui/views/shields/zelko_shields_action_view.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/layout_constants.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/layout/box_layout.h"

// The shields button names itself; the container's name is the same one.
const ui::ElementIdentifier kZelkoShieldsButtonElementId = ZelkoShieldsActionView::kShieldsActionIcon;

ZelkoActionsContainer::ZelkoActionsContainer(Browser* browser) : browser_(browser) {}

ZelkoActionsContainer::~ZelkoActionsContainer() {
  // Both pointers are borrowed: the children belong to the view tree and are destroyed by the base
  // class after this body.
  shields_button_ = nullptr;
  separator_ = nullptr;
}

// static
int ZelkoActionsContainer::SeparatorHeight() {
  return std::max(0, GetLayoutConstant(LOCATION_BAR_ICON_SIZE));
}

// static
int ZelkoActionsContainer::ShieldsButtonHeight() {
  return ShieldsButtonHeightFor(GetLayoutConstant(LOCATION_BAR_HEIGHT),
                                GetLayoutConstant(LOCATION_BAR_ELEMENT_PADDING));
}

// static
int ZelkoActionsContainer::ShieldsButtonHeightFor(int location_bar_height, int element_padding) {
  // A bar height of 34 with padding 1 gives 32. Padding larger than half the height makes this
  // negative, and the clamp turns it into 0.
  const long long height = static_cast<long long>(location_bar_height) - 2LL * element_padding;
  return static_cast<int>(std::clamp<long long>(height, 0, std::numeric_limits<int>::max()));
}

void ZelkoActionsContainer::Init() {
  auto* layout = SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal, gfx::Insets(), 0));
  layout->set_main_axis_alignment(views::LayoutAlignment::kCenter);
  layout->set_cross_axis_alignment(views::LayoutAlignment::kCenter);
  separator_ = AddChildView(std::make_unique<RoundedSeparator>());
  separator_->SetColor(kSeparatorColor);
  // Of the 7 units of width, the border set next takes 3 on each side, which leaves 1 for the
  // line.
  separator_->SetPreferredSize(gfx::Size(kSeparatorWidth, SeparatorHeight()));
  separator_->SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(0, 3, 0, 3)));
  auto* shields = AddChildView(
      std::make_unique<ZelkoShieldsActionView>(browser_->profile(), browser_->tab_strip_model()));
  shields->SetPreferredSize(gfx::Size(kShieldsButtonWidth, ShieldsButtonHeight()));
  shields->UpdateIconState();
  // Stored before Update runs, because Update treats a null button as hidden and would hide the
  // whole container.
  shields_button_ = shields;
  Update();
}

void ZelkoActionsContainer::Update() {
  const bool visible = shields_button_ && shields_button_->GetVisible() && !should_hide_;
  SetVisible(visible);
  InvalidateLayout();
}

void ZelkoActionsContainer::ChildPreferredSizeChanged(views::View* child) {
  PreferredSizeChanged();
}

BEGIN_METADATA(ZelkoActionsContainer, "browser/ui/views/zelko_actions/zelko_actions_container")
