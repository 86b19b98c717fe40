// The toolbar's bookmark button: a star, filled while the active tab's page
// is bookmarked and outlined otherwise, with a tooltip that says which. The
// toolbar sets its state (from the profile's bookmarks, on tab switches and
// bookmark changes) and asks it to redraw after that and on theme changes.
// A press bookmarks the page, or opens its bookmark for editing.
//
// Lives on the UI thread; owned by the toolbar's container.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_ZELKO_TOOLBAR_BOOKMARK_BUTTON_H_
#define BROWSER_UI_VIEWS_TOOLBAR_ZELKO_TOOLBAR_BOOKMARK_BUTTON_H_

#include "browser/ui/views/toolbar/toolbar_button.h"
#include "framework/resources/locale_message_ids.h"

class ZelkoToolbarBookmarkButton : public ToolbarButton {
  METADATA_HEADER(ZelkoToolbarBookmarkButton, ToolbarButton)

 public:
  // The tooltips' messages.
  static constexpr int kBookmarkedTooltipId = IDS_TOOLBAR_BOOKMARKED_TOOLTIP;
  static constexpr int kNotBookmarkedTooltipId = IDS_TOOLBAR_NOT_BOOKMARKED_TOOLTIP;

  explicit ZelkoToolbarBookmarkButton(PressedCallback callback);
  ~ZelkoToolbarBookmarkButton() override;

  // Whether the current page is bookmarked; the toolbar sets it and then
  // runs UpdateImageAndText.
  void SetActive(bool active) { active_ = active; }
  bool active() const { return active_; }
  // The star of the state in the toolbar's icon colour, and its tooltip.
  void UpdateImageAndText();

  // ToolbarButton_DurezeviImpl: the platform's step drops every image; the
  // star of the current state comes back with it.
  void UpdateIcon() override;

 private:
  bool active_ = false;
};

#endif  // BROWSER_UI_VIEWS_TOOLBAR_ZELKO_TOOLBAR_BOOKMARK_BUTTON_H_
