/*
 * Treats a stored title as the open state: a non-empty title means open. Open(), SetContentView()
 * and AddHeaderView() swap the title, content and header, and each asks for a new size or layout.
 * Layout() and OnPaint() inset the same margins and share a 46 pixel header strip, so their
 * numbers must change together.
 */
#include "redoze/browser/ui/views/side_panel/side_panel.h"

#include "base/task/sequenced_task_runner.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include <algorithm>

#include "ui/gfx/font_list.h"

SidePanel::SidePanel() {
  SetVisible(false);
}

SidePanel::~SidePanel() = default;

void SidePanel::Open(const std::u16string& entry_title) {
  entry_title_ = entry_title;
  // The title changes even when the owner controls visibility, so HasCurrentEntry() can be false
  // while the view still shows.
  if (!owner_controls_visibility_) {
    SetVisible(!entry_title_.empty());
  }
  // The preferred width follows the title, 320 or 0, so the parent has to ask again.
  PreferredSizeChanged();
}

void SidePanel::Close() {
  Open(std::u16string());
}

void SidePanel::SetPanelOnLeft(bool on_left) {
  on_left_ = on_left;
  InvalidateLayout();
}

void SidePanel::SetContentView(std::unique_ptr<views::View> content) {
  if (content_view_) {
    // Deleted once the current task is done: the content's own close
    // button may be what closes the panel.
    base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE,
                                                               RemoveChildViewT(content_view_));
    content_view_ = nullptr;
  }
  if (content) {
    // Index 0 keeps the content ahead of the header, which therefore paints over it.
    content_view_ = AddChildViewAt(std::move(content), 0);
  }
  InvalidateLayout();
}

void SidePanel::AddHeaderView(std::unique_ptr<views::View> header) {
  if (header_view_) {
    RemoveChildViewT(header_view_);
  }
  header_view_ = header ? AddChildView(std::move(header)) : nullptr;
  InvalidateLayout();
}

void SidePanel::Layout() {
  gfx::Rect b = GetLocalBounds();
  b.Inset(*GetProperty(views::kMarginsKey));
  constexpr int kHeaderHeight = 46;
  if (header_view_) {
    // A 320 wide area gives a 288 wide header; max() stops a narrow one going negative.
    header_view_->SetBounds(b.x() + 16, b.y() + 8, std::max(0, b.width() - 32), 32);
  }
  if (content_view_) {
    content_view_->SetBounds(b.x(), b.y() + kHeaderHeight, b.width(),
                             std::max(0, b.height() - kHeaderHeight));
  }
}

gfx::Size SidePanel::CalculatePreferredSize() const {
  return HasCurrentEntry() ? gfx::Size(kDefaultWidth, 0) : gfx::Size();
}

void SidePanel::OnPaint(gfx::Canvas* canvas) {
  const gfx::Insets margins = *GetProperty(views::kMarginsKey);
  gfx::Rect b = GetLocalBounds();
  b.Inset(margins);
  canvas->FillRoundRect(b, 6, GetColor(kColorSidePanelBackground, SK_ColorWHITE));
  // The title is painted by hand until a header view takes its place.
  if (!header_view_) {
    canvas->DrawStringRect(entry_title_,
                           gfx::FontList().Derive(2, gfx::FontList::Weight::kSemibold),
                           GetColor(kColorSidePanelHeader, SK_ColorBLACK),
                           gfx::Rect(b.x() + 16, b.y() + 8, b.width() - 32, 32));
  }
  canvas->FillRect(gfx::Rect(b.x(), b.y() + 46, b.width(), 1),
                   GetColor(kColorToolbarContentAreaSeparator));
  int y = b.y() + 62;
  // In a 200 high area starting at 0, rows land at 62 and 114; at 166 the test 210 < 200 fails.
  for (int i = 0; i < 8 && y + 44 < b.bottom(); ++i) {
    canvas->FillRoundRect(gfx::Rect(b.x() + 16, y, 36, 36), 6, 0xFFE8EAED);
    canvas->FillRoundRect(gfx::Rect(b.x() + 62, y + 4, b.width() - 92, 10), 5, 0xFFDADCE0);
    canvas->FillRoundRect(gfx::Rect(b.x() + 62, y + 22, (b.width() - 92) / 2, 8), 4, 0xFFE8EAED);
    y += 52;
  }
}

BEGIN_METADATA(SidePanel, "redoze/browser/ui/views/side_panel/side_panel")
