// One line of text in a font and a colour (a colour id), aligned left,
// centred or right.
#ifndef UI_VIEWS_CONTROLS_LABEL_H_
#define UI_VIEWS_CONTROLS_LABEL_H_

#include <string>

#include "ui/gfx/font_list.h"
#include "ui/views/view.h"

namespace views {

class Label : public View {
  METADATA_HEADER(Label, View)

 public:
  Label();
  explicit Label(const std::u16string& text);
  ~Label() override;

  const std::u16string& GetText() const { return text_; }
  void SetText(const std::u16string& text);
  const gfx::FontList& font_list() const { return font_list_; }
  void SetFontList(const gfx::FontList& font_list);
  void SetEnabledColorId(ui::ColorId color_id) { color_id_ = color_id; }
  ui::ColorId GetEnabledColorId() const { return color_id_; }
  void SetHorizontalAlignment(gfx::Canvas::TextAlign alignment) { alignment_ = alignment; }

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string text_;
  gfx::FontList font_list_;
  ui::ColorId color_id_ = ui::kColorLabelForeground;
  gfx::Canvas::TextAlign alignment_ = gfx::Canvas::TEXT_ALIGN_LEFT;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_LABEL_H_
