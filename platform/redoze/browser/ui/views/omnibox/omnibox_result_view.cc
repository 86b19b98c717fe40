/*
 * Draws one suggestion row and keeps its action buttons in step with the match. SetMatch copies a
 * match in, hands its two texts and their style runs to the text views and rebuilds the buttons;
 * Layout then places the buttons first and gives the texts what remains. The row stores no
 * selection of its own: it asks the popup's model, both when painting and when
 * OnSelectionStateChanged refreshes the buttons' focused look. A button press is passed to the
 * omnibox view along with the line, the action's index and the action itself.
 */
#include "redoze/browser/ui/views/omnibox/omnibox_result_view.h"

#include "base/functional/bind.h"
#include "components/omnibox/browser/actions/omnibox_action.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"
#include "ui/gfx/vector_icon.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/omnibox/omnibox_popup_view_views.h"
#include "ui/accessibility/ax_node_data.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/views/layout/box_layout.h"

namespace {

// The contents text starts where this column ends, and the icon is drawn around its middle, at x =
// 20.
constexpr int kIconColumn = 40;
// Left free before each button, the leftmost included, so it also parts the buttons from the
// texts.
constexpr int kButtonSpacing = 6;
constexpr int kButtonPadding = 8;

// Only the MATCH bit affects the font; URL and DIM affect the colour in OnPaint. Measuring and
// painting both have to use this function, or runs would be placed by widths other than those
// drawn.
gfx::FontList FontFor(int style) {
  return style & ACMatchClassification::MATCH
             ? gfx::FontList().Derive(1, gfx::FontList::Weight::kBold)
             : gfx::FontList().DeriveWithSizeDelta(1);
}

}  // namespace

OmniboxTextView::OmniboxTextView() = default;
OmniboxTextView::~OmniboxTextView() = default;

// An empty class list becomes a single unstyled run from offset 0. Without it the loops below
// would find no run, and the text would have no width and not be drawn.
void OmniboxTextView::SetText(const std::u16string& text, const ACMatchClassifications& classes) {
  text_ = text;
  classes_ = classes.empty() ? ACMatchClassifications{{0, ACMatchClassification::NONE}} : classes;
  PreferredSizeChanged();
  SchedulePaint();
}

gfx::Size OmniboxTextView::CalculatePreferredSize() const {
  int width = 0;
  // Run i reaches from its own offset to the next run's offset, and the last run to the end of the
  // text: offsets 0 and 4 over ten characters give 0 to 4 and 4 to 10. OnPaint splits the text the
  // same way, and the two must stay alike.
  for (size_t i = 0; i < classes_.size(); ++i) {
    // Offsets past the end are clamped to the text's length, so such a run becomes empty and is
    // skipped instead of making substr throw.
    const size_t from = std::min(classes_[i].offset, text_.size());
    const size_t to = i + 1 < classes_.size() ? std::min(classes_[i + 1].offset, text_.size())
                                              : text_.size();
    if (to > from) {
      width += gfx::GetStringWidth(text_.substr(from, to - from), FontFor(classes_[i].style));
    }
  }
  return {width, gfx::FontList().GetHeight() + 4};
}

void OmniboxTextView::OnPaint(gfx::Canvas* canvas) {
  int x = 0;
  // Stops once the runs have filled the view, as later ones would start outside it.
  for (size_t i = 0; i < classes_.size() && x < width(); ++i) {
    const size_t from = std::min(classes_[i].offset, text_.size());
    const size_t to = i + 1 < classes_.size() ? std::min(classes_[i + 1].offset, text_.size())
                                              : text_.size();
    if (to <= from) {
      continue;
    }
    const std::u16string run = text_.substr(from, to - from);
    const int style = classes_[i].style;
    const gfx::FontList font = FontFor(style);
    SkColor color = GetColor(kColorLocationBarForeground, SK_ColorBLACK);
    // URL wins over DIM when both bits are set. A MATCH bit combines with either, since it only
    // changes the font.
    if (style & ACMatchClassification::URL) {
      color = GetColor(kColorLinkForeground, 0xFF1A73E8);
    } else if (style & ACMatchClassification::DIM) {
      color = GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY);
    }
    const int run_width = gfx::GetStringWidth(run, font);
    // Each run gets all the width still left, and the next one starts after its measured width.
    canvas->DrawStringRect(run, font, color, gfx::Rect(x, 0, width() - x, height()));
    x += run_width;
  }
}

