// A saved tab group on the product's bookmark bar: the title in the
// group's frame colour on a faint chip of it with corners of 4, an outline
// while the group is open in a window, and a square of 20 for a group
// without a title. The colours follow whether the window paints as active.
//
// Lives on the UI thread; owned by the view tree of its bar.
#ifndef BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_ZELKO_SAVED_TAB_GROUP_BUTTON_H_
#define BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_ZELKO_SAVED_TAB_GROUP_BUTTON_H_

#include "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_button.h"
#include "ui/color/color_id.h"

class ZelkoSavedTabGroupButton : public SavedTabGroupButton {
  METADATA_HEADER(ZelkoSavedTabGroupButton, SavedTabGroupButton)

 public:
  static constexpr int kCornerRadius = 4;
  static constexpr int kOutlineThickness = 1;
  static constexpr int kUntitledSize = 20;
  static constexpr SkAlpha kBackgroundAlpha = 0x26;
  static constexpr SkAlpha kOutlineAlpha = 0x99;

  using SavedTabGroupButton::SavedTabGroupButton;
  ~ZelkoSavedTabGroupButton() override;

  // The frame colour of `color` in a window that paints as active or not.
  static ui::ColorId GetFrameColorId(tab_groups::TabGroupColorId color, bool active);

  // SavedTabGroupButton:
  void UpdateButtonAppearance() override;
};

#endif  // BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_ZELKO_SAVED_TAB_GROUP_BUTTON_H_
