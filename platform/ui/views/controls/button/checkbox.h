// A labelled box the user ticks and unticks: each press flips its checked
// state, then runs its callback (if any).
#ifndef UI_VIEWS_CONTROLS_BUTTON_CHECKBOX_H_
#define UI_VIEWS_CONTROLS_BUTTON_CHECKBOX_H_

#include "ui/views/controls/button/label_button.h"

namespace views {

class Checkbox : public LabelButton {
  METADATA_HEADER(Checkbox, LabelButton)

 public:
  explicit Checkbox(const std::u16string& label, PressedCallback callback = PressedCallback());
  ~Checkbox() override;

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

  void SetChecked(bool checked);
  bool GetChecked() const { return checked_; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  static constexpr int kBoxSize = 14;

  void OnPressed();

  PressedCallback callback_;
  bool checked_ = false;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_CHECKBOX_H_
