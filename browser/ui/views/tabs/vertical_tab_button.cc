/*
 * Turns a mouse press into a flip of the vertical tabs preference, and gives the button its two
 * looks. Nothing here rearranges a window: the press handler just writes the preference. The
 * derived class reuses that handler and changes size, tooltip, icon and background.
 */
#include "browser/ui/views/tabs/vertical_tab_button.h"

#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/views/tabs/tab_strip_icons.h"
#include "components/prefs/pref_service.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "ui/base/l10n/l10n_util.h"

// The pressed callback is left empty because OnMousePressed does the work itself.
VerticalTabButton::VerticalTabButton(BrowserTabStripController* controller, Edge flat_edge)
    : TabStripControlButton(controller, PressedCallback(), kVerticalTabIcon, u"", flat_edge),
      browser_(controller->browser()) {
  SetForegroundFrameActiveColorId(kColorNewTabButtonForegroundFrameActive);
  SetForegroundFrameInactiveColorId(kColorNewTabButtonForegroundFrameInactive);
  SetBackgroundFrameActiveColorId(kColorNewTabButtonCRBackgroundFrameActive);
  SetBackgroundFrameInactiveColorId(kColorNewTabButtonCRBackgroundFrameInactive);
  // A virtual call in a constructor does not reach a derived override, which is why
  // HorizontalTabButton calls UpdateColors again in its own.
  UpdateColors();
}

VerticalTabButton::~VerticalTabButton() {
  browser_ = nullptr;
}

bool VerticalTabButton::OnMousePressed(const ui::MouseEvent& event) {
  // Any button; the regular profile's value, so its windows follow too.
  PrefService* prefs = browser_->profile()->GetOriginalProfile()->GetPrefs();
  // Read and written on the same preferences; reading the window's own profile instead could flip
  // from a different value.
  prefs->SetBoolean(tabs::kVerticalTabsEnabled, !prefs->GetBoolean(tabs::kVerticalTabsEnabled));
  return true;
}

int VerticalTabButton::GetCornerRadius() const {
  return 4;
}

BEGIN_METADATA(VerticalTabButton, "browser/ui/views/tabs/vertical_tab_button")

HorizontalTabButton::HorizontalTabButton(BrowserTabStripController* controller, Edge flat_edge)
    : VerticalTabButton(controller, flat_edge) {
  SetPreferredSize(gfx::Size(26, 26));
  SetTooltipText(l10n_util::GetStringUTF16(IDS_TAB_STRIP_USE_HORIZONTAL_TABS));
  SetBorder(nullptr);
  UpdateColors();
}

HorizontalTabButton::~HorizontalTabButton() = default;

void HorizontalTabButton::UpdateColors() {
  // Goes first, so that the icon and background set below replace whatever the base class chose.
  VerticalTabButton::UpdateColors();
  // The horizontal-tabs icon in every state, and no fill behind it.
  SetImageModel(ButtonState::kNormal, ImageModel{&kHorizontalTabIcon, 16, GetForegroundColor()});
  SetImageModel(ButtonState::kHovered, std::nullopt);
  SetImageModel(ButtonState::kPressed, std::nullopt);
  SetBackground(nullptr);
}

BEGIN_METADATA(HorizontalTabButton, "browser/ui/views/tabs/horizontal_tab_button")
