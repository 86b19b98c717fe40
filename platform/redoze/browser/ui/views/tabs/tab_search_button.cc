/*
 * Keeps a filtered snapshot of the window's tabs and the profile's closed entries, and lets the
 * user pick one from it. Rebuild fills rows_ from the tab strip model and the restore service and
 * selects the first match; the key, mouse and paint code then works on rows_ and selected_. Since
 * that snapshot can go stale, a chosen row is looked up again before anything is done with it, and
 * a row that is gone leads to a fresh Rebuild. The button owns a host, which observes the bubble's
 * widget so that its raw pointers are cleared when the bubble closes.
 */
#include "redoze/browser/ui/views/tabs/tab_search_button.h"

#include <algorithm>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "components/sessions/core/tab_restore_service.h"
#include "components/sessions/core/tab_restore_types.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/favicon/content_favicon_driver.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/sessions/browser_live_tab_context.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/tabs/tab.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/views/controls/textfield.h"

namespace {

constexpr int kPadding = 8;
constexpr int kFieldHeight = 32;

// Folds only A to Z; other code units pass through unchanged, so "Tab É" becomes "tab É". The
// needle and the texts it is searched in must both go through here for find() to compare like with
// like.
std::u16string Lower(const std::u16string& text) {
  std::u16string lower = text;
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c - u'A' + u'a');
    }
  }
  return lower;
}

}  // namespace

// The bubble's field: the keys that choose among the rows go to the bubble,
// every edit refilters.
class TabSearchBubbleView::SearchField : public views::Textfield {
 public:
  // The pointer is raw because the bubble owns this field as a child view, so the field does not
  // outlive it.
  explicit SearchField(TabSearchBubbleView* bubble) : bubble_(bubble) {
    SetPlaceholderText(u"Search tabs");
  }

  // The four keys handled here never reach the textfield and so leave its text alone. For other
  // keys the textfield acts first and GetText() is read afterwards, so the filter gets the text as
  // it stands after the edit.
  bool OnKeyPressed(const ui::KeyEvent& event) override {
    switch (event.key_code()) {
      case ui::VKEY_UP:
        bubble_->MoveSelection(-1);
        return true;
      case ui::VKEY_DOWN:
        bubble_->MoveSelection(1);
        return true;
      case ui::VKEY_RETURN:
        bubble_->ActivateSelected();
        return true;
      case ui::VKEY_ESCAPE:
        if (views::Widget* widget = bubble_->GetWidget()) {
          widget->Close();
        }
        return true;
      default:
        break;
    }
    const bool handled = views::Textfield::OnKeyPressed(event);
    if (handled) {
      bubble_->SetSearchText(GetText());
    }
    return handled;
  }

 private:
  TabSearchBubbleView* const bubble_;
};

// TabSearchBubbleView -------------------------------------------------------

TabSearchBubbleView::TabSearchBubbleView(views::View* anchor, Browser* browser, Arrow arrow)
    : views::BubbleDialogDelegateView(anchor, arrow), browser_(browser) {
  SetButtons(kNone);
  search_field_ = AddChildView(std::make_unique<SearchField>(this));
  // filter_ is still empty here, so the first list is unfiltered. The rows have to exist before
  // the bubble is sized, because CalculatePreferredSize counts them.
  Rebuild();
}

TabSearchBubbleView::~TabSearchBubbleView() = default;

void TabSearchBubbleView::SetSearchText(const std::u16string& text) {
  // A call from SearchField brings the text the field already holds, so the field is not rewritten
  // while the user types. A caller from outside gets its text put into the field as well.
  if (search_field_->GetText() != text) {
    search_field_->SetText(text);
  }
  filter_ = text;
  Rebuild();
  SchedulePaint();
}

