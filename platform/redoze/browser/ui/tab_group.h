// Tab groups of one tab strip: a group's id, its look (title, colour,
// collapsed) and the model that keeps the groups of a strip. Which tabs are
// in a group is the tab strip's record; the group model keeps only the
// groups themselves. Lives on the UI thread with its TabStripModel.
#ifndef REDOZE_BROWSER_UI_TAB_GROUP_H_
#define REDOZE_BROWSER_UI_TAB_GROUP_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tab_groups {

// Names one group for the life of the process; never reused.
class TabGroupId {
 public:
  static TabGroupId GenerateNew();
  static TabGroupId FromRawValue(int value) { return TabGroupId(value); }

  int raw_value() const { return value_; }
  friend bool operator==(const TabGroupId&, const TabGroupId&) = default;
  friend auto operator<=>(const TabGroupId&, const TabGroupId&) = default;

 private:
  explicit TabGroupId(int value) : value_(value) {}
  int value_;
};

enum class TabGroupColorId { kGrey, kBlue, kRed, kYellow, kGreen, kPink, kPurple, kCyan, kOrange };

struct TabGroupVisualData {
  std::u16string title;
  TabGroupColorId color = TabGroupColorId::kGrey;
  bool is_collapsed = false;

  friend bool operator==(const TabGroupVisualData&, const TabGroupVisualData&) = default;
};

}  // namespace tab_groups

class TabGroup {
 public:
  TabGroup(const tab_groups::TabGroupId& id, const tab_groups::TabGroupVisualData& visual_data)
      : id_(id), visual_data_(visual_data) {}

  const tab_groups::TabGroupId& id() const { return id_; }
  const tab_groups::TabGroupVisualData* visual_data() const { return &visual_data_; }
  void SetVisualData(const tab_groups::TabGroupVisualData& visual_data) {
    visual_data_ = visual_data;
  }
  // What a group without a title is called.
  std::u16string GetDisplayedTitle() const;

 private:
  tab_groups::TabGroupId id_;
  tab_groups::TabGroupVisualData visual_data_;
};

class TabGroupModel {
 public:
  TabGroupModel();
  TabGroupModel(const TabGroupModel&) = delete;
  TabGroupModel& operator=(const TabGroupModel&) = delete;
  ~TabGroupModel();

  TabGroup* AddTabGroup(const tab_groups::TabGroupId& id,
                        const tab_groups::TabGroupVisualData& visual_data);
  bool ContainsTabGroup(const tab_groups::TabGroupId& id) const;
  // Null for a group this model does not hold.
  TabGroup* GetTabGroup(const tab_groups::TabGroupId& id) const;
  void RemoveTabGroup(const tab_groups::TabGroupId& id);
  // In the order the groups were made.
  std::vector<tab_groups::TabGroupId> ListTabGroups() const;

 private:
  std::vector<std::unique_ptr<TabGroup>> groups_;
};

#endif  // REDOZE_BROWSER_UI_TAB_GROUP_H_
