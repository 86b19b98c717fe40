/*
 * Keeps a sorted list of selected indices and an optional active index in step with changes to a
 * strip. Lookups are binary searches, so insertions and shifts must preserve the order. Move is a
 * removal followed by an insertion.
 */
#include "redoze/browser/ui/list_selection_model.h"

#include <algorithm>

namespace ui {

ListSelectionModel::ListSelectionModel() = default;
ListSelectionModel::ListSelectionModel(const ListSelectionModel&) = default;
ListSelectionModel& ListSelectionModel::operator=(const ListSelectionModel&) = default;
ListSelectionModel::~ListSelectionModel() = default;

bool ListSelectionModel::IsSelected(int index) const {
  return std::binary_search(selected_indices_.begin(), selected_indices_.end(), index);
}

void ListSelectionModel::SetSelectedIndex(std::optional<int> index) {
  active_ = index;
  selected_indices_.clear();
  if (index) {
    selected_indices_.push_back(*index);
  }
}

void ListSelectionModel::AddIndexToSelection(int index) {
  auto it = std::lower_bound(selected_indices_.begin(), selected_indices_.end(), index);
  if (it == selected_indices_.end() || *it != index) {
    selected_indices_.insert(it, index);
  }
}

void ListSelectionModel::RemoveIndexFromSelection(int index) {
  std::erase(selected_indices_, index);
}

void ListSelectionModel::Clear() {
  active_.reset();
  selected_indices_.clear();
}

// An insertion at 2 turns {1, 3} into {1, 4}; the new tab itself isn't selected.
void ListSelectionModel::IncrementFrom(int index) {
  for (int& selected : selected_indices_) {
    if (selected >= index) {
      ++selected;
    }
  }
  if (active_ && *active_ >= index) {
    ++*active_;
  }
}

// Removing 3 turns {1, 3, 5} into {1, 4}. An active 3 is reset, and an active 5 becomes 4.
void ListSelectionModel::DecrementFrom(int index) {
  std::erase(selected_indices_, index);
  for (int& selected : selected_indices_) {
    if (selected > index) {
      --selected;
    }
  }
  if (active_) {
    if (*active_ == index) {
      active_.reset();
    } else if (*active_ > index) {
      --*active_;
    }
  }
}

void ListSelectionModel::Move(int old_index, int new_index) {
  if (old_index == new_index) {
    return;
  }
  // Read first, because DecrementFrom drops old_index from both records. new_index is the position
  // after the removal: with {1, 2} selected, moving 1 to 3 gives {1}, then {1, 3}.
  const bool was_selected = IsSelected(old_index);
  const bool was_active = active_ == old_index;
  DecrementFrom(old_index);
  IncrementFrom(new_index);
  if (was_selected) {
    AddIndexToSelection(new_index);
  }
  if (was_active) {
    active_ = new_index;
  }
}

}  // namespace ui
