/*
 * Paints a page from what its contents report, passes pointer moves to the page's main frame, and
 * divides an area between a page and its docked tools. Painting goes from OnPaint, which clips and
 * moves the origin, to PaintPage, which picks one of four looks: no contents, new tab, outline, or
 * title over filler lines. SetWebContents keeps the contents twice: as a raw pointer for painting
 * and mouse events, and as a weak one for giving back the focus host role. ContentsLayoutManager
 * stores a strategy and applies it at each Layout.
 */
#include "redoze/browser/ui/views/frame/contents_web_view.h"

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "ui/gfx/font_list.h"

ContentsWebView::ContentsWebView() {
  SetFocusBehavior(true);
}

ContentsWebView::~ContentsWebView() {
  // The role is given back only while this view still holds it: another view may have become the
  // host since, and its registration must stay.
  if (content::WebContents* hosted = hosted_.get(); hosted && hosted->GetFocusHost() == this) {
    hosted->SetFocusHost(nullptr);
  }
}

void ContentsWebView::SetWebContents(content::WebContents* contents) {
  // Setting the contents already shown does nothing: no new registration and no repaint.
  if (web_contents_ == contents) {
    return;
  }
  // The old contents are released before the new ones are taken, so that focusing a page no longer
  // shown here does not focus this view.
  if (content::WebContents* hosted = hosted_.get(); hosted && hosted->GetFocusHost() == this) {
    hosted->SetFocusHost(nullptr);
  }
  hosted_ = nullptr;
  web_contents_ = contents;
  if (contents) {
    contents->SetFocusHost(this);
    hosted_ = contents->GetWeakPtr();
  }
  SchedulePaint();
}

void ContentsWebView::FocusWebContents() {
  RequestFocus();
}

void ContentsWebView::OnFocus() {}

void ContentsWebView::OnMouseMoved(const ui::MouseEvent& event) {
  if (content::RenderFrameHost* frame =
          web_contents_ ? web_contents_->GetPrimaryMainFrame() : nullptr) {
    content::WebMouseEvent move;
    move.type = content::WebMouseEvent::Type::kMouseMove;
    move.x = event.location().x;
    move.y = event.location().y;
    frame->GetRenderWidgetHost()->ForwardMouseEvent(move);
  }
}

void ContentsWebView::OnMouseExited(const ui::MouseEvent& event) {
  // Off the page, the pointer rests on none of its links.
  if (content::RenderFrameHost* frame =
          web_contents_ ? web_contents_->GetPrimaryMainFrame() : nullptr) {
    frame->MoveMouseOver(std::string());
  }
}

void ContentsWebView::OnPaint(gfx::Canvas* canvas) {
  // Inside the border (a split-view tile's), which is already painted.
  const gfx::Rect b = GetContentsBounds();
  // The clip comes before the move because b is in the view's coordinates; after it, b's origin
  // would count twice. With b at 4,4 and 200x100, PaintPage draws from 0,0 and lands at 4,4.
  // Restore undoes both.
  canvas->Save();
  canvas->ClipRect(b);
  canvas->Translate({b.x(), b.y()});
  PaintPage(canvas, gfx::Rect(b.size()));
  canvas->Restore();
}

