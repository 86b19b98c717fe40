/*
 * Keeps the in-memory items in step with two stored lists: the items in order, and the default
 * built-in types that are absent. A default type found in neither list is taken as new and
 * inserted at load, which is why each write renews both. Construction migrates, then loads; a
 * hidden list that has been written marks the migration as done. Add, remove, move and update end
 * by telling the observers and then storing. The show option takes another path: its setter writes
 * the preference, and the registrar's callback tells the observers.
 */
#include "components/sidebar/browser/sidebar_service.h"

#include <algorithm>
#include <utility>

#include "base/debug/dump_without_crashing.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/features.h"
#include "components/sidebar/browser/pref_names.h"
#include "components/sidebar/browser/sidebar_p3a.h"
#include "components/sidebar/browser/sidebar_strings.h"

namespace sidebar {

namespace {

// These strings are part of the stored format, so renaming one loses that field of entries already
// on disk. The removal key is a working mark inside the migration, which drops marked entries
// before it stores the list.
constexpr char kTypeKey[] = "type";
constexpr char kBuiltInItemTypeKey[] = "built_in_item_type";
constexpr char kUrlKey[] = "url";
constexpr char kTitleKey[] = "title";
constexpr char kOpenInPanelKey[] = "open_in_panel";
constexpr char kShouldRemoveKey[] = "should_remove";

using BuiltInItemType = SidebarItem::BuiltInItemType;

// The built-in type an older version meant by the URL it stored.
std::optional<BuiltInItemType> BuiltInTypeForOldURL(const std::string& url) {
  // Compared as whole strings, trailing slash included. History is still recognised although no
  // item is made for it any more: such an entry gets its id in the migration and is then dropped
  // at load.
  static constexpr struct {
    const char* url;
    BuiltInItemType type;
  } kOldURLs[] = {
      {SidebarService::kChatRootURL, BuiltInItemType::kChatWidget},
      {SidebarService::kFormerChatRootURL, BuiltInItemType::kChatWidget},
      {"redoze://wallet/", BuiltInItemType::kWallet},
      {"redoze://sidebar-bookmarks.top-redoze/", BuiltInItemType::kBookmarks},
      {"redoze://bookmarks/", BuiltInItemType::kBookmarks},
      {"redoze://history/", BuiltInItemType::kHistory},
  };
  for (const auto& entry : kOldURLs) {
    if (url == entry.url) {
      return entry.type;
    }
  }
  return std::nullopt;
}

}  // namespace

// static
void SidebarService::RegisterProfilePrefs(PrefRegistrySimple* registry,
                                          ShowSidebarOption default_show_option) {
  // Both lists default to empty, so the value alone cannot tell a fresh profile from one whose
  // list was emptied. The migration and the load ask HasUserSetting() for that reason.
  registry->RegisterListPref(kSidebarItems);
  registry->RegisterListPref(kSidebarHiddenBuiltInItems);
  registry->RegisterBooleanPref(kMirvelPanelOneShotShot, false);
  registry->RegisterIntegerPref(kSidebarShowOption, static_cast<int>(default_show_option));
  registry->RegisterIntegerPref(kSidebarItemAddedFeedbackBubbleShowCount, 0);
  registry->RegisterIntegerPref(kSidePanelWidth, 320);
  registry->RegisterIntegerPref(kLastUsedBuiltInItemType, 0);
  registry->RegisterBooleanPref(kSidebarSettingChangeInitialP3AReport, false);
}

// Keeps `prefs` as a bare pointer, so the preference service must outlive this object.
SidebarService::SidebarService(PrefService* prefs,
                               const std::vector<BuiltInItemType>& default_types,
                               WalletAllowedCallback wallet_allowed)
    : prefs_(prefs),
      usage_metrics_(std::make_unique<SidebarUsageMetrics>(prefs)),
      default_types_(default_types),
      wallet_allowed_(std::move(wallet_allowed)) {
  if (!prefs_->FindPreference(kSidebarShowOption)) {
    return;  // Test set-ups without the sidebar's preferences.
  }
  // The migration has to come first: the load skips built-in entries without an id, and it reads
  // the hidden list that the migration writes.
  MigratePrefSidebarBuiltInItemsToHidden();
  LoadSidebarItems();
  // The retired value 2 is stored back as 1. This happens before the registration below, so the
  // service's own change handler does not run for it.
  if (prefs_->GetInteger(kSidebarShowOption) == static_cast<int>(ShowSidebarOption::kShowOnClick)) {
    prefs_->SetInteger(kSidebarShowOption, static_cast<int>(ShowSidebarOption::kShowOnMouseOver));
  }
  pref_change_registrar_.Init(prefs_);
  pref_change_registrar_.Add(kSidebarShowOption,
                             base::BindRepeating(&SidebarService::OnShowSidebarOptionChanged,
                                                 base::Unretained(this)));
}

// The registered callback holds an unretained pointer to this object, so the registration must not
// outlast it.
SidebarService::~SidebarService() {
  pref_change_registrar_.Reset();
}

void SidebarService::Shutdown() {}

// A missing callback means the wallet is allowed.
bool SidebarService::IsWalletAllowed() const {
  return wallet_allowed_.is_null() || wallet_allowed_.Run();
}

// An empty item means the type cannot be offered at the moment. GetDefaultSidebarItems() filters
// these out, and through it the wallet policy and the playlist feature affect both the load and
// the hidden list.
SidebarItem SidebarService::GetBuiltInItemForType(BuiltInItemType type) const {
  switch (type) {
    case BuiltInItemType::kChatWidget:
      return SidebarItem::Create(GURL(kChatWidgetURL), SidebarString(kChatTitleMessage),
                                 SidebarItem::Type::kTypeBuiltIn, type, false);
    case BuiltInItemType::kWallet:
      if (!IsWalletAllowed()) {
        return SidebarItem();
      }
      return SidebarItem::Create(GURL("redoze://wallet/"), SidebarString(kWalletTitleMessage),
                                 SidebarItem::Type::kTypeBuiltIn, type, false);
    case BuiltInItemType::kBookmarks:
      return SidebarItem::Create(GURL(), SidebarString(kBookmarksTitleMessage),
                                 SidebarItem::Type::kTypeBuiltIn, type, true);
    case BuiltInItemType::kReadingList:
      return SidebarItem::Create(GURL(), SidebarString(kReadingListTitleMessage),
                                 SidebarItem::Type::kTypeBuiltIn, type, true);
    case BuiltInItemType::kPlaylist:
      if (!base::FeatureList::IsEnabled(features::kPlaylist)) {
        return SidebarItem();
      }
      return SidebarItem::Create(GURL("redoze-untrusted://playlist/"),
                                 SidebarString(kPlaylistTitleMessage),
                                 SidebarItem::Type::kTypeBuiltIn, type, true);
    case BuiltInItemType::kNone:
      // Asking for kNone is a caller's mistake: it leaves a dump for diagnosis and carries on with
      // an empty item.
      base::debug::DumpWithoutCrashing();
      return SidebarItem();
    case BuiltInItemType::kHistory:
    case BuiltInItemType::kMirvelChat:
      return SidebarItem();
  }
  return SidebarItem();
}

std::vector<SidebarItem> SidebarService::GetDefaultSidebarItems() const {
  std::vector<SidebarItem> items;
  for (BuiltInItemType type : default_types_) {
    // kNone is skipped before the lookup, which would otherwise write a dump. Because the chat
    // widget is left out here, a stored entry for it finds no match at load and is dropped, and it
    // is not among the items offered for adding.
    if (type == BuiltInItemType::kChatWidget || type == BuiltInItemType::kNone) {
      continue;
    }
    SidebarItem item = GetBuiltInItemForType(type);
    if (!item.IsEmpty()) {
      items.push_back(std::move(item));
    }
  }
  return items;
}

std::vector<SidebarItem> SidebarService::GetNotAddedDefaultSidebarItems() const {
  std::vector<SidebarItem> result;
  // The temporary list lives until the loop ends, so its elements can be moved into the result.
  for (SidebarItem& item : GetDefaultSidebarItems()) {
    // Presence is judged by type. URLs would not do, since bookmarks and the reading list both
    // have an empty one.
    const bool present = std::any_of(items_.begin(), items_.end(), [&](const SidebarItem& i) {
      return i.is_built_in() && i.built_in_item_type == item.built_in_item_type;
    });
    if (!present) {
      result.push_back(std::move(item));
    }
  }
  return result;
}

std::optional<SidebarItem> SidebarService::GetDefaultPanelItem() const {
  // The outer loop follows the priority of the types, so the position in the sidebar does not
  // matter: a list of bookmarks followed by the reading list gives the reading list. The result is
  // a copy and does not follow later changes.
  for (BuiltInItemType type : {BuiltInItemType::kMirvelChat, BuiltInItemType::kReadingList,
                               BuiltInItemType::kBookmarks, BuiltInItemType::kPlaylist}) {
    for (const SidebarItem& item : items_) {
      if (item.built_in_item_type == type) {
        return item;
      }
    }
  }
  return std::nullopt;
}

bool SidebarService::AddItem(const SidebarItem& item) {
  size_t index = items_.size();
  if (item.is_web()) {
    if (!IsAllowedSidebarItemURL(item.url)) {
      VLOG(1) << "refused a sidebar item for " << item.url.possibly_invalid_spec();
      return false;
    }
  } else {
    // The position is derived from the default order, so a built-in type outside that order ends
    // the process here.
    auto it = std::find(default_types_.begin(), default_types_.end(), item.built_in_item_type);
    CHECK(it != default_types_.end()) << "built-in type not for this profile";
    // Index 0 stands when no earlier type is present. Example: with the wallet just before
    // bookmarks in the default order, adding bookmarks to [reading list, web page, wallet] finds
    // the wallet at 2 and inserts at 3.
    index = 0;
    // After the nearest earlier type of the default order that is present.
    while (it != default_types_.begin()) {
      --it;
      // A kNone entry in the default order ends the search just as its beginning does.
      if (*it == BuiltInItemType::kNone) {
        break;
      }
      auto found = std::find_if(items_.begin(), items_.end(), [&](const SidebarItem& i) {
        return i.is_built_in() && i.built_in_item_type == *it;
      });
      if (found != items_.end()) {
        index = static_cast<size_t>(found - items_.begin()) + 1;
        break;
      }
    }
  }
  items_.insert(items_.begin() + index, item);
  // The item is already in the list at `index` when observers hear of it, but the preference still
  // holds the former list until the write below.
  for (Observer& observer : observers_) {
    observer.OnItemAdded(item, index);
  }
  UpdateSidebarItemsToPrefStore();
  return true;
}

void SidebarService::RemoveItemAt(size_t index) {
  CHECK_LT(index, items_.size());
  // A copy, because the erase destroys the element while the second round of observers still needs
  // it.
  const SidebarItem removed = items_[index];
  // Observers are told twice: here the item can still be found at `index`, and after the erase
  // that index belongs to the next item, if there is one.
  for (Observer& observer : observers_) {
    observer.OnWillRemoveItem(removed, index);
  }
  items_.erase(items_.begin() + index);
  for (Observer& observer : observers_) {
    observer.OnItemRemoved(removed, index);
  }
  UpdateSidebarItemsToPrefStore();
}

void SidebarService::MoveItem(size_t from, size_t to) {
  if (from == to) {
    return;
  }
  CHECK_LT(from, items_.size());
  CHECK_LT(to, items_.size());
  const SidebarItem moved = items_[from];
  items_.erase(items_.begin() + from);
  // `to` is the item's final index, since it is applied after the erase. Moving 4 to 1 in [R, a,
  // W, B, b] first leaves [R, a, W, B] and then gives [R, b, a, W, B].
  items_.insert(items_.begin() + to, moved);
  for (Observer& observer : observers_) {
    observer.OnItemMoved(moved, from, to);
  }
  UpdateSidebarItemsToPrefStore();
}

void SidebarService::UpdateItem(const GURL& old_url, const GURL& new_url,
                                const std::u16string& old_title,
                                const std::u16string& new_title) {
  const bool url_changed = old_url.spec() != new_url.spec();
  if (!url_changed && old_title == new_title) {
    return;
  }
  // A change of title alone must skip these checks: the item's own URL would count as taken and
  // the update would be refused.
  if (url_changed) {
    if (!IsAllowedSidebarItemURL(new_url)) {
      VLOG(1) << "refused a sidebar URL " << new_url.possibly_invalid_spec();
      return;
    }
    const bool taken = std::any_of(items_.begin(), items_.end(), [&](const SidebarItem& i) {
      return i.url.spec() == new_url.spec();
    });
    if (taken) {
      return;
    }
  }
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&](const SidebarItem& i) { return i.url.spec() == old_url.spec(); });
  if (it == items_.end()) {
    return;
  }
  ItemUpdate update;
  update.index = static_cast<size_t>(it - items_.begin());
  // Compared with the title the item holds, so it must be set before the assignment below.
  // `old_title` serves just for the early return at the top.
  update.title_updated = it->title != new_title;
  update.url_updated = url_changed;
  it->url = new_url;
  it->title = new_title;
  // Observers get a copy, so what they are handed stays valid even if one of them changes the
  // list.
  const SidebarItem updated = *it;
  for (Observer& observer : observers_) {
    observer.OnItemUpdated(updated, update);
  }
  UpdateSidebarItemsToPrefStore();
}