// Each row is completed first and moved into rows_ only if it matches. The selection goes back to
// the first row, or to none for an empty list, so an index or a Row reference taken before this
// call must not be used after it.
void TabSearchBubbleView::Rebuild() {
  // The window's tabs now, in strip order; the model may have changed
  // since the bubble opened.
  rows_.clear();
  TabStripModel* model = browser_->tab_strip_model();
  const std::u16string needle = Lower(filter_);
  // The line break between title and address stops a match from running across both: a page titled
  // "Blue" is not found by "bluehttps", though "blue" and "https" each find it if its address
  // starts that way. An empty needle matches everything.
  auto matches = [&needle](const std::u16string& title, const GURL& url) {
    const std::u16string haystack =
        Lower(title) + u"\n" + Lower(base::UTF8ToUTF16(url.possibly_invalid_spec()));
    return needle.empty() || haystack.find(needle) != std::u16string::npos;
  };
  for (int i = 0; i < model->count(); ++i) {
    content::WebContents* contents = model->GetWebContentsAt(i);
    const GURL& url = contents->GetVisibleURL();
    // Named as the tab names itself in the strip.
    Row row;
    // A weak pointer, because the tab can close while the bubble still lists it; the row then
    // reads null instead of a dangling page.
    row.contents = contents->GetWeakPtr();
    row.title = Tab::TitleFor(contents);
    row.host = base::UTF8ToUTF16(url.host());
    row.active = i == model->active_index();
    if (auto* driver = favicon::ContentFaviconDriver::FromWebContents(contents)) {
      row.favicon = driver->GetFavicon();
      if (!row.favicon) {
        // Shown here: worth asking the site for.
        if (!favicon_observations_.IsObservingSource(driver)) {
          // Rebuild runs again on every edit, and a source must be added to the observation only
          // once, hence the check before it.
          favicon_observations_.AddObservation(driver);
        }
        driver->RequestFavicon();
      }
    }
    // The filter comes after the icon request, so icons are also asked for on behalf of tabs that
    // the current text hides.
    if (matches(row.title, url)) {
      rows_.push_back(std::move(row));
    }
  }
  // Then what the profile closed lately, newest first.
  if (sessions::TabRestoreService* restore =
          TabRestoreServiceFactory::GetForProfile(browser_->profile())) {
    for (const std::unique_ptr<sessions::tab_restore::Entry>& entry : restore->entries()) {
      Row row;
      row.closed_id = entry->id;
      GURL url;
      if (entry->type == sessions::tab_restore::TAB) {
        const auto& tab = static_cast<const sessions::tab_restore::Tab&>(*entry);
        const sessions::SerializedNavigationEntry* current = tab.current_navigation();
        // Without a current navigation there is neither a title nor an address to show or match,
        // so the entry gets no row.
        if (!current) {
          continue;
        }
        row.kind = Row::Kind::kClosedTab;
        url = current->virtual_url;
        row.title = current->title.empty() ? base::UTF8ToUTF16(url.spec()) : current->title;
        row.host = base::UTF8ToUTF16(url.host());
      } else {
        const auto& window = static_cast<const sessions::tab_restore::Window&>(*entry);
        row.kind = Row::Kind::kClosedWindow;
        // A window row shows its number of tabs as its title, such as "3 tabs", and the first
        // non-empty host among them. The filter is applied to the tabs' own titles and addresses,
        // not to this count.
        row.title = base::NumberToString16(static_cast<int>(window.tabs.size())) +
                    (window.tabs.size() == 1 ? u" tab" : u" tabs");
        // A window matches by any of its tabs.
        bool any = needle.empty();
        for (const std::unique_ptr<sessions::tab_restore::Tab>& tab : window.tabs) {
          if (const sessions::SerializedNavigationEntry* current = tab->current_navigation()) {
            if (row.host.empty()) {
              row.host = base::UTF8ToUTF16(current->virtual_url.host());
            }
            // One matching tab is enough, but the loop runs on, since a later tab may still have
            // to supply the host.
            any = any || matches(current->title, current->virtual_url);
          }
        }
        if (any) {
          rows_.push_back(std::move(row));
        }
        // Window rows are finished here. The check below is for single tabs: it reads url, which
        // stays empty for a window, and row, which may just have been moved from.
        continue;
      }
      if (matches(row.title, url)) {
        rows_.push_back(std::move(row));
      }
    }
  }
  selected_ = rows_.empty() ? std::nullopt : std::optional<size_t>(0);
}

void TabSearchBubbleView::MoveSelection(int delta) {
  if (rows_.empty()) {
    return;
  }
  const int count = static_cast<int>(rows_.size());
  const int current = selected_ ? static_cast<int>(*selected_) : 0;
  // Adding count before the second remainder keeps the result from going negative, so the
  // selection wraps at both ends. With 3 rows, Up from row 0 gives (-1 % 3 + 3) % 3 = 2, and Down
  // from row 2 gives 3 % 3 = 0.
  selected_ = static_cast<size_t>(((current + delta) % count + count) % count);
  SchedulePaint();
}

