/*
 * Keeps saved tab groups in a vector that mirrors a list preference, loaded once by the
 * constructor. Changes to what is saved (the group, its title, color or tabs) go through Commit,
 * which rewrites the whole list, and then notify observers. The link between a saved group and an
 * open local one lives in memory only, so opening and closing notify without writing. Load and the
 * public setters apply the same checks, so a group in the vector has a valid color and at least
 * one tab.
 */
#include "components/saved_tab_groups/saved_tab_group_model.h"

#include <algorithm>
#include <utility>

#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace {

constexpr char kGuidKey[] = "guid";
constexpr char kTitleKey[] = "title";
constexpr char kColorKey[] = "color";
constexpr char kTabsKey[] = "tabs";
constexpr char kUrlKey[] = "url";
constexpr size_t kGuidLength = 32;

bool IsValidColor(int color) {
  // Both ends are allowed, 0 and kMaxColor.
  return color >= 0 && color <= SavedTabGroupModel::kMaxColor;
}

std::u16string CutTitle(std::u16string title) {
  // The limit counts UTF-16 code units, not bytes, so a title must be cut while it is a u16string.
  if (title.size() > SavedTabGroupModel::kMaxTitleLength) {
    title.resize(SavedTabGroupModel::kMaxTitleLength);
  }
  return title;
}

// The tabs worth keeping: valid addresses, titles cut, at most the limit.
std::vector<SavedTabGroupTab> CleanTabs(std::vector<SavedTabGroupTab> tabs) {
  std::vector<SavedTabGroupTab> kept;
  for (SavedTabGroupTab& tab : tabs) {
    // Counts the tabs kept so far, so invalid ones skipped on the way do not use up the limit.
    if (kept.size() == SavedTabGroupModel::kMaxTabsPerGroup) {
      break;
    }
    if (tab.url.is_valid()) {
      kept.push_back({std::move(tab.url), CutTitle(std::move(tab.title))});
    }
  }
  return kept;
}

// Accepts lowercase hex only, which is the form Save produces; the same digits in uppercase are
// refused.
bool IsGuid(const std::string& text) {
  return text.size() == kGuidLength &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

// static
void SavedTabGroupModel::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kGroupsPref);
}

SavedTabGroupModel::SavedTabGroupModel(PrefService* prefs) : prefs_(prefs) {
  Load();
}

SavedTabGroupModel::~SavedTabGroupModel() = default;

// Skips bad groups without writing back, so they stay in the preference until the next Commit.
void SavedTabGroupModel::Load() {
  for (const base::Value& value : prefs_->GetList(kGroupsPref)) {
    const base::Value::Dict* dict = value.GetIfDict();
    if (!dict || groups_.size() >= kMaxGroups) {
      continue;
    }
    const std::string* guid = dict->FindString(kGuidKey);
    const std::optional<int> color = dict->FindInt(kColorKey);
    const base::Value::List* tabs = dict->FindList(kTabsKey);
    // The order matters: the null check comes before the dereferences. Get searches the groups
    // loaded so far, so the first of two groups with one guid is kept.
    if (!guid || !IsGuid(*guid) || Get(*guid) || !color || !IsValidColor(*color) || !tabs) {
      continue;
    }
    SavedTabGroup group;
    group.saved_guid = *guid;
    group.color = *color;
    if (const std::string* title = dict->FindString(kTitleKey)) {
      group.title = CutTitle(base::UTF8ToUTF16(*title));
    }
    std::vector<SavedTabGroupTab> saved_tabs;
    for (const base::Value& tab_value : *tabs) {
      const base::Value::Dict* tab = tab_value.GetIfDict();
      const std::string* url = tab ? tab->FindString(kUrlKey) : nullptr;
      // Only a missing URL is caught here; text that does not parse as a URL is dropped by
      // CleanTabs below.
      if (!url) {
        continue;
      }
      const std::string* tab_title = tab->FindString(kTitleKey);
      saved_tabs.push_back({GURL(*url), tab_title ? base::UTF8ToUTF16(*tab_title) : u""});
    }
    group.saved_tabs = CleanTabs(std::move(saved_tabs));
    // A group whose tabs were all dropped is dropped too, as Save would refuse it.
    if (group.saved_tabs.empty()) {
      continue;
    }
    groups_.push_back(std::move(group));
  }
}

// Leaves out local_group_id, so no group is linked to an open one after a reload. Observers are
// not notified here; the callers do that, since the callback differs.
void SavedTabGroupModel::Commit() {
  base::Value::List list;
  for (const SavedTabGroup& group : groups_) {
    base::Value::List tabs;
    for (const SavedTabGroupTab& tab : group.saved_tabs) {
      base::Value::Dict dict;
      dict.Set(kUrlKey, tab.url.spec());
      dict.Set(kTitleKey, base::UTF16ToUTF8(tab.title));
      tabs.Append(base::Value(std::move(dict)));
    }
    base::Value::Dict dict;
    dict.Set(kGuidKey, group.saved_guid);
    dict.Set(kTitleKey, base::UTF16ToUTF8(group.title));
    dict.Set(kColorKey, group.color);
    dict.Set(kTabsKey, std::move(tabs));
    list.Append(base::Value(std::move(dict)));
  }
  prefs_->SetList(kGroupsPref, std::move(list));
}

SavedTabGroup* SavedTabGroupModel::Find(const std::string& saved_guid) {
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const SavedTabGroup& group) {
    return group.saved_guid == saved_guid;
  });
  return it == groups_.end() ? nullptr : &*it;
}

