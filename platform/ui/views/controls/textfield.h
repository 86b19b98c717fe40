// A one-line text field: typed characters go in at the caret, Backspace and
// Delete take one out, Left, Right, Home and End move the caret. Shows a
// placeholder while empty, an outline that turns to the accent colour while
// it has the focus.
#ifndef UI_VIEWS_CONTROLS_TEXTFIELD_H_
#define UI_VIEWS_CONTROLS_TEXTFIELD_H_

#include <string>

#include "ui/gfx/font_list.h"
#include "ui/views/view.h"

namespace views {

class Textfield : public View {
  METADATA_HEADER(Textfield, View)

 public:
  Textfield();
  ~Textfield() override;

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

  const std::u16string& GetText() const { return text_; }
  void SetText(const std::u16string& text);
  void SetPlaceholderText(const std::u16string& text) { placeholder_ = text; }
  // A secret's field (a password): draws a bullet per character, never the
  // text itself.
  void SetObscured(bool obscured) { obscured_ = obscured; }
  bool GetObscured() const { return obscured_; }
  size_t GetCursorPosition() const { return cursor_; }
  void SetCursorPosition(size_t position);

  // View:
  bool OnKeyPressed(const ui::KeyEvent& event) override;
  bool OnMousePressed(const ui::MouseEvent& event) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string text_;
  std::u16string placeholder_;
  size_t cursor_ = 0;
  bool obscured_ = false;
  gfx::FontList font_list_;
};

// A thin line between groups of views.
class Separator : public View {
  METADATA_HEADER(Separator, View)

 public:
  Separator();
  ~Separator() override;

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_TEXTFIELD_H_