bool TabSearchBubbleView::ActivateSelected() {
  if (!selected_ || *selected_ >= rows_.size()) {
    return false;
  }
  // Closed rows branch off before the page pointer is read; theirs is never set, and they are
  // found by entry id.
  if (rows_[*selected_].kind != Row::Kind::kOpenTab) {
    return ReopenClosed(rows_[*selected_].closed_id);
  }
  // The tab may have closed or left the window since the list was made.
  content::WebContents* contents = rows_[*selected_].contents.get();
  TabStripModel* model = browser_->tab_strip_model();
  const int index = contents ? model->GetIndexOfWebContents(contents) : TabStripModel::kNoTab;
  if (index == TabStripModel::kNoTab) {
    // The bubble stays open with a current list and its first row selected, so the user can choose
    // again.
    Rebuild();
    SchedulePaint();
    return false;
  }
  model->ActivateTabAt(index);
  if (views::Widget* widget = GetWidget()) {
    widget->Close();
  }
  return true;
}

bool TabSearchBubbleView::ReopenClosed(sessions::SessionID id) {
  // The entry may have been reopened elsewhere since the list was made.
  sessions::TabRestoreService* restore = TabRestoreServiceFactory::GetForProfile(browser_->profile());
  // A profile without a restore service is treated like an entry that is no longer listed.
  const bool listed =
      restore && std::any_of(restore->entries().begin(), restore->entries().end(),
                             [id](const auto& entry) { return entry->id == id; });
  if (!listed) {
    Rebuild();
    SchedulePaint();
    return false;
  }
  restore->RestoreEntryById(BrowserLiveTabContext::FromBrowser(browser_), id,
                            sessions::RestoreDisposition::kUnknown);
  if (views::Widget* widget = GetWidget()) {
    widget->Close();
  }
  return true;
}

// Matches rows by page, not by index, since the list may have been rebuilt since the request. A
// tab that the filter hides has no row to update; the next Rebuild reads its icon from the driver.
void TabSearchBubbleView::OnFaviconUpdated(favicon::ContentFaviconDriver* driver) {
  for (Row& row : rows_) {
    if (row.kind == Row::Kind::kOpenTab && row.contents.get() == driver->web_contents()) {
      row.favicon = driver->GetFavicon();
      SchedulePaint();
    }
  }
}

void TabSearchBubbleView::OnFaviconDriverDestroyed(favicon::ContentFaviconDriver* driver) {
  // The source has to be dropped while the driver still exists, or the observation would later
  // unregister from a destroyed object.
  favicon_observations_.RemoveObservation(driver);
}

void TabSearchBubbleView::SetArrowAndReposition(Arrow arrow) {
  set_arrow(arrow);
  if (views::Widget* widget = GetWidget()) {
    // Only the origin is computed anew; the widget keeps its present size.
    const gfx::Size size = widget->GetWindowBoundsInScreen().size();
    widget->SetBounds(gfx::Rect(GetWidgetOrigin(size), size));
  }
}

void TabSearchBubbleView::SetAnchorRectAndReposition(const gfx::Rect& rect) {
  SetAnchorView(nullptr);
  // Set before repositioning, because GetWidgetOrigin reads it to choose between the rectangle and
  // the anchor view. The arrow is passed back unchanged.
  anchor_rect_ = rect;
  SetArrowAndReposition(arrow());
}

// With an anchor rectangle the arrow decides which of its edges the bubble meets. For a rectangle
// at (500, 50) of 40 by 30 and a bubble 320 wide, kTopRight lines up the right edges below it:
// (540 - 320, 80) = (220, 80). kLeftTop puts the bubble to its right, at (540, 50).
gfx::Point TabSearchBubbleView::GetWidgetOrigin(const gfx::Size& size) const {
  if (!anchor_rect_) {
    return views::BubbleDialogDelegateView::GetWidgetOrigin(size);
  }
  const gfx::Rect& r = *anchor_rect_;
  switch (arrow()) {
    case Arrow::kLeftTop:
      return {r.right(), r.y()};
    case Arrow::kRightTop:
      return {r.x() - size.width(), r.y()};
    case Arrow::kTopRight:
      return {r.right() - size.width(), r.bottom()};
    default:
      return {r.x(), r.bottom()};
  }
}

