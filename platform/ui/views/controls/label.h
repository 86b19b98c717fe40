// One line of text in a font and a colour (a colour id), aligned left,
// centred or right.
#ifndef UI_VIEWS_CONTROLS_LABEL_H_
#define UI_VIEWS_CONTROLS_LABEL_H_

#include <algorithm>
#include <optional>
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

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

  const std::u16string& GetText() const { return text_; }
  void SetText(const std::u16string& text);
  const gfx::FontList& font_list() const { return font_list_; }
  void SetFontList(const gfx::FontList& font_list);
  void SetEnabledColorId(ui::ColorId color_id) { color_id_ = color_id; }
  ui::ColorId GetEnabledColorId() const { return color_id_; }
  void SetHorizontalAlignment(gfx::Canvas::TextAlign alignment) { alignment_ = alignment; }
  gfx::Canvas::TextAlign GetHorizontalAlignment() const { return alignment_; }
  // Wrapped text: the preferred width is at most the maximum width (0: the
  // unwrapped text's), the height the wrapped lines'.
  void SetMultiLine(bool multi_line);
  // Whether the user may select (and copy) the text.
  void SetSelectable(bool selectable) { selectable_ = selectable; }
  bool GetSelectable() const { return selectable_; }
  bool GetMultiLine() const { return multi_line_; }
  void SetMaximumWidth(int width);
  // At most this many wrapped lines are laid out (0: no limit).
  void SetMaxLines(int max_lines) { max_lines_ = std::max(0, max_lines); PreferredSizeChanged(); }
  int GetMaxLines() const { return max_lines_; }
  // A colour of its own, in place of the colour id's.
  void SetEnabledColor(SkColor color);
  void SetAutoColorReadabilityEnabled(bool enabled) { auto_color_readability_ = enabled; }
  int GetLineHeight() const { return font_list_.GetHeight(); }

  // View:
  int GetHeightForWidth(int width) const override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string text_;
  gfx::FontList font_list_;
  ui::ColorId color_id_ = ui::kColorLabelForeground;
  gfx::Canvas::TextAlign alignment_ = gfx::Canvas::TEXT_ALIGN_LEFT;
  bool multi_line_ = false;
  bool selectable_ = false;
  int maximum_width_ = 0;
  int max_lines_ = 0;
  std::optional<SkColor> enabled_color_;
  bool auto_color_readability_ = true;
  // Measuring text lays it out: the last answer is kept until the text or
  // font changes.
  mutable std::optional<gfx::Size> cached_size_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_LABEL_H_
