/*
 * Edits one line of text around a caret index and paints it, and also implements the plain
 * separator line. Key presses change text_ and cursor_; OnPaint derives the visible string and the
 * caret's place from them. Every change keeps cursor_ between 0 and text_.size(), which the erase,
 * insert and substr calls rely on.
 */
#include "ui/views/controls/textfield.h"

#include "ui/accessibility/ax_node_data.h"
#include "ui/strings/ui_strings.h"

#include <algorithm>

namespace views {

namespace {
constexpr int kPadding = 6;
}  // namespace

Textfield::Textfield() {
  SetFocusBehavior(true);
}

Textfield::~Textfield() = default;

void Textfield::SetText(const std::u16string& text) {
  text_ = text;
  // The caret goes to the end, so an index into a longer old text cannot remain.
  cursor_ = text_.size();
}

void Textfield::SetCursorPosition(size_t position) {
  cursor_ = std::min(position, text_.size());
}

// True means the key was used, even when it changed nothing, as with Backspace at the start. A
// disabled field leaves every key to others.
bool Textfield::OnKeyPressed(const ui::KeyEvent& event) {
  if (!GetEnabled()) {
    return false;
  }
  switch (event.key_code()) {
    case ui::VKEY_BACK:
      if (cursor_ > 0) {
        // The decrement comes first, so the character before the caret goes: "abc" with the caret
        // at 2 becomes "ac" with the caret at 1.
        text_.erase(--cursor_, 1);
      }
      return true;
    case ui::VKEY_DELETE:
      if (cursor_ < text_.size()) {
        text_.erase(cursor_, 1);
      }
      return true;
    case ui::VKEY_LEFT:
      cursor_ = cursor_ ? cursor_ - 1 : 0;
      return true;
    case ui::VKEY_RIGHT:
      cursor_ = std::min(cursor_ + 1, text_.size());
      return true;
    case ui::VKEY_HOME:
      cursor_ = 0;
      return true;
    case ui::VKEY_END:
      cursor_ = text_.size();
      return true;
    default:
      break;
  }
  // Reached only by keys without a case above. Values below 0x20 are control characters and are
  // not inserted.
  const char16_t character = event.GetCharacter();
  // Shortcuts with Control or Command are not typing.
  if (character >= 0x20 && !(event.flags() & (ui::EF_CONTROL_DOWN | ui::EF_COMMAND_DOWN))) {
    // Inserts at the caret, then steps past it: "ac" with the caret at 1 becomes "abc" with the
    // caret at 2 when b is typed.
    text_.insert(cursor_++, 1, character);
    return true;
  }
  return false;
}

bool Textfield::OnMousePressed(const ui::MouseEvent& event) {
  RequestFocus();
  return true;
}

gfx::Size Textfield::CalculatePreferredSize() const {
  // The width is fixed and does not follow the text; a font height of 17 gives 17 + 2 * 6 = 29.
  return gfx::Size(160, font_list_.GetHeight() + 2 * kPadding);
}

void Textfield::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect bounds = GetLocalBounds();
  canvas->FillRoundRect(bounds, 4, GetColor(ui::kColorTextfieldBackground));
  canvas->DrawRoundRect(bounds, 4, HasFocus() ? 2 : 1,
                        GetColor(HasFocus() ? ui::kColorFocusableBorderFocused
                                            : ui::kColorFocusableBorderUnfocused));
  gfx::Rect text_bounds = bounds;
  text_bounds.Inset(gfx::Insets::VH(kPadding, kPadding + 2));
  // One bullet per element of text_ keeps cursor_ valid as an index into either string.
  const std::u16string shown = obscured_ ? std::u16string(text_.size(), u'\u2022') : text_;
  if (text_.empty()) {
    canvas->DrawStringRect(placeholder_, font_list_,
                           GetColor(ui::kColorTextfieldForegroundPlaceholder), text_bounds);
  } else {
    canvas->DrawStringRect(shown, font_list_, GetColor(ui::kColorTextfieldForeground),
                           text_bounds);
  }
  if (HasFocus()) {
    // Measures the string as drawn, so in an obscured field the caret follows the bullets and not
    // the widths of the hidden characters.
    const int x = text_bounds.x() + gfx::GetStringWidth(shown.substr(0, cursor_), font_list_);
    canvas->DrawLine({x, text_bounds.y()}, {x, text_bounds.bottom() - 1},
                     GetColor(ui::kColorTextfieldForeground));
  }
}

BEGIN_METADATA(Textfield, "ui/views/controls/textfield/textfield")

Separator::Separator() = default;
Separator::~Separator() = default;

gfx::Size Separator::CalculatePreferredSize() const {
  return gfx::Size(1, 1);
}

void Separator::OnPaint(gfx::Canvas* canvas) {
  canvas->FillRect(GetLocalBounds(), GetColor(ui::kColorSeparator));
}

BEGIN_METADATA(Separator, "ui/views/controls/separator")

void Textfield::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kTextField;
  if (!placeholder_.empty()) {
    // The placeholder stays the accessible name after text has been typed.
    node_data->SetName(placeholder_, ax::mojom::NameFrom::kPlaceholder);
  }
  if (!obscured_) {
    node_data->SetValue(text_);
  } else {
    // The text of an obscured field is not put in the node; only the protected state tells of it.
    node_data->AddState(ax::mojom::State::kProtected);
  }
}

void Separator::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kSplitter;
  node_data->SetName(GetSeparatorAccessibleName(), ax::mojom::NameFrom::kAttribute);
}

}  // namespace views
