/*
 * Stacks one row for each infobar of a manager and lays a thin shadow under the last.
 * ChangeInfoBarManager discards the rows and builds them again, through the row factory if it
 * yields one and as plain rows otherwise. The rows are not stored apart: Rows picks them out of
 * the child views whenever sizes or positions are needed.
 */
#include "redoze/browser/ui/views/infobars/infobar_container_view.h"

#include <algorithm>

#include "components/infobars/core/infobar_manager.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/font_list.h"

namespace {

// The platform's shadow under the infobars: a soft line.
class ContentShadow : public views::View {
 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    for (int i = 0; i < height(); ++i) {
      // Each line down is fainter by 12: at the height of 3 the container gives, the alphas are
      // 48, 36 and 24. The fifth line would reach 0, so the formula suits only a few lines.
      canvas->FillRect(gfx::Rect(0, i, width(), 1), SkColorSetARGB(0x30 - i * 0x0C, 0, 0, 0));
    }
  }
};

// A plain row: the delegate's message.
class PlainInfoBarView : public InfoBarView {
 public:
  using InfoBarView::InfoBarView;

 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    // The base paints the background and marks first, or it would cover the message. In a row of
    // 400 the text runs from 40 to 364; below 76 its width is held at 0.
    InfoBarView::OnPaint(canvas);
    canvas->DrawStringRect(delegate()->GetMessageText(), gfx::FontList(),
                           GetColor(kColorInfoBarForeground, SK_ColorBLACK),
                           gfx::Rect(GetStartX(), 0, std::max(0, GetEndX() - GetStartX()), height()));
  }
};

}  // namespace

InfoBarView::InfoBarView(infobars::InfoBarManager* owner, infobars::ConfirmInfoBarDelegate* delegate)
    : owner_(owner), delegate_(delegate) {}

InfoBarView::~InfoBarView() = default;

void InfoBarView::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect b = GetLocalBounds();
  canvas->FillRect(b, GetColor(kColorInfoBarBackground, 0xFFEEF3FF));
  canvas->FillRect(gfx::Rect(0, b.height() - 1, b.width(), 1), GetColor(kColorInfoBarSeparator));
  // An information mark at the start.
  canvas->FillCircle({20, b.height() / 2}, 9, GetColor(ui::kColorAccent, 0xFF1A73E8));
  canvas->FillRect(gfx::Rect(19, b.height() / 2 - 1, 2, 6), SK_ColorWHITE);
  canvas->FillRect(gfx::Rect(19, b.height() / 2 - 5, 2, 2), SK_ColorWHITE);
  // The close box at the end.
  const int cx = b.width() - 18;
  // The cross is centred in the 36 that GetEndX keeps free: at 382 in a row of 400.
  const int cy = b.height() / 2;
  const SkColor x = GetColor(ui::kColorSecondaryForeground, SK_ColorGRAY);
  canvas->DrawLine({cx - 4, cy - 4}, {cx + 4, cy + 4}, x);
  canvas->DrawLine({cx - 4, cy + 4}, {cx + 4, cy - 4}, x);
}

BEGIN_METADATA(InfoBarView, "redoze/browser/ui/views/infobars/infobar_view")

InfoBarContainerView::InfoBarContainerView() {
  content_shadow_ = AddChildView(std::make_unique<ContentShadow>());
}

InfoBarContainerView::~InfoBarContainerView() = default;

std::vector<InfoBarView*> InfoBarContainerView::Rows() const {
  std::vector<InfoBarView*> rows;
  for (views::View* child : children()) {
    // The class test leaves out the shadow, which is a child too.
    if (child->IsViewClass<InfoBarView>()) {
      rows.push_back(static_cast<InfoBarView*>(child));
    }
  }
  return rows;
}

void InfoBarContainerView::ChangeInfoBarManager(infobars::InfoBarManager* manager) {
  manager_ = manager;
  // Rows returns a separate list, so removing children does not upset the loop. Passing the same
  // manager again also rebuilds, which is how added or removed infobars show up.
  for (InfoBarView* row : Rows()) {
    RemoveChildViewT(row);
  }
  if (manager_) {
    for (size_t i = 0; i < manager_->infobar_count(); ++i) {
      infobars::ConfirmInfoBarDelegate* delegate = manager_->infobar_at(i);
      std::unique_ptr<InfoBarView> row = row_factory_ ? row_factory_(manager_, delegate) : nullptr;
      if (!row) {
        row = std::make_unique<PlainInfoBarView>(manager_, delegate);
      }
      // Row i becomes child i, which keeps the manager's order and pushes the constructor's shadow
      // behind the rows.
      AddChildViewAt(std::move(row), i);
    }
  }
  PreferredSizeChanged();
}

gfx::Size InfoBarContainerView::CalculatePreferredSize() const {
  int height = 0;
  for (InfoBarView* row : Rows()) {
    height += row->GetPreferredSize().height();
  }
  // The shadow is not counted: two rows of 40 give 80, and Layout puts the shadow at 80 to 83,
  // beyond this height.
  return gfx::Size(400, height);
}

void InfoBarContainerView::Layout() {
  int y = 0;
  for (InfoBarView* row : Rows()) {
    const int h = row->GetPreferredSize().height();
    row->SetBounds(0, y, width(), h);
    y += h;
  }
  if (content_shadow_) {
    // Just below the last row (drawn over the page's top edge).
    content_shadow_->SetBounds(0, y, width(), y > 0 ? 3 : 0);
  }
}

BEGIN_METADATA(InfoBarContainerView, "redoze/browser/ui/views/infobars/infobar_container_view")