SidebarService::ShowSidebarOption SidebarService::GetSidebarShowOption() const {
  return static_cast<ShowSidebarOption>(prefs_->GetInteger(kSidebarShowOption));
}

void SidebarService::SetSidebarShowOption(ShowSidebarOption option) {
  prefs_->SetInteger(kSidebarShowOption, static_cast<int>(option));
}

void SidebarService::AddObserver(Observer* observer) {
  // A second registration is logged and ignored, so an observer hears of each change once.
  if (observers_.HasObserver(observer)) {
    LOG(ERROR) << "Observers can only be added once!";
    return;
  }
  observers_.AddObserver(observer);
}

void SidebarService::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

// Runs for any change of the preference, whether made through the setter or elsewhere. The option
// is read once, so all observers get the same value.
void SidebarService::OnShowSidebarOptionChanged() {
  const auto option = GetSidebarShowOption();
  for (Observer& observer : observers_) {
    observer.OnShowSidebarOptionChanged(option);
  }
}

void SidebarService::MigratePrefSidebarBuiltInItemsToHidden() {
  const PrefService::Preference* hidden = prefs_->FindPreference(kSidebarHiddenBuiltInItems);
  // An empty hidden list counts too, as long as it was written.
  if (hidden && hidden->HasUserSetting()) {
    VLOG(1) << "Not migrating built-in items, migration already complete.";
    return;
  }
  const PrefService::Preference* stored = prefs_->FindPreference(kSidebarItems);
  if (!stored || !stored->HasUserSetting()) {
    VLOG(1) << "Not migrating built-in items, pref is still default.";
    return;
  }
  // The built-in items there were when the format changed.
  std::vector<SidebarItem> known;
  // Starts with the three types and loses each one found in the stored list; what remains is
  // recorded as hidden. Example: wallet and bookmarks stored leaves the chat widget, so the hidden
  // list becomes [1]. The reading list is not among them, so it is not hidden and the load can
  // insert it.
  for (BuiltInItemType type :
       {BuiltInItemType::kChatWidget, BuiltInItemType::kWallet, BuiltInItemType::kBookmarks}) {
    known.push_back(GetBuiltInItemForType(type));
  }
  base::Value::List copy = prefs_->GetList(kSidebarItems).Clone();
  VLOG(2) << "MigratePrefSidebarBuiltInItemsToHidden: item count is " << copy.size();
  bool rewrite = false;
  for (base::Value& value : copy) {
    base::Value::Dict* entry = value.GetIfDict();
    // Entries that cannot be interpreted are passed over, not marked; the load skips them by its
    // own checks.
    if (!entry || entry->empty()) {
      continue;
    }
    const std::optional<int> type = entry->FindInt(kTypeKey);
    if (!type) {
      VLOG(1) << "Item has no type item";
      continue;
    }
    if (*type != static_cast<int>(SidebarItem::Type::kTypeBuiltIn)) {
      VLOG(2) << "Item is not built-in type";
      continue;
    }
    int id = 0;
    if (std::optional<int> stored_id = entry->FindInt(kBuiltInItemTypeKey)) {
      id = *stored_id;
    } else {
      VLOG(1) << "MigratePrefSidebarBuiltInItemsToHidden: A built-in item was found in the "
                 "older pref format without a valid id. Attempting to migrate...";
      const std::string* url = entry->FindString(kUrlKey);
      const std::string old_url = url ? *url : std::string();
      if (old_url.empty()) {
        VLOG(1) << "MigratePrefSidebarBuiltInItemsToHidden: could not migrate item, url was "
                   "empty! Marking for removal.";
        // Marked instead of erased, because the loop is still walking this list.
        entry->Set(kShouldRemoveKey, true);
        rewrite = true;
        continue;
      }
      const std::optional<BuiltInItemType> migrated = BuiltInTypeForOldURL(old_url);
      // Set for both outcomes, since a converted entry and a marked one each change the stored
      // list.
      rewrite = true;
      if (!migrated) {
        base::debug::DumpWithoutCrashing();
        entry->Set(kShouldRemoveKey, true);
        continue;
      }
      id = static_cast<int>(*migrated);
      // From here on the id alone identifies the item; the load takes its address from the code,
      // so the stored one is no longer needed.
      entry->Set(kBuiltInItemTypeKey, id);
      entry->Remove(kUrlKey);
    }
    auto it = std::find_if(known.begin(), known.end(), [&](const SidebarItem& i) {
      return static_cast<int>(i.built_in_item_type) == id;
    });
    if (it == known.end()) {
      VLOG(1) << "A built-in item was found in the older pref format which is no longer part "
                 "of the default built-in items, id: "
              << id;
    } else {
      // A second entry with the same id then finds nothing in `known` and is merely logged.
      known.erase(it);
    }
  }
  base::Value::List hidden_list;
  for (const SidebarItem& item : known) {
    VLOG(2) << "Marked for hiding built-in item with ID: "
            << static_cast<int>(item.built_in_item_type);
    hidden_list.Append(static_cast<int>(item.built_in_item_type));
  }
  // Written even when empty, because its presence is what keeps the migration from running at the
  // next start.
  prefs_->SetList(kSidebarHiddenBuiltInItems, std::move(hidden_list));
  if (rewrite) {
    base::Value::List kept;
    for (base::Value& value : copy) {
      base::Value::Dict* entry = value.GetIfDict();
      // Dictionaries without a type survive the rewrite, while values that are not dictionaries go
      // together with the marked ones. If nothing was converted or marked, the stored list is left
      // untouched.
      if (!entry || entry->FindBool(kShouldRemoveKey).value_or(false)) {
        continue;
      }
      kept.Append(std::move(*entry));
    }
    prefs_->SetList(kSidebarItems, std::move(kept));
  }
}

