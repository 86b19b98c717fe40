// The items of a drop-down list: how many, the text of each, and which is
// chosen before the user picks one. The combobox that shows the model does
// not own it.
#ifndef UI_BASE_MODELS_COMBOBOX_MODEL_H_
#define UI_BASE_MODELS_COMBOBOX_MODEL_H_

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

class ComboboxModel {
 public:
  virtual ~ComboboxModel() = default;

  virtual size_t GetItemCount() const = 0;
  // `index` is below GetItemCount().
  virtual std::u16string GetItemAt(size_t index) const = 0;
  // The item a combobox shows first; none shows no item.
  virtual std::optional<size_t> GetDefaultIndex() const { return size_t{0}; }
};

}  // namespace ui

#endif  // UI_BASE_MODELS_COMBOBOX_MODEL_H_
