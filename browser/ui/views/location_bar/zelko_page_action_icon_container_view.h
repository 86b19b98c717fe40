// The location bar's page-action row with the product's icons: the Wayback
// Machine icon always (in a browser's window), the video player icon in
// normal windows while its feature is on, and the playlist type in normal
// windows of a regular profile while its feature is on, all right before
// the sharing hub. The playlist, cookie-controls, password, price-tracking
// and reader-mode types get no icon here.
//
// Lives on the UI thread; owned by the location bar's view tree.
#ifndef BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_PAGE_ACTION_ICON_CONTAINER_VIEW_H_
#define BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_PAGE_ACTION_ICON_CONTAINER_VIEW_H_

#include <memory>

#include "redoze/browser/ui/views/page_action/page_action_icon_container.h"

inline constexpr PageActionIconType kWaybackMachine = static_cast<PageActionIconType>(-4);
inline constexpr PageActionIconType kPlayer = static_cast<PageActionIconType>(-3);
inline constexpr PageActionIconType kPlaylist = static_cast<PageActionIconType>(-2);

// The Wayback Machine's icon: a placeholder that fills the slot. It has an
// empty icon and no bubble, and its own steps do nothing; a press hands
// its command to the window like every page action, and its visibility is
// the platform view's.
class WaybackMachineActionIconView : public PageActionIconView {
  METADATA_HEADER(WaybackMachineActionIconView, PageActionIconView)

 public:
  static constexpr int kCommandId = 56350;
  static constexpr char kNameForHistograms[] = "WaybackMachineActionIconView";

  WaybackMachineActionIconView(CommandUpdater* command_updater, Browser* browser,
                               IconLabelBubbleDelegate* icon_label_bubble_delegate,
                               PageActionIconViewDelegate* page_action_icon_delegate);
  ~WaybackMachineActionIconView() override;

  // PageActionIconView:
  views::View* GetBubble() const override;
  const gfx::VectorIcon& GetVectorIcon() const override;

 protected:
  void UpdateImpl() override;
  void OnExecuting(ExecuteSource source) override;

 private:
  const gfx::VectorIcon empty_icon_{};
};

// The video player's icon: a stand-in until the player is built; it stays
// hidden.
class ZelkoPlayerActionIconView : public PageActionIconView {
  METADATA_HEADER(ZelkoPlayerActionIconView, PageActionIconView)

 public:
  ZelkoPlayerActionIconView(CommandUpdater* command_updater, Browser* browser,
                            IconLabelBubbleDelegate* icon_label_bubble_delegate,
                            PageActionIconViewDelegate* page_action_icon_delegate);
  ~ZelkoPlayerActionIconView() override;
};

class ZelkoPageActionIconContainerView : public PageActionIconContainerView {
  METADATA_HEADER(ZelkoPageActionIconContainerView, PageActionIconContainerView)

 public:
  explicit ZelkoPageActionIconContainerView(const PageActionIconParams& params);
  ~ZelkoPageActionIconContainerView() override;

  // The platform's list with the product's types placed (unchanged without
  // a browser).
  static PageActionIconParams WithProductTypes(PageActionIconParams params);

 protected:
  std::unique_ptr<PageActionIconView> CreateIconView(PageActionIconType type) override;
};

#endif  // BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_PAGE_ACTION_ICON_CONTAINER_VIEW_H_