BEGIN_METADATA(OmniboxTextView, "redoze/browser/ui/views/omnibox/omnibox_text_view")

OmniboxActionButton::OmniboxActionButton(scoped_refptr<OmniboxAction> action,
                                         PressedCallback callback)
    : views::Button(std::move(callback)),
      action_(std::move(action)),
      label_(action_->GetLabelStrings().hint) {
  // The label is read from action_, not from the parameter, which has already been moved from;
  // action_ must therefore stay declared before label_. The action must not be null, which
  // SetMatch sees to.
  SetTooltipText(label_);
}

OmniboxActionButton::~OmniboxActionButton() = default;

void OmniboxActionButton::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  // The base class fills the node first, so that the name and description set here are the ones
  // that stand.
  views::Button::GetAccessibleNodeData(node_data);
  node_data->SetName(label_);
  node_data->SetDescription(action_->GetLabelStrings().accessibility_hint);
}

void OmniboxActionButton::SetFocusedLook(bool focused) {
  if (focused_look_ != focused) {
    focused_look_ = focused;
    SchedulePaint();
  }
}

// The 6 added to the text is the gap between icon and label, which OnPaint uses too. A label 50
// wide gives 16 + 16 + 56 = 88; OnPaint then starts the text at 30 and has 88 - 30 - 8 = 50 for
// it. Without a label the width is 32.
gfx::Size OmniboxActionButton::CalculatePreferredSize() const {
  const int text = label_.empty() ? 0 : gfx::GetStringWidth(label_, gfx::FontList()) + 6;
  return {kButtonPadding * 2 + kIconSize + text, kHeight};
}

void OmniboxActionButton::OnPaint(gfx::Canvas* canvas) {
  const SkColor border = GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY);
  const SkColor foreground = GetColor(kColorLocationBarForeground, SK_ColorBLACK);
  const gfx::Rect pill = GetLocalBounds();
  if (is_hovered() || focused_look_) {
    canvas->FillRoundRect(pill, pill.height() / 2,
                          GetColor(kColorTabBackgroundInactiveHover, 0x14000000));
  }
  // The keyboard's focus shows as a ring in the focus colour.
  canvas->DrawRoundRect(pill, pill.height() / 2, focused_look_ ? 2 : 1,
                        focused_look_ ? GetColor(ui::kColorFocusableBorderFocused, 0xFF1A73E8)
                                      : border);
  const gfx::Point icon_origin(kButtonPadding, (height() - kIconSize) / 2);
  if (const gfx::VectorIcon* icon = action_->GetVectorIcon()) {
    gfx::PaintVectorIcon(canvas, *icon, icon_origin, kIconSize, foreground);
  } else {
    // The popup's own: an arrow into a box.
    const gfx::Point c(icon_origin.x + kIconSize / 2, icon_origin.y + kIconSize / 2);
    // The fallback glyph is drawn around the centre of the same 16 by 16 square that an action's
    // own icon would fill.
    canvas->DrawRoundRect(gfx::Rect(c.x - 7, c.y - 6, 14, 12), 2, 1, foreground);
    canvas->StrokePolyline({{c.x - 4, c.y}, {c.x + 4, c.y}}, 2, foreground);
    canvas->StrokePolyline({{c.x + 1, c.y - 3}, {c.x + 4, c.y}, {c.x + 1, c.y + 3}}, 2,
                           foreground);
  }
  if (!label_.empty()) {
    const int x = kButtonPadding + kIconSize + 6;
    canvas->DrawStringRect(label_, gfx::FontList(), foreground,
                           gfx::Rect(x, 0, std::max(0, width() - x - kButtonPadding), height()));
  }
}