// Rows start 8 + 32 + 8 = 48 below the top of the contents, under the field, so row 2 starts at 48
// + 2 * 44 = 136. Painting and hit testing both use this, which keeps them in step.
gfx::Rect TabSearchBubbleView::RowBounds(size_t index) const {
  const gfx::Rect contents = GetContentsBounds();
  return gfx::Rect(contents.x(), contents.y() + kPadding + kFieldHeight + kPadding +
                                     static_cast<int>(index) * kRowHeight,
                   contents.width(), kRowHeight);
}

std::optional<size_t> TabSearchBubbleView::RowAt(const gfx::Point& point) const {
  // The same cap as in OnPaint, so that only a row that is drawn can be hit.
  const size_t shown = std::min<size_t>(rows_.size(), kMaxVisibleRows);
  for (size_t i = 0; i < shown; ++i) {
    if (RowBounds(i).Contains(point)) {
      return i;
    }
  }
  return std::nullopt;
}

gfx::Size TabSearchBubbleView::CalculatePreferredSize() const {
  // At least one row is counted, which leaves room for the message shown when nothing matches.
  // With 3 tabs and up to 3 rows the height is 3 * 8 + 32 + 3 * 44 = 188 plus the insets.
  const int rows = std::max<int>(1, std::min<int>(static_cast<int>(rows_.size()), kMaxVisibleRows));
  // The room for every tab of the window when it opens, so the bubble does
  // not jump while the list narrows.
  const int all = std::min(kMaxVisibleRows, std::max(rows, browser_->tab_strip_model()->count()));
  const gfx::Insets insets = GetInsets();
  return gfx::Size(kWidth + insets.width(),
                   kPadding * 3 + kFieldHeight + all * kRowHeight + insets.height());
}

void TabSearchBubbleView::Layout() {
  const gfx::Rect contents = GetContentsBounds();
  // The field's top and height have to agree with RowBounds, which starts the rows one padding
  // below it.
  search_field_->SetBounds(contents.x() + kPadding, contents.y() + kPadding,
                           std::max(0, contents.width() - 2 * kPadding), kFieldHeight);
  LayoutImmediatelyIfNeeded();
}

bool TabSearchBubbleView::OnMousePressed(const ui::MouseEvent& event) {
  const std::optional<size_t> row = RowAt(event.location());
  if (!row) {
    return false;
  }
  // The clicked row becomes the selection so that ActivateSelected acts on it. Its result is not
  // used: the press counts as handled even if the tab has gone.
  selected_ = row;
  ActivateSelected();
  return true;
}

void TabSearchBubbleView::OnMouseMoved(const ui::MouseEvent& event) {
  // Comparing with selected_ avoids a repaint for each move within the same row.
  if (const std::optional<size_t> row = RowAt(event.location()); row && row != selected_) {
    selected_ = row;
    SchedulePaint();
  }
}

void TabSearchBubbleView::OnPaint(gfx::Canvas* canvas) {
  views::BubbleDialogDelegateView::OnPaint(canvas);
  const gfx::FontList title_font;
  const gfx::FontList host_font = title_font.DeriveWithSizeDelta(-2);
  const SkColor text = GetColor(ui::kColorPrimaryForeground, SK_ColorBLACK);
  const SkColor secondary = GetColor(ui::kColorSecondaryForeground, SK_ColorDKGRAY);
  if (rows_.empty()) {
    canvas->DrawStringRect(u"No tabs found", title_font, secondary, RowBounds(0),
                           gfx::Canvas::TEXT_ALIGN_CENTER);
    return;
  }
  const size_t shown = std::min<size_t>(rows_.size(), kMaxVisibleRows);
  for (size_t i = 0; i < shown; ++i) {
    const Row& row = rows_[i];
    const gfx::Rect r = RowBounds(i);
    if (selected_ == i) {
      gfx::Rect highlight = r;
      highlight.Inset(gfx::Insets::VH(2, 4));
      canvas->FillRoundRect(highlight, 6, GetColor(ui::kColorMenuItemBackgroundHighlighted, 0x14000000));
    }
    // The mark is centred 20 pixels into the row: the icon covers 12 to 28, the circle 10 to 30,
    // and the text starts at 40, clear of both.
    const gfx::Point mark{r.x() + kPadding + 12, r.y() + r.height() / 2};
    if (row.favicon) {
      canvas->DrawCanvasScaled(*row.favicon, gfx::Rect(mark.x - 8, mark.y - 8, 16, 16));
    } else {
      // A round mark with the site's first letter stands for its icon.
      canvas->FillCircle(mark, 10, GetColor(ui::kColorSeparator, SK_ColorLTGRAY));
      const std::u16string& name = row.host.empty() ? row.title : row.host;
      const std::u16string letter = name.empty() ? u"?" : name.substr(0, 1);
      canvas->DrawStringRect(letter, host_font, text, gfx::Rect(mark.x - 10, mark.y - 10, 20, 20),
                             gfx::Canvas::TEXT_ALIGN_CENTER);
    }
    const int text_x = r.x() + kPadding + 32;
    const int text_width = std::max(0, r.right() - kPadding - text_x);
    canvas->DrawStringRect(row.title, title_font, text, gfx::Rect(text_x, r.y() + 4, text_width, 20));
    std::u16string detail = row.host;
    if (row.active) {
      detail += u" \u00B7 Current tab";
    } else if (row.kind != Row::Kind::kOpenTab) {
      detail += detail.empty() ? u"Recently closed" : u" \u00B7 Recently closed";
    }
    canvas->DrawStringRect(detail, host_font, secondary, gfx::Rect(text_x, r.y() + 22, text_width, 18));
  }
}

