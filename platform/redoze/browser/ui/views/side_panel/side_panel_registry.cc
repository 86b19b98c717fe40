/*
 * Keeps the entries of one scope in a vector that owns them, plus a raw pointer to the active one.
 * The static getters look a registry up in the user data of its Browser or WebContents, and the
 * GetOrCreate forms put one there first if needed. Observers hear of a registration once the entry
 * is in; removals, from Deregister or the destructor, go through DeregisterAt, which tells them
 * while the entry is still alive.
 */
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"

const char SidePanelRegistry::kGlobalUserDataKey[] = "global_side_panel_registry_key";
const char SidePanelRegistry::kContextualUserDataKey[] = "side_panel_registry_key";

SidePanelRegistry::SidePanelRegistry() = default;

SidePanelRegistry::~SidePanelRegistry() {
  active_entry_ = nullptr;
  // Works from the back, newest entry first. The size is read anew in each round because an
  // observer may deregister entries itself.
  while (!entries_.empty()) {
    DeregisterAt(entries_.size() - 1);
  }
  for (SidePanelRegistryObserver& observer : observers_) {
    observer.OnRegistryDestroying(this);
  }
}

// static
SidePanelRegistry* SidePanelRegistry::GetGlobalRegistry(Browser* browser) {
  return browser ? static_cast<SidePanelRegistry*>(browser->GetUserData(kGlobalUserDataKey))
                 : nullptr;
}

// static
SidePanelRegistry* SidePanelRegistry::GetOrCreateGlobalRegistry(Browser* browser) {
  CHECK(browser);
  if (!GetGlobalRegistry(browser)) {
    // The user data owns the registry, which therefore dies with its Browser.
    browser->SetUserData(kGlobalUserDataKey, std::make_unique<SidePanelRegistry>());
  }
  return GetGlobalRegistry(browser);
}

// static
SidePanelRegistry* SidePanelRegistry::GetContextualRegistry(content::WebContents* contents) {
  return contents
             ? static_cast<SidePanelRegistry*>(contents->GetUserData(kContextualUserDataKey))
             : nullptr;
}

// static
SidePanelRegistry* SidePanelRegistry::GetOrCreateContextualRegistry(
    content::WebContents* contents) {
  CHECK(contents);
  if (!GetContextualRegistry(contents)) {
    contents->SetUserData(kContextualUserDataKey, std::make_unique<SidePanelRegistry>());
  }
  return GetContextualRegistry(contents);
}

bool SidePanelRegistry::Register(std::unique_ptr<SidePanelEntry> entry) {
  CHECK(entry);
  // A refused duplicate is destroyed on return, as `entry` still owns it; the first one stays and
  // observers hear nothing.
  if (GetEntryForKey(entry->key())) {
    return false;
  }
  entry->set_owner(this);
  SidePanelEntry* added = entry.get();
  entries_.push_back(std::move(entry));
  for (SidePanelRegistryObserver& observer : observers_) {
    observer.OnEntryRegistered(this, added);
  }
  return true;
}

bool SidePanelRegistry::Deregister(const SidePanelEntry::Key& key) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->key() == key) {
      // `key` may refer into the entry being removed, so it is not read after this call.
      DeregisterAt(i);
      return true;
    }
  }
  return false;
}

void SidePanelRegistry::DeregisterAt(size_t index) {
  SidePanelEntry* entry = entries_[index].get();
  for (SidePanelRegistryObserver& observer : observers_) {
    observer.OnEntryWillDeregister(this, entry);
  }
  // Reset after the observers have run, so they can still see that the entry was active, but
  // before the erase, so the pointer never dangles.
  if (active_entry_ == entry) {
    active_entry_ = nullptr;
  }
  // Found again: an observer may have deregistered others meanwhile.
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [entry](const auto& held) { return held.get() == entry; });
  if (it != entries_.end()) {
    entries_.erase(it);
  }
}

SidePanelEntry* SidePanelRegistry::GetEntryForKey(const SidePanelEntry::Key& key) const {
  for (const auto& entry : entries_) {
    if (entry->key() == key) {
      return entry.get();
    }
  }
  return nullptr;
}

std::vector<SidePanelEntry*> SidePanelRegistry::entries() const {
  std::vector<SidePanelEntry*> result;
  result.reserve(entries_.size());
  for (const auto& entry : entries_) {
    result.push_back(entry.get());
  }
  return result;
}

void SidePanelRegistry::SetActiveEntry(SidePanelEntry* entry) {
  CHECK(entry && entry->owner() == this);
  active_entry_ = entry;
}