void ContentsWebView::PaintPage(gfx::Canvas* canvas, const gfx::Rect& b) {
  // One radius serves all four corners: the first entry, with its fraction cut off, so 7.5 paints
  // as 7.
  const int radius = static_cast<int>(radii_[0]);
  if (!web_contents_) {
    canvas->FillRoundRect(b, radius, GetColor(kColorWebContentsBackground, SK_ColorWHITE));
    return;
  }
  const GURL& url = web_contents_->GetVisibleURL();
  // An empty URL counts as the new tab page too. Otherwise the whole spec must match, so the same
  // address with a query or fragment is painted as a document.
  const bool new_tab = url.is_empty() || url.spec() == "redoze://newtab/";
  if (new_tab) {
    // The new tab page: a night sky with the protection stats.
    canvas->FillRoundRect(b, radius, GetColor(kColorNewTabPageBackground, 0xFF2B3A67));
    const SkColor text = GetColor(kColorNewTabPageText, SK_ColorWHITE);
    const int cx = b.width() / 2;
    // Everything on the page hangs from this line: in a view 800 high it is at 200, the figures
    // start at 280, their labels at 316 and the tiles at 380.
    const int top = b.height() / 4;
    canvas->DrawStringRect(u"12:00", gfx::FontList().Derive(27, gfx::FontList::Weight::kSemibold),
                           text, gfx::Rect(0, top, b.width(), 50), gfx::Canvas::TEXT_ALIGN_CENTER);
    const struct {
      const char16_t* value;
      const char16_t* label;
    } stats[] = {{u"1,284", u"Trackers & ads blocked"}, {u"38 MB", u"Bandwidth saved"},
                 {u"2 min", u"Time saved"}};
    for (int i = 0; i < 3; ++i) {
      // Three columns of 180, centred on cx: with cx at 500 they start at 230, 410 and 590, and
      // the last ends at 770.
      const int x = cx - 270 + i * 180;
      canvas->DrawStringRect(stats[i].value, gfx::FontList().Derive(13, gfx::FontList::Weight::kSemibold),
                             i == 0 ? 0xFFFB8C6B : (i == 1 ? 0xFF82E0C4 : text),
                             gfx::Rect(x, top + 80, 180, 34), gfx::Canvas::TEXT_ALIGN_CENTER);
      canvas->DrawStringRect(stats[i].label, gfx::FontList().DeriveWithSizeDelta(-1), 0xCCFFFFFF,
                             gfx::Rect(x, top + 116, 180, 18), gfx::Canvas::TEXT_ALIGN_CENTER);
    }
    for (int i = 0; i < 6; ++i) {
      // Six slots of 92, centred the same way. The 14 centres a tile of 64 in its slot, so with cx
      // at 500 the tiles start at 238, 330 and so on up to 698.
      const gfx::Rect tile(cx - 3 * 92 + i * 92 + 14, top + 180, 64, 64);
      canvas->FillRoundRect(tile, 14, 0x33FFFFFF);
      canvas->FillCircle(tile.CenterPoint(), 14, 0xE6FFFFFF);
    }
    return;
  }
  canvas->FillRoundRect(b, radius, GetColor(kColorWebContentsBackground, SK_ColorWHITE));
  // A document: what its renderer says it shows, once it said.
  if (!web_contents_->GetPageOutline().empty()) {
    PaintOutline(canvas, b, web_contents_->GetPageOutline());
    return;
  }
  // Until then, the page's title as a heading over lines of text.
  const int margin = std::max(24, (b.width() - 760) / 2);
  // The column is at most 760 wide: a view of 1000 gets margins of 120, while one of 700 falls
  // back to margins of 24 and a column of 652.
  const int width = b.width() - 2 * margin;
  const std::u16string title = Tab::TitleFor(web_contents_);
  canvas->DrawStringRect(title, gfx::FontList().Derive(13, gfx::FontList::Weight::kBold),
                         0xFF202124, gfx::Rect(margin, 40, width, 40));
  canvas->DrawStringRect(base::UTF8ToUTF16(url.spec()), gfx::FontList().DeriveWithSizeDelta(-1),
                         0xFF5F6368, gfx::Rect(margin, 84, width, 18));
  int y = 124;
  for (int i = 0; y < b.height() - 40 && i < 40; ++i) {
    // Every fifth line ends a paragraph at two thirds of the width, with a wider gap after it. The
    // others are shortened by a fixed pattern, so the edge is ragged yet the same at each repaint:
    // a width of 760 gives 760, 723, 746, 709 and 506.
    const int line = (i % 5 == 4) ? width * 2 / 3 : width - (i * 37) % 60;
    canvas->FillRoundRect(gfx::Rect(margin, y, line, 10), 5, 0xFFE8EAED);
    y += (i % 5 == 4) ? 34 : 20;
  }
}

