#include "redoze/browser/ui/views/omnibox/omnibox_result_view.h"

#include "components/omnibox/browser/omnibox_edit_model.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/omnibox/omnibox_popup_view_views.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/views/layout/box_layout.h"

namespace {

constexpr int kIconColumn = 40;

gfx::FontList FontFor(int style) {
  return style & ACMatchClassification::MATCH
             ? gfx::FontList().Derive(1, gfx::FontList::Weight::kBold)
             : gfx::FontList().DeriveWithSizeDelta(1);
}

}  // namespace

OmniboxTextView::OmniboxTextView() = default;
OmniboxTextView::~OmniboxTextView() = default;

void OmniboxTextView::SetText(const std::u16string& text, const ACMatchClassifications& classes) {
  text_ = text;
  classes_ = classes.empty() ? ACMatchClassifications{{0, ACMatchClassification::NONE}} : classes;
  PreferredSizeChanged();
  SchedulePaint();
}

gfx::Size OmniboxTextView::CalculatePreferredSize() const {
  int width = 0;
  for (size_t i = 0; i < classes_.size(); ++i) {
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
    if (style & ACMatchClassification::URL) {
      color = GetColor(kColorLinkForeground, 0xFF1A73E8);
    } else if (style & ACMatchClassification::DIM) {
      color = GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY);
    }
    const int run_width = gfx::GetStringWidth(run, font);
    canvas->DrawStringRect(run, font, color, gfx::Rect(x, 0, width() - x, height()));
    x += run_width;
  }
}

BEGIN_METADATA(OmniboxTextView, "redoze/browser/ui/views/omnibox/omnibox_text_view")

OmniboxResultView::OmniboxResultView(OmniboxPopupViewViews* popup, size_t model_index)
    : popup_(popup), model_index_(model_index) {
  icon_view_ = AddChildView(std::make_unique<views::View>());
  icon_view_->SetPreferredSize(gfx::Size(kIconColumn, kRowHeight));
  contents_view_ = AddChildView(std::make_unique<OmniboxTextView>());
  description_view_ = AddChildView(std::make_unique<OmniboxTextView>());
}

OmniboxResultView::~OmniboxResultView() = default;

void OmniboxResultView::SetMatch(const AutocompleteMatch& match) {
  match_ = match;
  const bool swap = match_.swap_contents_and_description;
  contents_view_->SetText(swap ? match_.description : match_.contents,
                          swap ? match_.description_class : match_.contents_class);
  description_view_->SetText(swap ? match_.contents : match_.description,
                             swap ? match_.contents_class : match_.description_class);
  InvalidateLayout();
  SchedulePaint();
}

void OmniboxResultView::OnSelectionStateChanged() {
  SchedulePaint();
}

bool OmniboxResultView::IsSelected() const {
  OmniboxEditModel* model = popup_ ? popup_->model() : nullptr;
  return model && model->selected_line() == model_index_;
}

gfx::Size OmniboxResultView::CalculatePreferredSize() const {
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
  const int contents_width =
      std::min(contents_view_->GetPreferredSize().width(), width() - kIconColumn - 8);
  contents_view_->SetBounds(kIconColumn, 0, std::max(0, contents_width), height());
  const int description_x = kIconColumn + contents_width + 12;
  description_view_->SetBounds(description_x, 0, std::max(0, width() - description_x - 8),
                               height());
  View::Layout();
}

void OmniboxResultView::OnPaint(gfx::Canvas* canvas) {
  if (IsSelected()) {
    canvas->FillRect(GetLocalBounds(), GetColor(kColorTabBackgroundInactiveHover, 0x14000000));
  }
  if (!icon_view_->GetVisible()) {
    return;
  }
  // The icon: a search glass for searches, a globe for addresses.
  const SkColor color = GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY);
  const gfx::Point c(kIconColumn / 2, height() / 2);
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