BEGIN_METADATA(OmniboxActionButton, "redoze/browser/ui/views/omnibox/omnibox_result_view")

OmniboxResultView::OmniboxResultView(OmniboxPopupViewViews* popup, size_t model_index)
    : popup_(popup), model_index_(model_index) {
  // The icon view is a plain view that paints nothing. It reserves the column, and its visibility
  // tells OnPaint whether to draw the icon.
  icon_view_ = AddChildView(std::make_unique<views::View>());
  icon_view_->SetPreferredSize(gfx::Size(kIconColumn, kRowHeight));
  contents_view_ = AddChildView(std::make_unique<OmniboxTextView>());
  description_view_ = AddChildView(std::make_unique<OmniboxTextView>());
}

OmniboxResultView::~OmniboxResultView() = default;

void OmniboxResultView::SetMatch(const AutocompleteMatch& match) {
  match_ = match;
  // The swap only changes which text view shows which text; each text keeps its own classes, as
  // their offsets are meaningless for the other.
  const bool swap = match_.swap_contents_and_description;
  contents_view_->SetText(swap ? match_.description : match_.contents,
                          swap ? match_.description_class : match_.contents_class);
  description_view_->SetText(swap ? match_.contents : match_.description,
                             swap ? match_.contents_class : match_.description_class);
  // Buttons belong to the previous match. They leave the view tree before the list is cleared,
  // because the list holds only plain pointers to them.
  for (OmniboxActionButton* button : action_buttons_) {
    RemoveChildViewT(button);
  }
  action_buttons_.clear();
  for (size_t i = 0; i < match_.actions.size(); ++i) {
    const scoped_refptr<OmniboxAction>& action = match_.actions[i];
    // Null actions get no button, but i still counts them: for actions A, null, B the second
    // button carries index 2. The omnibox view checks that index against the model's own list.
    if (!action) {
      continue;
    }
    action_buttons_.push_back(AddChildView(std::make_unique<OmniboxActionButton>(
        action, base::BindRepeating(
                    [](OmniboxPopupViewViews* popup, size_t line, size_t index,
                       scoped_refptr<OmniboxAction> action) {
                      if (popup && popup->omnibox_view()) {
                        popup->omnibox_view()->OnActionButtonPressed(line, index, action);
                      }
                    },
                    popup_, model_index_, i, action))));
  }
  // New buttons start without the focused look, so it is worked out again for them here.
  OnSelectionStateChanged();
  InvalidateLayout();
  SchedulePaint();
}

void OmniboxResultView::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kListBoxOption;
  // Uses the match's own order, contents before description, even when the row shows them swapped.
  // Empty parts add no comma.
  std::u16string name = match_.contents;
  for (const std::u16string* part : std::initializer_list<const std::u16string*>{
           &match_.description,
        match_.takeover_action ? &match_.takeover_action->GetLabelStrings().accessibility_suffix
                               : nullptr}) {
    if (part && !part->empty()) {
      name += (name.empty() ? u"" : u", ") + *part;
    }
  }
  node_data->SetName(name, ax::mojom::NameFrom::kContents);
}

void OmniboxResultView::OnSelectionStateChanged() {
  OmniboxEditModel* model = popup_ ? popup_->model() : nullptr;
  const bool selected = IsSelected();
  for (OmniboxActionButton* button : action_buttons_) {
    // Looks up the action's position in the match instead of the button's position in the row,
    // since the two differ once a null action has been skipped.
    const size_t index = static_cast<size_t>(
        std::find(match_.actions.begin(), match_.actions.end(), button->action()) -
        match_.actions.begin());
    button->SetFocusedLook(selected && model && model->focused_action() == index);
  }
  SchedulePaint();
}

bool OmniboxResultView::IsSelected() const {
  OmniboxEditModel* model = popup_ ? popup_->model() : nullptr;
  return model && model->selected_line() == model_index_;
}

gfx::Size OmniboxResultView::CalculatePreferredSize() const {
  // A row that has been given a layout manager leaves both its size and its layout to it; the
  // fixed arrangement applies only without one.
  if (GetLayoutManager()) {
    return View::CalculatePreferredSize();
  }
  return {400, kRowHeight};
}