void SidebarService::LoadSidebarItems() {
  // Shrinks during the load: types found in the stored list leave it first, then the hidden ones,
  // and the remainder is inserted at the end.
  std::vector<SidebarItem> defaults = GetDefaultSidebarItems();
  const PrefService::Preference* stored = prefs_->FindPreference(kSidebarItems);
  if (stored && stored->HasUserSetting()) {
    for (const base::Value& value : prefs_->GetList(kSidebarItems)) {
      const base::Value::Dict* entry = value.GetIfDict();
      if (!entry) {
        continue;
      }
      const std::optional<int> type = entry->FindInt(kTypeKey);
      if (!type) {
        continue;
      }
      if (*type == static_cast<int>(SidebarItem::Type::kTypeBuiltIn)) {
        const std::optional<int> built_in = entry->FindInt(kBuiltInItemTypeKey);
        if (!built_in) {
          VLOG(1) << "built-in item did not have a type: " << entry->DebugString();
          continue;
        }
        auto it = std::find_if(defaults.begin(), defaults.end(), [&](const SidebarItem& i) {
          return static_cast<int>(i.built_in_item_type) == *built_in;
        });
        if (it == defaults.end()) {
          VLOG(1) << "item not found: " << entry->DebugString();
          continue;
        }
        // The item comes from the current defaults, so a built-in's title and address follow the
        // code and not the stored entry. Erasing it from the defaults means that a repeated id is
        // dropped as not found.
        items_.push_back(std::move(*it));
        defaults.erase(it);
        continue;
      }
      // Only built-in and web items exist. An entry of any other type (a
      // newer version's, or edited by hand) cannot be kept as a web item:
      // its type would be written back without its address and the item
      // lost at the load after.
      if (*type != static_cast<int>(SidebarItem::Type::kTypeWeb)) {
        LOG(WARNING) << "dropped a sidebar item of an unknown type: " << entry->DebugString();
        continue;
      }
      SidebarItem item;
      const std::string* url = entry->FindString(kUrlKey);
      const std::string* title = entry->FindString(kTitleKey);
      // A missing or non-string address becomes an empty URL and is left to the check below. A bad
      // title costs just the title: the item stays, with an empty one.
      item.url = GURL(url ? *url : std::string());
      item.title = title ? base::UTF8ToUTF16(*title) : std::u16string();
      item.type = SidebarItem::Type::kTypeWeb;
      item.built_in_item_type = BuiltInItemType::kNone;
      // The stored flag is not read back; a web item loads with false whatever its entry says.
      item.open_in_panel = false;
      // A page the sidebar must not open (script, file or data addresses,
      // written by an older version or by hand) is dropped; the next write
      // removes it from the preference.
      if (!IsAllowedSidebarItemURL(item.url)) {
        VLOG(1) << "dropped a sidebar item that may not be opened: " << entry->DebugString();
        continue;
      }
      items_.push_back(std::move(item));
    }
  }
  // Hidden types are removed from the remaining defaults, not from the items, so a built-in named
  // in both stored lists stays in the sidebar.
  const PrefService::Preference* hidden = prefs_->FindPreference(kSidebarHiddenBuiltInItems);
  if (hidden && hidden->HasUserSetting()) {
    for (const base::Value& value : prefs_->GetList(kSidebarHiddenBuiltInItems)) {
      if (!value.is_int()) {
        continue;
      }
      std::erase_if(defaults, [&](const SidebarItem& i) {
        return static_cast<int>(i.built_in_item_type) == value.GetInt();
      });
    }
  }
  for (SidebarItem& item : defaults) {
    auto pos = std::find(default_types_.begin(), default_types_.end(), item.built_in_item_type);
    // The index counts all default types, including those that yield no item, so it may exceed the
    // list's length. Example: bookmarks with default index 3 go to the end, at 2, of a list of
    // two. `pos` is valid because each default was made from this same order.
    const size_t default_index = static_cast<size_t>(pos - default_types_.begin());
    const size_t actual_index = std::min(default_index, items_.size());
    VLOG(2) << "Inserting built-in item (" << static_cast<int>(item.built_in_item_type)
            << " with default index: " << default_index << " at actual index: " << actual_index;
    items_.insert(items_.begin() + actual_index, std::move(item));
  }
}

