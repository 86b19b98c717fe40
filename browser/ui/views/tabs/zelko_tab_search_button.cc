/*
 * Places the tab search bubble and dresses its button. The button's constructor installs the
 * bubble host that zelko_bubble_host() later casts to. On a show the platform's host opens the
 * bubble first, and its arrow and anchor are then adjusted on the open bubble, provided an arrow
 * has been set.
 */
#include "browser/ui/views/tabs/zelko_tab_search_button.h"

#include "base/feature_list.h"
#include "browser/ui/ui_features.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"

ZelkoTabSearchBubbleHost::~ZelkoTabSearchBubbleHost() = default;

bool ZelkoTabSearchBubbleHost::ShowTabSearchBubble(bool triggered_by_keyboard_shortcut) {
  if (!TabSearchBubbleHost::ShowTabSearchBubble(triggered_by_keyboard_shortcut)) {
    return false;
  }
  if (!bubble_arrow_ || !bubble()) {
    return true;
  }
  bubble()->SetArrowAndReposition(*bubble_arrow_);
  views::Widget* top = button()->GetWidget()->GetTopLevelWidget();
  if (top->IsFullscreen()) {
    // The strip may be hidden in full screen: the bubble stands near the
    // window's corner, over the full-screen window.
    const gfx::Point corner = top->GetWindowBoundsInScreen().origin();
    // The anchor has no size, so the bubble hangs from a point: a window whose origin is (100, 50)
    // gives (108, 58).
    bubble()->SetAnchorRectAndReposition(
        gfx::Rect(corner.x + kFullscreenBubbleInset, corner.y + kFullscreenBubbleInset, 0, 0));
  }
  return true;
}

ZelkoTabSearchButton::ZelkoTabSearchButton(BrowserTabStripController* controller, Edge flat_edge)
    : TabSearchButton(controller, flat_edge) {
  SetTabSearchBubbleHost(std::make_unique<ZelkoTabSearchBubbleHost>(this, controller->browser()));
  SetForegroundFrameActiveColorId(kColorToolbarButtonIcon);
  SetForegroundFrameInactiveColorId(kColorToolbarButtonIcon);
}

ZelkoTabSearchButton::~ZelkoTabSearchButton() = default;

ZelkoTabSearchBubbleHost* ZelkoTabSearchButton::zelko_bubble_host() const {
  return static_cast<ZelkoTabSearchBubbleHost*>(tab_search_bubble_host());
}

int ZelkoTabSearchButton::GetCornerRadius() const {
  return kCornerRadius;
}

void ZelkoTabSearchButton::UpdateColors() {
  // The base has to run first: it sets the platform's own icon and background, which the newer
  // look replaces below. In the other order the caret would be overwritten.
  TabSearchButton::UpdateColors();
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate)) {
    // The caret takes the foreground colour of the moment, so a colour change shows only after
    // another call.
    const ImageModel caret{&kCaretDownIcon, 18, GetForegroundColor()};
    for (ButtonState state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed}) {
      SetImageModel(state, caret);
    }
    SetBorder(nullptr);
    SetBackground(nullptr);
  }
}

BEGIN_METADATA(ZelkoTabSearchButton, "browser/ui/views/tabs/zelko_tab_search_button")