void OmniboxResultView::Layout() {
  if (GetLayoutManager()) {
    View::Layout();
    return;
  }
  icon_view_->SetBounds(0, 0, kIconColumn, height());
  // The buttons from the trailing end; the texts take what is left.
  int trailing = width() - 8;
  // Goes backwards so that the last action ends up at the trailing edge while the buttons still
  // read in the match's order. In a row 600 wide, one button of 88 takes 504 to 592 and leaves
  // trailing at 498.
  for (auto it = action_buttons_.rbegin(); it != action_buttons_.rend(); ++it) {
    const gfx::Size size = (*it)->GetPreferredSize();
    trailing -= size.width();
    (*it)->SetBounds(trailing, (height() - size.height()) / 2, size.width(), size.height());
    trailing -= kButtonSpacing;
  }
  const int text_end = action_buttons_.empty() ? width() : trailing;
  // The contents get their wanted width first and the description the rest. With text_end at 498
  // and contents 200 wide, the contents cover 40 to 240, and the description starts at 252 and is
  // 238 wide.
  const int contents_width =
      std::min(contents_view_->GetPreferredSize().width(), text_end - kIconColumn - 8);
  contents_view_->SetBounds(kIconColumn, 0, std::max(0, contents_width), height());
  const int description_x = kIconColumn + contents_width + 12;
  description_view_->SetBounds(description_x, 0, std::max(0, text_end - description_x - 8),
                               height());
  View::Layout();
}

void OmniboxResultView::OnPaint(gfx::Canvas* canvas) {
  // Painted before the icon and the child views, so the highlight lies behind them.
  if (IsSelected()) {
    canvas->FillRect(GetLocalBounds(), GetColor(kColorTabBackgroundInactiveHover, 0x14000000));
  }
  // Hiding the icon view drops only the icon; the highlight above is still painted.
  if (!icon_view_->GetVisible()) {
    return;
  }
  // The icon: a search glass for searches, a globe for addresses.
  const SkColor color = GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY);
  const gfx::Point c(kIconColumn / 2, height() / 2);
  // The order of the branches matters: a bookmark type without a valid address is a command, so it
  // is tested before the plain bookmark, which gets a star. Whatever matches no branch gets the
  // globe.
  if (AutocompleteMatch::IsSearchType(match_.type)) {
    canvas->StrokeCircleWithGradient({c.x - 1, c.y - 1}, 5, 1.6, {0, 0}, {1, 1},
                                     {{0, color}, {1, color}});
    canvas->StrokePolyline({{c.x + 3, c.y + 3}, {c.x + 7, c.y + 7}}, 1.6, color);
  } else if (match_.type == AutocompleteMatchType::BOOKMARK_TITLE && !match_.destination_url.is_valid()) {
    // A command: a chevron.
    canvas->StrokePolyline({{c.x - 4, c.y - 5}, {c.x + 2, c.y}, {c.x - 4, c.y + 5}}, 2,
                           color);
  } else if (match_.type == AutocompleteMatchType::BOOKMARK_TITLE) {
    canvas->FillPolygon({{c.x, c.y - 7}, {c.x + 2, c.y - 2}, {c.x + 7, c.y - 2},
                         {c.x + 3, c.y + 1}, {c.x + 5, c.y + 6}, {c.x, c.y + 3},
                         {c.x - 5, c.y + 6}, {c.x - 3, c.y + 1}, {c.x - 7, c.y - 2},
                         {c.x - 2, c.y - 2}},
                        color);
  } else {
    canvas->StrokeCircleWithGradient(c, 7, 1.5, {0, 0}, {1, 1}, {{0, color}, {1, color}});
    canvas->DrawLine({c.x - 7, c.y}, {c.x + 7, c.y}, color);
    canvas->DrawLine({c.x, c.y - 7}, {c.x, c.y + 7}, color);
  }
}

BEGIN_METADATA(OmniboxResultView, "redoze/browser/ui/views/omnibox/omnibox_result_view")
