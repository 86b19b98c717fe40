// Which tabs of a strip are selected and which one is active. The selected
// indices are kept sorted; the active index is among them unless nothing is
// selected. A value type.
#ifndef REDOZE_BROWSER_UI_LIST_SELECTION_MODEL_H_
#define REDOZE_BROWSER_UI_LIST_SELECTION_MODEL_H_

#include <optional>
#include <vector>

namespace ui {

class ListSelectionModel {
 public:
  using SelectedIndices = std::vector<int>;

  ListSelectionModel();
  ListSelectionModel(const ListSelectionModel&);
  ListSelectionModel& operator=(const ListSelectionModel&);
  ~ListSelectionModel();

  std::optional<int> active() const { return active_; }
  void set_active(std::optional<int> active) { active_ = active; }
  bool empty() const { return selected_indices_.empty(); }
  int size() const { return static_cast<int>(selected_indices_.size()); }
  const SelectedIndices& selected_indices() const { return selected_indices_; }
  bool IsSelected(int index) const;

  // Only `index` is selected and active.
  void SetSelectedIndex(std::optional<int> index);
  void AddIndexToSelection(int index);
  void RemoveIndexFromSelection(int index);
  void Clear();

  // Keeps the indices right for a tab inserted at `index`, one removed from
  // `index`, and one moved from `old_index` to `new_index`.
  void IncrementFrom(int index);
  void DecrementFrom(int index);
  void Move(int old_index, int new_index);

  friend bool operator==(const ListSelectionModel&, const ListSelectionModel&) = default;

 private:
  std::optional<int> active_;
  SelectedIndices selected_indices_;
};

}  // namespace ui

#endif  // REDOZE_BROWSER_UI_LIST_SELECTION_MODEL_H_
