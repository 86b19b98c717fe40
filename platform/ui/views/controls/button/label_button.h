// A button with an optional image and a text label side by side, inside
// padding.
#ifndef UI_VIEWS_CONTROLS_BUTTON_LABEL_BUTTON_H_
#define UI_VIEWS_CONTROLS_BUTTON_LABEL_BUTTON_H_

#include <optional>

#include "ui/base/models/image_model.h"
#include "ui/gfx/text_constants.h"
#include "ui/views/controls/button/button.h"

namespace views {

class BoxLayout;
class ImageView;
class Label;

class LabelButton : public Button {
  METADATA_HEADER(LabelButton, Button)

 public:
  LabelButton(PressedCallback callback, const std::u16string& text);
  ~LabelButton() override;

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

  void SetText(const std::u16string& text);
  const std::u16string& GetText() const;
  void SetImageModel(const ui::ImageModel& image);
  Label* label() const { return label_; }
  // The label's colour while the button is in `state`; a state without one
  // keeps the label's own.
  void SetTextColorId(ButtonState state, ui::ColorId color_id);
  std::optional<ui::ColorId> GetTextColorId(ButtonState state) const;
  ImageView* image() const { return image_; }
  // Where the image and label sit across the button's width (centred
  // unless set).
  void SetHorizontalAlignment(gfx::HorizontalAlignment alignment);
  gfx::HorizontalAlignment GetHorizontalAlignment() const { return horizontal_alignment_; }

  // The border a label button is made with: its padding around the content.
  // A kind of button with other padding overrides it and sets it from its
  // own constructor.
  virtual std::unique_ptr<Border> CreateDefaultBorder() const;

 protected:
  static constexpr int kImageLabelSpacing = 6;

  // View:
  void PaintChildren(gfx::Canvas* canvas) override;

 private:
  ImageView* image_;
  Label* label_;
  std::optional<ui::ColorId> text_color_ids_[4];
  // The layout made at construction; a kind of button may set its own.
  BoxLayout* box_layout_;
  gfx::HorizontalAlignment horizontal_alignment_ = gfx::ALIGN_CENTER;
};

// A text button in the toolkit's material look: rounded, outlined, or
// filled with the accent colour when prominent.
class MdTextButton : public LabelButton {
  METADATA_HEADER(MdTextButton, LabelButton)

 public:
  enum class Style { kDefault, kProminent };

  MdTextButton(PressedCallback callback, const std::u16string& text);
  ~MdTextButton() override;

  void SetStyle(Style style);
  Style GetStyle() const { return style_; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  Style style_ = Style::kDefault;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_LABEL_BUTTON_H_
