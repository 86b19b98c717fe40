// Opens, closes and switches the entries of a window's side panel. Opened
// without naming an entry it opens the entry of the sidebar item used last,
// or the default panel item's; it remembers every entry it opens. Tells its
// observers (the sidebar container) which entry is shown or hidden.
//
// Lives on the UI thread; owned by the window's browser view.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_COORDINATOR_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_COORDINATOR_H_

#include <optional>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "browser/ui/sidebar/sidebar_utils.h"

class Browser;
class ZelkoSidePanel;

class ZelkoSidePanelCoordinator {
 public:
  using EntryId = sidebar::SidePanelEntryId;

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnEntryShown(EntryId id) {}
    virtual void OnEntryHidden(EntryId id) {}

   protected:
    ~Observer() override = default;
  };

  ZelkoSidePanelCoordinator(Browser* browser, ZelkoSidePanel* panel);
  ZelkoSidePanelCoordinator(const ZelkoSidePanelCoordinator&) = delete;
  ZelkoSidePanelCoordinator& operator=(const ZelkoSidePanelCoordinator&) = delete;
  ~ZelkoSidePanelCoordinator();

  // The coordinator of `browser`'s window; null for windows without one.
  static ZelkoSidePanelCoordinator* FromBrowser(Browser* browser);

  // Shows `id`, or the entry chosen for the window when none is given
  // (nothing when the sidebar has no item that opens in the panel).
  void Show(std::optional<EntryId> id = std::nullopt);
  void Close();
  void Toggle();
  std::optional<EntryId> GetCurrentEntryId() const { return current_; }
  bool IsSidePanelShowing() const { return current_.has_value(); }

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

 private:
  // The toolbar's side-panel button says what a press does next.
  void UpdateToolbarButtonHighlight(bool visible);

  Browser* const browser_;
  ZelkoSidePanel* const panel_;
  std::optional<EntryId> current_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<ZelkoSidePanelCoordinator> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_COORDINATOR_H_
