// A profile's saved tab groups: a title, one of the nine tab-group colours
// and the tabs (address, title) of each, in the order they were saved. A
// saved group may also be open as a tab group of a window; which one is
// the window's group id, known to this process only and never stored.
//
// Kept in the profile preference "saved_tab_groups.groups" and written on
// every change (the preference store writes its file atomically). A stored
// entry that does not parse (no id, a colour outside the nine, no valid
// tab) is dropped when the list is read; the rest load.
//
// Refusals are values: Save answers no id for a group without a valid tab
// or past kMaxGroups; the other calls answer false for an unknown id.
//
// Lives on the UI thread; one per profile (its keyed service).
#ifndef COMPONENTS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_MODEL_H_
#define COMPONENTS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_MODEL_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "url/gurl.h"

class PrefRegistrySimple;
class PrefService;

struct SavedTabGroupTab {
  GURL url;
  std::u16string title;

  friend bool operator==(const SavedTabGroupTab&, const SavedTabGroupTab&) = default;
};

struct SavedTabGroup {
  // 32 hex digits, made by Save.
  std::string saved_guid;
  std::u16string title;
  // The tab-group colour: 0 grey, 1 blue, 2 red, 3 yellow, 4 green, 5 pink,
  // 6 purple, 7 cyan, 8 orange.
  int color = 0;
  std::vector<SavedTabGroupTab> saved_tabs;
  // The raw id of the window's tab group this group is open as, if any.
  std::optional<int> local_group_id;
};

class SavedTabGroupModel;

class SavedTabGroupModelObserver : public base::CheckedObserver {
 public:
  // A group was saved, changed (its look, tabs or whether it is open) or
  // removed.
  virtual void SavedTabGroupAdded(const std::string& saved_guid) {}
  virtual void SavedTabGroupUpdated(const std::string& saved_guid) {}
  virtual void SavedTabGroupRemoved(const std::string& saved_guid) {}
};

class SavedTabGroupModel : public KeyedService {
 public:
  static constexpr char kGroupsPref[] = "saved_tab_groups.groups";
  static constexpr size_t kMaxGroups = 200;
  static constexpr size_t kMaxTabsPerGroup = 500;
  // Titles longer than this are cut.
  static constexpr size_t kMaxTitleLength = 1024;
  static constexpr int kMaxColor = 8;

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  explicit SavedTabGroupModel(PrefService* prefs);
  SavedTabGroupModel(const SavedTabGroupModel&) = delete;
  SavedTabGroupModel& operator=(const SavedTabGroupModel&) = delete;
  ~SavedTabGroupModel() override;

  // Saves `group` under a new id (its own id is ignored) and answers the
  // id. Tabs whose address is not valid are left out; none when no tab is
  // left, the colour is outside 0-8 or kMaxGroups are saved already.
  [[nodiscard]] std::optional<std::string> Save(SavedTabGroup group);
  bool Remove(const std::string& saved_guid);
  // Null for an unknown id. Valid until the next change.
  const SavedTabGroup* Get(const std::string& saved_guid) const;
  const SavedTabGroup* GetByLocalGroupId(int local_group_id) const;
  const std::vector<SavedTabGroup>& saved_tab_groups() const { return groups_; }

  // False for an unknown id or a colour outside 0-8.
  bool UpdateVisualData(const std::string& saved_guid, const std::u16string& title, int color);
  // False for an unknown id or when no valid tab is given.
  bool UpdateTabs(const std::string& saved_guid, std::vector<SavedTabGroupTab> tabs);
  // The group opened as `local_group_id` in a window, or its window's
  // group went. False when nothing changed.
  bool OnGroupOpenedLocally(const std::string& saved_guid, int local_group_id);
  bool OnGroupClosedLocally(int local_group_id);

  void AddObserver(SavedTabGroupModelObserver* observer);
  void RemoveObserver(SavedTabGroupModelObserver* observer);

 private:
  SavedTabGroup* Find(const std::string& saved_guid);
  void Load();
  // Writes the groups to the preference.
  void Commit();

  SEQUENCE_CHECKER(sequence_checker_);
  PrefService* const prefs_;
  std::vector<SavedTabGroup> groups_;
  base::ObserverList<SavedTabGroupModelObserver> observers_;
};

#endif  // COMPONENTS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_MODEL_H_
