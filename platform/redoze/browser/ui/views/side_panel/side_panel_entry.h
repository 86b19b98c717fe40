// One thing a side panel can show: an id, the title its header shows and
// a factory of its content view. Entries belong to a registry (the
// window's global one or a tab's contextual one) and tell their observers
// when the window's panel starts and stops showing them.
//
// Lives on the UI thread. Owned by its registry; observers must stop
// observing before the entry goes (the registry tells them first).
#ifndef REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_ENTRY_H_
#define REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_ENTRY_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "redoze/browser/ui/views/side_panel/side_panel_entry_id.h"

class SidePanelEntry;
class SidePanelRegistry;

namespace views {
class View;
}

class SidePanelEntryObserver : public base::CheckedObserver {
 public:
  virtual void OnEntryShown(SidePanelEntry* entry) {}
  virtual void OnEntryHidden(SidePanelEntry* entry) {}

 protected:
  ~SidePanelEntryObserver() override = default;
};

class SidePanelEntry {
 public:
  // What a registry holds at most once.
  class Key {
   public:
    explicit Key(SidePanelEntryId id) : id_(id) {}
    SidePanelEntryId id() const { return id_; }
    bool operator==(const Key& other) const = default;

   private:
    SidePanelEntryId id_;
  };

  // Makes the entry's content; may give null (the panel then draws its
  // placeholder list).
  using CreateContentCallback = base::RepeatingCallback<std::unique_ptr<views::View>()>;

  SidePanelEntry(SidePanelEntryId id, std::u16string name, CreateContentCallback create_content);
  SidePanelEntry(const SidePanelEntry&) = delete;
  SidePanelEntry& operator=(const SidePanelEntry&) = delete;
  ~SidePanelEntry();

  const Key& key() const { return key_; }
  const std::u16string& name() const { return name_; }
  // The registry that holds the entry; null until registered.
  SidePanelRegistry* owner() const { return owner_; }
  void set_owner(SidePanelRegistry* owner) { owner_ = owner; }

  std::unique_ptr<views::View> GetContent();

  // Run by the coordinator when the panel starts or stops showing it.
  void OnEntryShown();
  void OnEntryHidden();

  void AddObserver(SidePanelEntryObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(SidePanelEntryObserver* observer) { observers_.RemoveObserver(observer); }
  bool HasObserver(SidePanelEntryObserver* observer) const {
    return observers_.HasObserver(observer);
  }

  base::WeakPtr<SidePanelEntry> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  const Key key_;
  const std::u16string name_;
  CreateContentCallback create_content_;
  SidePanelRegistry* owner_ = nullptr;
  base::ObserverList<SidePanelEntryObserver> observers_;
  base::WeakPtrFactory<SidePanelEntry> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_ENTRY_H_
