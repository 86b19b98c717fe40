// A drop-down list: a box that shows the chosen item of its model with an
// arrow beside it. The user moves the choice with the arrow keys, or with a
// click that steps to the next item (this headless toolkit opens no menu);
// each change the user makes runs the callback. Setting the model chooses
// its default item; a program's own SetSelectedIndex() runs no callback.
//
// Its preferred width fits the widest item. Lives on the UI sequence.
#ifndef UI_VIEWS_CONTROLS_COMBOBOX_COMBOBOX_H_
#define UI_VIEWS_CONTROLS_COMBOBOX_COMBOBOX_H_

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "ui/base/models/combobox_model.h"
#include "ui/gfx/font_list.h"
#include "ui/views/view.h"

namespace views {

class Combobox : public View {
  METADATA_HEADER(Combobox, View)

 public:
  // `model` (may be null, then set later) must outlive the combobox.
  explicit Combobox(ui::ComboboxModel* model = nullptr);
  Combobox(const Combobox&) = delete;
  Combobox& operator=(const Combobox&) = delete;
  ~Combobox() override;

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

  void SetModel(ui::ComboboxModel* model);
  ui::ComboboxModel* GetModel() const { return model_; }

  std::optional<size_t> GetSelectedIndex() const { return selected_index_; }
  // Out-of-range indices are ignored.
  void SetSelectedIndex(std::optional<size_t> index);
  // The text of the chosen item; empty when none is chosen.
  std::u16string GetSelectedText() const;

  void SetCallback(base::RepeatingClosure callback) { callback_ = std::move(callback); }

  // The user chooses `index`: the choice changes and the callback runs.
  void SelectByUser(size_t index);

  // View:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;
  bool OnMousePressed(const ui::MouseEvent& event) override;
  bool OnKeyPressed(const ui::KeyEvent& event) override;

 private:
  static constexpr int kHorizontalPadding = 8;
  static constexpr int kVerticalPadding = 6;
  static constexpr int kArrowWidth = 10;

  ui::ComboboxModel* model_ = nullptr;
  std::optional<size_t> selected_index_;
  base::RepeatingClosure callback_;
  gfx::FontList font_list_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_COMBOBOX_COMBOBOX_H_
