// The side-panel entries of one scope: a window's global registry (user
// data of its Browser under "global_side_panel_registry_key") or a tab's
// contextual registry (user data of its WebContents under
// "side_panel_registry_key"). A registry holds each key once and keeps
// which of its entries the panel showed last (the active entry), so a tab
// switched back to shows its own entry again.
//
// Observers hear of every entry registered and of every entry about to be
// deregistered, before it goes; a registry being destroyed deregisters
// its entries that way and then says so, so nobody keeps a pointer into
// it. Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_REGISTRY_H_
#define REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_REGISTRY_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/observer_list.h"
#include "base/supports_user_data.h"
#include "redoze/browser/ui/views/side_panel/side_panel_entry.h"

class Browser;
class SidePanelRegistry;

namespace content {
class WebContents;
}

class SidePanelRegistryObserver : public base::CheckedObserver {
 public:
  virtual void OnEntryRegistered(SidePanelRegistry* registry, SidePanelEntry* entry) {}
  virtual void OnEntryWillDeregister(SidePanelRegistry* registry, SidePanelEntry* entry) {}
  // Every entry has been deregistered; the registry goes next.
  virtual void OnRegistryDestroying(SidePanelRegistry* registry) {}

 protected:
  ~SidePanelRegistryObserver() override = default;
};

class SidePanelRegistry : public base::SupportsUserData::Data {
 public:
  static const char kGlobalUserDataKey[];
  static const char kContextualUserDataKey[];

  SidePanelRegistry();
  SidePanelRegistry(const SidePanelRegistry&) = delete;
  SidePanelRegistry& operator=(const SidePanelRegistry&) = delete;
  ~SidePanelRegistry() override;

  // The window's global registry; null before the first GetOrCreate.
  static SidePanelRegistry* GetGlobalRegistry(Browser* browser);
  static SidePanelRegistry* GetOrCreateGlobalRegistry(Browser* browser);
  // The tab's contextual registry; null when the tab has none.
  static SidePanelRegistry* GetContextualRegistry(content::WebContents* contents);
  static SidePanelRegistry* GetOrCreateContextualRegistry(content::WebContents* contents);

  // False (and the entry dropped) when the key is registered already.
  bool Register(std::unique_ptr<SidePanelEntry> entry);
  // False when no entry has the key. Observers hear of it first.
  bool Deregister(const SidePanelEntry::Key& key);

  SidePanelEntry* GetEntryForKey(const SidePanelEntry::Key& key) const;
  std::vector<SidePanelEntry*> entries() const;

  // The entry the panel shows or showed last from this registry.
  SidePanelEntry* active_entry() const { return active_entry_; }
  // `entry` must be one of this registry's.
  void SetActiveEntry(SidePanelEntry* entry);
  void ResetActiveEntry() { active_entry_ = nullptr; }

  void AddObserver(SidePanelRegistryObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(SidePanelRegistryObserver* observer) { observers_.RemoveObserver(observer); }
  bool HasObserver(SidePanelRegistryObserver* observer) const {
    return observers_.HasObserver(observer);
  }

 private:
  void DeregisterAt(size_t index);

  std::vector<std::unique_ptr<SidePanelEntry>> entries_;
  SidePanelEntry* active_entry_ = nullptr;
  base::ObserverList<SidePanelRegistryObserver> observers_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_REGISTRY_H_
