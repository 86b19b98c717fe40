// The window's side-panel coordinator as the product runs it. Opened
// without naming an entry it opens the entry of the sidebar item used
// last, or the default panel item's; it remembers every entry it opens. It
// registers the panels the sidebar's items open in the window's global
// registry, refuses to show an entry the window has no action for (an
// error line, the "SidePanel-entry_id" crash key and a dump at most once a
// day), keeps the header hidden, skips the toolbar button while the window
// closes, and tells the sidebar container when a change comes from a tab
// switch (shown without animation).
//
// Lives on the UI thread; owned with the window's side panel.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_COORDINATOR_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_COORDINATOR_H_

#include <memory>
#include <optional>

#include "base/memory/weak_ptr.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "redoze/browser/ui/views/side_panel/side_panel_coordinator.h"

class Browser;
class ZelkoSidePanel;

class ZelkoSidePanelCoordinator : public SidePanelCoordinator {
 public:
  using EntryId = sidebar::SidePanelEntryId;

  ZelkoSidePanelCoordinator(Browser* browser, ZelkoSidePanel* panel);
  ZelkoSidePanelCoordinator(const ZelkoSidePanelCoordinator&) = delete;
  ZelkoSidePanelCoordinator& operator=(const ZelkoSidePanelCoordinator&) = delete;
  ~ZelkoSidePanelCoordinator() override;

  // The coordinator of `browser`'s window; null for windows without one.
  static ZelkoSidePanelCoordinator* FromBrowser(Browser* browser);

  // SidePanelCoordinator:
  void Show(std::optional<EntryId> id = std::nullopt,
            std::optional<SidePanelOpenTrigger> trigger = std::nullopt) override;
  void OnTabStripModelChanged(TabStripModel* tab_strip_model,
                              const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;

 protected:
  // SidePanelCoordinator:
  void PopulateSidePanel(bool suppress_animations,
                         SidePanelEntry* entry,
                         std::optional<std::unique_ptr<views::View>> content_view) override;
  void UpdateToolbarButtonHighlight(bool side_panel_visible) override;
  std::unique_ptr<views::Label> CreateHeader() override;

 private:
  void RegisterGlobalEntries();
  static std::unique_ptr<views::View> CreateReadingListContent(
      Browser* browser,
      base::WeakPtr<ZelkoSidePanelCoordinator> coordinator);
  static std::unique_ptr<views::View> CreateBookmarksContent(
      Browser* browser,
      base::WeakPtr<ZelkoSidePanelCoordinator> coordinator);
  void ClosePanel();

  base::WeakPtrFactory<ZelkoSidePanelCoordinator> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_COORDINATOR_H_
