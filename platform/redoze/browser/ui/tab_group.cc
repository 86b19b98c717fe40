/*
 * Makes group ids and keeps a strip's groups in a list that is searched by id. Lookup, the
 * duplicate check and removal all compare ids, and new groups go to the end.
 */
#include "redoze/browser/ui/tab_group.h"

#include <algorithm>
#include <memory>

#include "base/logging.h"

namespace tab_groups {

TabGroupId TabGroupId::GenerateNew() {
  static int next = 1;
  return TabGroupId(next++);
}

}  // namespace tab_groups

std::u16string TabGroup::GetDisplayedTitle() const {
  return visual_data_.title.empty() ? u"Unnamed group" : visual_data_.title;
}

TabGroupModel::TabGroupModel() = default;
TabGroupModel::~TabGroupModel() = default;

TabGroup* TabGroupModel::AddTabGroup(const tab_groups::TabGroupId& id,
                                     const tab_groups::TabGroupVisualData& visual_data) {
  // Adding an id twice is a fatal error, so each id names at most one group here.
  CHECK(!ContainsTabGroup(id));
  // Each group has its own allocation, so pointers handed out stay valid as the vector grows.
  groups_.push_back(std::make_unique<TabGroup>(id, visual_data));
  return groups_.back().get();
}

bool TabGroupModel::ContainsTabGroup(const tab_groups::TabGroupId& id) const {
  return GetTabGroup(id) != nullptr;
}

TabGroup* TabGroupModel::GetTabGroup(const tab_groups::TabGroupId& id) const {
  for (const auto& group : groups_) {
    if (group->id() == id) {
      return group.get();
    }
  }
  return nullptr;
}

void TabGroupModel::RemoveTabGroup(const tab_groups::TabGroupId& id) {
  // Destroys the group, ending any pointer to it; an unknown id changes nothing.
  std::erase_if(groups_, [&id](const auto& group) { return group->id() == id; });
}

std::vector<tab_groups::TabGroupId> TabGroupModel::ListTabGroups() const {
  std::vector<tab_groups::TabGroupId> ids;
  for (const auto& group : groups_) {
    ids.push_back(group->id());
  }
  return ids;
}
