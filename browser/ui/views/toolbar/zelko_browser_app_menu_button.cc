/*
 * Takes the highlight colour from the update's severity and hands the accent look to the toolbar
 * buttons' shared helpers, where a ripple's end and a theme change work on the same flag,
 * last_ripple_activated_.
 */
#include "browser/ui/views/toolbar/zelko_browser_app_menu_button.h"

#include "browser/ui/views/toolbar/toolbar_button.h"

ZelkoBrowserAppMenuButton::~ZelkoBrowserAppMenuButton() = default;

std::optional<ui::ColorId> ZelkoBrowserAppMenuButton::GetHighlightColorId() const {
  return GetSeverityHighlightColorId();
}

std::optional<ui::ColorId> ZelkoBrowserAppMenuButton::GetForegroundColorIdForExpandedLabel() const {
  return std::nullopt;
}

void ZelkoBrowserAppMenuButton::OnThemeChanged() {
  BrowserAppMenuButton::OnThemeChanged();
  // Runs after the base step, so the accent is applied last.
  toolbar_button_accent::OnThemeChanged(this, ink_drop_observation_, last_ripple_activated_);
}

void ZelkoBrowserAppMenuButton::InkDropRippleAnimationEnded(views::InkDropState state) {
  toolbar_button_accent::OnRippleEnded(this, state, last_ripple_activated_);
}

BEGIN_METADATA(ZelkoBrowserAppMenuButton, "browser/ui/views/toolbar/zelko_browser_app_menu_button")