// The load does not call this, so entries it dropped stay on disk until the first change to the
// list.
void SidebarService::UpdateSidebarItemsToPrefStore() {
  base::Value::List list;
  for (const SidebarItem& item : items_) {
    base::Value::Dict entry;
    entry.Set(kTypeKey, static_cast<int>(item.type));
    entry.Set(kBuiltInItemTypeKey, static_cast<int>(item.built_in_item_type));
    // Built-in items need just their type and id, as the load rebuilds the rest.
    if (item.is_web()) {
      entry.Set(kUrlKey, item.url.spec());
      entry.Set(kTitleKey, base::UTF16ToUTF8(item.title));
      entry.Set(kOpenInPanelKey, item.open_in_panel);
    }
    list.Append(std::move(entry));
  }
  prefs_->SetList(kSidebarItems, std::move(list));
  base::Value::List hidden;
  // Without this list a removed built-in would look new at the next load and come back. Removing
  // the wallet stores [2], and adding it again clears that. A wallet barred by policy is not among
  // the defaults, so it is not recorded as hidden and returns once it is allowed.
  for (const SidebarItem& item : GetNotAddedDefaultSidebarItems()) {
    hidden.Append(static_cast<int>(item.built_in_item_type));
  }
  prefs_->SetList(kSidebarHiddenBuiltInItems, std::move(hidden));
}

}  // namespace sidebar
