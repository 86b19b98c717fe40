// The command controller of every product window. It keeps a second
// command updater for the product's ids (56000 to 57000) and routes each
// query and update to the updater that owns the id; keeps the product
// commands' enabled states in step with the window (tabs, groups, sound,
// split view, preferences, features and the profile's kind); and runs the
// product's commands. Platform ids keep the platform's behaviour, except
// new window and new private window from a Tor window.
//
// Lives on the UI thread; owned by its window.
#ifndef BROWSER_UI_ZELKO_BROWSER_COMMAND_CONTROLLER_H_
#define BROWSER_UI_ZELKO_BROWSER_COMMAND_CONTROLLER_H_

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "redoze/browser/ui/browser_command_controller.h"

class ZelkoBrowserCommandController : public BrowserCommandController,
                                      public SplitViewBrowserDataObserver {
 public:
  explicit ZelkoBrowserCommandController(Browser* browser);
  ~ZelkoBrowserCommandController() override;

  // CommandUpdater:
  bool SupportsCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;
  bool ExecuteCommandWithDisposition(int id, WindowOpenDisposition disposition,
                                     base::TimeTicks time_stamp = base::TimeTicks::Now()) override;
  void AddCommandObserver(int id, CommandObserver* observer) override;
  void RemoveCommandObserver(int id, CommandObserver* observer) override;
  void RemoveCommandObserver(CommandObserver* observer) override;
  bool UpdateCommandEnabled(int id, bool enabled) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents, int index, TabChangeType change_type) override;
  void TabPinnedStateChanged(TabStripModel* tab_strip_model, content::WebContents* contents,
                             int index) override;
  void OnTabGroupChanged(const TabGroupChange& change) override;
  void TabGroupedStateChanged(std::optional<tab_groups::TabGroupId> group,
                              content::WebContents* contents, int index) override;

  // SplitViewBrowserDataObserver:
  void OnTileTabs(const TabTile& tile) override;
  void OnWillBreakTile(const TabTile& tile) override;

 private:
  void InitZelkoCommandState();
  void UpdateCommandForProfiles();
  void RefreshTabCommandStates();
  void RefreshSplitViewCommandStates();
  void UpdateCloseTabsToLeft();
  void UpdateUnpinnedTabs();
  void UpdateSendTabToSelf();
  bool DispatchProductCommand(int id, WindowOpenDisposition disposition);
  void RunProductCommand(int id);
  CommandUpdater* UpdaterFor(int id);
  const CommandUpdater* UpdaterFor(int id) const;

  // Holds the product ids' states; they run through DispatchProductCommand.
  CommandUpdaterImpl zelko_command_updater_{nullptr};
  base::ScopedObservation<SplitViewBrowserData, SplitViewBrowserDataObserver>
      split_view_observation_{this};
  base::WeakPtrFactory<ZelkoBrowserCommandController> weak_factory_{this};
};

#endif  // BROWSER_UI_ZELKO_BROWSER_COMMAND_CONTROLLER_H_
