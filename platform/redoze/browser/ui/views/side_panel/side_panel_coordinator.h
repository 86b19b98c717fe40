// Opens, closes and switches the entries of one window's side panel. It
// looks an entry up in the active tab's contextual registry first, then in
// the window's global registry; it follows tab switches, so each tab shows
// its own contextual entry (or, without one, the window's global entry),
// and it watches every registry of the window, so an entry that goes away
// while shown is never touched again.
//
// Each entry the panel shows has an action item (the window's action for
// that entry, found by id); the window's side-panel button says whether
// the panel is open.
//
// Lives on the UI thread; one per window, owned with the window's views.
#ifndef REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_COORDINATOR_H_
#define REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_COORDINATOR_H_

#include <map>
#include <memory>
#include <optional>

#include "base/scoped_observation.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"
#include "ui/actions/action_id.h"

class Browser;
class BrowserView;
class SidePanel;

namespace views {
class Label;
class View;
}

class SidePanelCoordinator : public TabStripModelObserver, public SidePanelRegistryObserver {
 public:
  SidePanelCoordinator(Browser* browser, SidePanel* panel);
  SidePanelCoordinator(const SidePanelCoordinator&) = delete;
  SidePanelCoordinator& operator=(const SidePanelCoordinator&) = delete;
  ~SidePanelCoordinator() override;

  // Shows `id` (without one: the global entry shown last, else the
  // reading list). An id that no registry holds shows nothing.
  virtual void Show(std::optional<SidePanelEntryId> id = std::nullopt,
                    std::optional<SidePanelOpenTrigger> trigger = std::nullopt);
  void Close();
  void Toggle();

  std::optional<SidePanelEntryId> GetCurrentEntryId() const;
  SidePanelEntry* current_entry() const { return current_entry_; }
  bool IsSidePanelShowing() const { return current_entry_ != nullptr; }
  // The entry a registry of the active tab or the window shows for `id`.
  SidePanelEntry* GetEntryForId(SidePanelEntryId id) const;

  // The window's action item for an entry; none when the window has no
  // action for it.
  std::optional<actions::ActionId> GetActionItem(const SidePanelEntry::Key& key) const;
  void AddActionItem(SidePanelEntryId id, actions::ActionId action);

  SidePanelRegistry* global_registry() const { return global_registry_; }
  views::Label* header() const { return header_; }
  Browser* browser() const { return browser_; }
  SidePanel* panel() const { return panel_; }

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model,
                              const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;

  // SidePanelRegistryObserver:
  void OnEntryWillDeregister(SidePanelRegistry* registry, SidePanelEntry* entry) override;
  void OnRegistryDestroying(SidePanelRegistry* registry) override;

 protected:
  // Makes `entry` the panel's: its content (or `content_view` when given),
  // its title in the header, and the registries' active entry. The entry
  // shown before hears it is hidden, then `entry` that it is shown.
  virtual void PopulateSidePanel(bool suppress_animations,
                                 SidePanelEntry* entry,
                                 std::optional<std::unique_ptr<views::View>> content_view);
  // The toolbar's side-panel button says what a press does next.
  virtual void UpdateToolbarButtonHighlight(bool side_panel_visible);
  // The header over the panel's content, made the first time an entry shows.
  virtual std::unique_ptr<views::Label> CreateHeader();

  // The window's browser view, null while the window is being torn down.
  BrowserView* GetBrowserView() const;
  // The platform's header has an entry chooser only in layouts this
  // window does not have.
  bool has_header_selection_control() const { return false; }

  bool IsObservingRegistry(SidePanelRegistry* registry) const {
    return registry_observations_.IsObservingSource(registry);
  }
  void ObserveRegistry(SidePanelRegistry* registry);

 private:
  // The entry that tab switches and closes fall back on: the global
  // registry's active one.
  void ShowGlobalEntryOrClose(bool suppress_animations);
  void ForgetCurrentEntry();
  // Sets the content's state to ready to show once its proxy says it is
  // available (at once when it is).
  static void MarkContentReadyWhenAvailable(views::View* content);

  Browser* const browser_;
  SidePanel* const panel_;
  SidePanelRegistry* global_registry_ = nullptr;
  SidePanelEntry* current_entry_ = nullptr;
  views::Label* header_ = nullptr;
  std::map<SidePanelEntryId, actions::ActionId> action_items_;
  base::ScopedObservation<TabStripModel, TabStripModelObserver> tab_strip_observation_{this};
  base::ScopedMultiSourceObservation<SidePanelRegistry, SidePanelRegistryObserver>
      registry_observations_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_COORDINATOR_H_