BEGIN_METADATA(TabSearchBubbleView, "redoze/browser/ui/views/tab_search_bubble_host")

// TabSearchBubbleHost -------------------------------------------------------

TabSearchBubbleHost::TabSearchBubbleHost(TabSearchButton* button, Browser* browser)
    : button_(button), browser_(browser) {}

TabSearchBubbleHost::~TabSearchBubbleHost() {
  // The bubble's widget is owned by the window, not by this host, so it would stay open without
  // its host if it were not closed here.
  CloseTabSearchBubble();
}

bool TabSearchBubbleHost::ShowTabSearchBubble(bool triggered_by_keyboard_shortcut) {
  if (bubble_widget_ || !button_->GetWidget()) {
    return false;
  }
  views::Widget* top = button_->GetWidget()->GetTopLevelWidget();
  auto bubble = std::make_unique<TabSearchBubbleView>(
      button_, browser_, views::BubbleDialogDelegateView::Arrow::kTopRight);
  // Taken before the move below hands the view to its widget.
  bubble_ = bubble.get();
  bubble_widget_ = top->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  // Observed before it is shown, so that a close is noticed from the start and the two raw
  // pointers do not outlive the widget.
  bubble_observation_.Observe(bubble_widget_);
  bubble_widget_->Show();
  bubble_->search_field()->RequestFocus();
  return true;
}

void TabSearchBubbleHost::CloseTabSearchBubble() {
  if (bubble_widget_ && !bubble_widget_->IsClosed()) {
    bubble_widget_->Close();
  }
}

// Forgetting the widget as soon as it starts to close lets ShowTabSearchBubble open a new bubble
// while the old one is still going away. The observation is reset too, so the old widget's
// destruction cannot clear the pointers to the new one.
void TabSearchBubbleHost::OnWidgetClosing(views::Widget* widget) {
  OnWidgetDestroying(widget);
}

void TabSearchBubbleHost::OnWidgetDestroying(views::Widget* widget) {
  bubble_observation_.Reset();
  bubble_widget_ = nullptr;
  bubble_ = nullptr;
}

// TabSearchButton -----------------------------------------------------------

TabSearchButton::TabSearchButton(BrowserTabStripController* controller, Edge flat_edge)
    : TabStripControlButton(controller,
                            base::BindRepeating(&TabSearchButton::OnPressed, base::Unretained(this)),
                            kCaretDownIcon, u"", flat_edge),
      bubble_host_(std::make_unique<TabSearchBubbleHost>(this, controller->browser())) {
  SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_TAB_SEARCH));
  SetAccessibleName(l10n_util::GetStringUTF16(IDS_ACCNAME_TAB_SEARCH));
}

TabSearchButton::~TabSearchButton() = default;

void TabSearchButton::SetTabSearchBubbleHost(std::unique_ptr<TabSearchBubbleHost> host) {
  // Destroying the previous host closes the bubble it has open. The new host must not be null,
  // since OnPressed calls it without a check.
  bubble_host_ = std::move(host);
}

void TabSearchButton::OnPressed() {
  // The argument's default comes from the declaration in TabSearchBubbleHost, even when a replaced
  // host's override runs.
  bubble_host_->ShowTabSearchBubble();
}

BEGIN_METADATA(TabSearchButton, "redoze/browser/ui/views/tabs/tab_search_button")