void ContentsWebView::PaintOutline(gfx::Canvas* canvas, const gfx::Rect& b,
                                   const std::vector<content::WebContents::PageOutlineBlock>& outline) {
  using Kind = content::WebContents::PageOutlineBlock::Kind;
  // A narrow view (a bubble's page) keeps a narrow margin.
  const int margin = b.width() < 500 ? 16 : std::max(24, (b.width() - 760) / 2);
  const int width = b.width() - 2 * margin;
  const gfx::FontList base;
  int y = b.width() < 500 ? 14 : 32;
  for (const content::WebContents::PageOutlineBlock& block : outline) {
    // Only a block's top is tested. One that starts above this limit may run past the bottom,
    // where the clip set in OnPaint cuts it.
    if (y >= b.height() - 8) {
      break;
    }
    switch (block.kind) {
      case Kind::kHeading: {
        // Indexed by heading level, which must be 0 to 6: level 1 is 9 larger than the base font,
        // levels 5 and 6 differ from text by weight alone.
        static constexpr int kSizeDelta[] = {0, 9, 6, 3, 1, 0, 0};
        const gfx::FontList font = base.Derive(kSizeDelta[block.level], gfx::FontList::Weight::kBold);
        canvas->DrawStringRect(block.text, font, 0xFF202124,
                               gfx::Rect(margin, y, width, font.GetHeight() + 4));
        y += font.GetHeight() + 12;
        break;
      }
      case Kind::kText:
      case Kind::kListItem: {
        const int indent = block.kind == Kind::kListItem ? 14 : 0;
        // The indent doubles as the mark of a list item. The bullet sits in the room it opens, and
        // the text narrows by as much, keeping its right edge.
        if (indent) {
          canvas->FillCircle(gfx::Point(margin + 4, y + base.GetHeight() / 2 + 1), 2, 0xFF5F6368);
        }
        canvas->DrawStringRect(block.text, base, 0xFF3C4043,
                               gfx::Rect(margin + indent, y, width - indent, base.GetHeight() + 4));
        y += base.GetHeight() + 8;
        break;
      }
      case Kind::kButton: {
        // The label gets 14 on each side, up to the column's width: a label 60 wide makes a button
        // of 88.
        const int w = std::min(width, gfx::GetStringWidth(block.text, base) + 28);
        const gfx::Rect button(margin, y, w, base.GetHeight() + 12);
        canvas->FillRoundRect(button, 6, 0xFFF1F3F4);
        canvas->DrawRoundRect(button, 6, 1, 0xFFDADCE0);
        canvas->DrawStringRect(block.text, base, 0xFF1A73E8, button, gfx::Canvas::TEXT_ALIGN_CENTER);
        y += button.height() + 8;
        break;
      }
      case Kind::kCheck:
      case Kind::kChecked: {
        // The box does not grow with the font, so the step is fixed: from y 100 it covers 102 to
        // 116, and the next block starts at 124.
        const gfx::Rect box(margin, y + 2, 14, 14);
        if (block.kind == Kind::kChecked) {
          canvas->FillRoundRect(box, 3, 0xFF1A73E8);
        } else {
          canvas->DrawRoundRect(box, 3, 1, 0xFF5F6368);
        }
        y += 24;
        break;
      }
      case Kind::kField: {
        const gfx::Rect field(margin, y, std::min(width, 280), base.GetHeight() + 12);
        canvas->DrawRoundRect(field, 4, 1, 0xFFBDC1C6);
        canvas->DrawStringRect(block.text, base, 0xFF5F6368,
                               gfx::Rect(field.x() + 8, field.y(), field.width() - 16, field.height()));
        y += field.height() + 8;
        break;
      }
    }
  }
}

BEGIN_METADATA(ContentsWebView, "redoze/browser/ui/views/frame/contents_web_view")

void ApplyDevToolsContentsResizingStrategy(const DevToolsContentsResizingStrategy& strategy,
                                           const gfx::Size& area, gfx::Rect* devtools_bounds,
                                           gfx::Rect* contents_bounds) {
  *devtools_bounds = gfx::Rect(area);
  // Empty bounds mean no docked tools only while the page is not hidden; a hidden page gets an
  // empty rectangle and the tools keep the whole area. When docked, the tools' rectangle also
  // stays the full area, with the page's inside it: for 1000x800 and page bounds of 1000x500, the
  // two overlap in those 500 rows.
  if (strategy.bounds.IsEmpty() && !strategy.hide_inspected_contents) {
    // No docked tools: the page takes the area.
    *contents_bounds = gfx::Rect(area);
    *devtools_bounds = gfx::Rect();
    return;
  }
  *contents_bounds = strategy.hide_inspected_contents ? gfx::Rect() : strategy.bounds;
}

ContentsLayoutManager::ContentsLayoutManager(views::View* devtools_view, views::View* contents_view,
                                             views::View* watermark_view)
    : devtools_view_(devtools_view), contents_view_(contents_view), watermark_view_(watermark_view) {}

ContentsLayoutManager::~ContentsLayoutManager() = default;

// A strategy set earlier takes effect here, since its setter only stores it. The tools and
// contents views must not be null; the watermark may be, and otherwise covers exactly the page.
void ContentsLayoutManager::Layout(views::View* host) {
  gfx::Rect devtools;
  gfx::Rect contents;
  ApplyDevToolsContentsResizingStrategy(strategy_, host->bounds().size(), &devtools, &contents);
  devtools_view_->SetBoundsRect(devtools);
  contents_view_->SetBoundsRect(contents);
  if (watermark_view_) {
    watermark_view_->SetBoundsRect(contents);
  }
}