const SavedTabGroup* SavedTabGroupModel::Get(const std::string& saved_guid) const {
  // The cast only reuses the search: Find changes nothing, and its result is returned as const.
  return const_cast<SavedTabGroupModel*>(this)->Find(saved_guid);
}

const SavedTabGroup* SavedTabGroupModel::GetByLocalGroupId(int local_group_id) const {
  for (const SavedTabGroup& group : groups_) {
    // A group that is not open has an empty optional, which is unequal to any id.
    if (group.local_group_id == local_group_id) {
      return &group;
    }
  }
  return nullptr;
}

// Ignores any guid the caller put in and returns the new one, or null when no valid tab is left,
// the color is out of range or the model is full. A full model refuses the group and does not drop
// an older one.
std::optional<std::string> SavedTabGroupModel::Save(SavedTabGroup group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  group.saved_tabs = CleanTabs(std::move(group.saved_tabs));
  if (group.saved_tabs.empty() || !IsValidColor(group.color) || groups_.size() >= kMaxGroups) {
    return std::nullopt;
  }
  do {
    // Each byte becomes two hex digits, so 16 random bytes give the 32 characters IsGuid expects.
    group.saved_guid = base::HexEncode(base::RandBytesAsVector(kGuidLength / 2));
    // HexEncode writes uppercase, which IsGuid would reject at the next Load. 'C' - 'A' + 'a'
    // gives 'c'; digits pass unchanged.
    std::transform(group.saved_guid.begin(), group.saved_guid.end(), group.saved_guid.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
  } while (Get(group.saved_guid));
  group.title = CutTitle(std::move(group.title));
  // The group already linked to this local id keeps it; the new one is saved as not open.
  if (group.local_group_id && GetByLocalGroupId(*group.local_group_id)) {
    // A window's group stands for one saved group at most.
    group.local_group_id.reset();
  }
  // Copied before the move below empties the group.
  const std::string guid = group.saved_guid;
  groups_.push_back(std::move(group));
  Commit();
  for (SavedTabGroupModelObserver& observer : observers_) {
    observer.SavedTabGroupAdded(guid);
  }
  return guid;
}

bool SavedTabGroupModel::Remove(const std::string& saved_guid) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const size_t removed = std::erase_if(
      groups_, [&](const SavedTabGroup& group) { return group.saved_guid == saved_guid; });
  if (!removed) {
    return false;
  }
  Commit();
  // A copy: an observer may hold the caller's string inside a group.
  const std::string guid = saved_guid;
  for (SavedTabGroupModelObserver& observer : observers_) {
    observer.SavedTabGroupRemoved(guid);
  }
  return true;
}

bool SavedTabGroupModel::UpdateVisualData(const std::string& saved_guid,
                                          const std::u16string& title, int color) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SavedTabGroup* group = Find(saved_guid);
  // Both checks come before any assignment, so a refused call leaves title and color as they were.
  if (!group || !IsValidColor(color)) {
    return false;
  }
  group->title = CutTitle(title);
  group->color = color;
  Commit();
  for (SavedTabGroupModelObserver& observer : observers_) {
    observer.SavedTabGroupUpdated(saved_guid);
  }
  return true;
}

bool SavedTabGroupModel::UpdateTabs(const std::string& saved_guid,
                                    std::vector<SavedTabGroupTab> tabs) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SavedTabGroup* group = Find(saved_guid);
  tabs = CleanTabs(std::move(tabs));
  // Tested after cleaning: a list with no valid URL is refused and the old tabs stay, so an update
  // cannot empty a group.
  if (!group || tabs.empty()) {
    return false;
  }
  group->saved_tabs = std::move(tabs);
  Commit();
  for (SavedTabGroupModelObserver& observer : observers_) {
    observer.SavedTabGroupUpdated(saved_guid);
  }
  return true;
}

// False when the guid is unknown or the group is already linked to this id; the second case avoids
// a needless notification.
bool SavedTabGroupModel::OnGroupOpenedLocally(const std::string& saved_guid, int local_group_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SavedTabGroup* group = Find(saved_guid);
  if (!group || group->local_group_id == local_group_id) {
    return false;
  }
  // Say A holds id 7 and B is opened as 7: A's link is cleared and observers hear about A, then B
  // gets 7 and they hear about B. Clearing first means two groups never share an id, which
  // GetByLocalGroupId relies on when it returns the first match.
  const SavedTabGroup* holder = GetByLocalGroupId(local_group_id);
  if (holder) {
    // The window's group moves over to this saved group.
    OnGroupClosedLocally(local_group_id);
  }
  group->local_group_id = local_group_id;
  for (SavedTabGroupModelObserver& observer : observers_) {
    observer.SavedTabGroupUpdated(saved_guid);
  }
  return true;
}

// Drops the link but keeps the saved group, which can be opened again later. False when no group
// has this id.
bool SavedTabGroupModel::OnGroupClosedLocally(int local_group_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (SavedTabGroup& group : groups_) {
    if (group.local_group_id == local_group_id) {
      // Cleared before observers run, so they already find the group closed.
      group.local_group_id.reset();
      const std::string guid = group.saved_guid;
      for (SavedTabGroupModelObserver& observer : observers_) {
        observer.SavedTabGroupUpdated(guid);
      }
      // At most one group has the id, so the search can end here. Returning also means the loop
      // over groups_ does not go on after observers have run.
      return true;
    }
  }
  return false;
}

void SavedTabGroupModel::AddObserver(SavedTabGroupModelObserver* observer) {
  observers_.AddObserver(observer);
}

void SavedTabGroupModel::RemoveObserver(SavedTabGroupModelObserver* observer) {
  observers_.RemoveObserver(observer);
}
