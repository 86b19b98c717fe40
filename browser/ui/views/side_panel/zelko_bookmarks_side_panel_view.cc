/*
 * Shows the profile's bookmarks as a flat list of rows, with each folder's bookmarks listed under
 * it while it is open. RebuildRows() derives the rows from the model and the set of open folders,
 * and runs again after a model change or a folder click. The list view draws those rows and turns
 * a click's y position into an index, which ActivateRow() uses to fold a folder or open a page.
 * Drawing and hit testing share one fixed row height and must stay in step.
 */
#include "browser/ui/views/side_panel/zelko_bookmarks_side_panel_view.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "browser/ui/color/zelko_color_id.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"

namespace {

using Row = ZelkoBookmarksSidePanelView::Row;
constexpr int kRowHeight = ZelkoBookmarksSidePanelView::kRowHeight;
constexpr int kIndent = 20;

// Pages a click may open: a bookmarked script or data address stays shut.
bool IsOpenable(const GURL& url) {
  return url.SchemeIsHTTPOrHTTPS() || url.SchemeIs("redoze") || url.SchemeIsFile();
}

// The rows drawn one under the other; a press picks the row under it.
class BookmarkListView : public views::View {
 public:
  explicit BookmarkListView(ZelkoBookmarksSidePanelView* panel) : panel_(panel) {}

  // Returning true on a press claims the release that follows; a press below the last row is left
  // unhandled. The release looks up its row afresh from its own position.
  bool OnMousePressed(const ui::MouseEvent& event) override { return RowAt(event.location().y) >= 0; }
  void OnMouseReleased(const ui::MouseEvent& event) override {
    const int row = RowAt(event.location().y);
    if (row >= 0) {
      panel_->ActivateRow(static_cast<size_t>(row), event.flags());
    }
  }

  void OnPaint(gfx::Canvas* canvas) override {
    const SkColor text = GetColor(kColorSidebarPanelHeaderTitle, 0xFF1D1F25);
    const std::vector<Row>& rows = panel_->rows();
    if (rows.empty()) {
      canvas->DrawStringRect(l10n_util::GetStringUTF16(IDS_SIDE_PANEL_BOOKMARKS_EMPTY),
                             gfx::FontList(), 0xFF868E96, gfx::Rect(16, 16, width() - 32, 20));
      return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      const int y = static_cast<int>(i) * kRowHeight;
      if (y >= height()) {
        break;
      }
      const Row& row = rows[i];
      if (row.is_folder) {
        // A chevron, right when folded and down when open, and the folder.
        const int cx = 22;
        const int cy = y + kRowHeight / 2;
        if (row.expanded) {
          canvas->StrokePolyline({{cx - 4, cy - 2}, {cx, cy + 2}, {cx + 4, cy - 2}}, 1.5, text);
        } else {
          canvas->StrokePolyline({{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}}, 1.5, text);
        }
        canvas->FillRoundRect(gfx::Rect(34, cy - 7, 18, 14), 3, 0xFFADB5BD);
        canvas->DrawStringRect(row.folder,
                               gfx::FontList().Derive(0, gfx::FontList::Weight::kSemibold), text,
                               gfx::Rect(60, y, width() - 76, kRowHeight));
        continue;
      }
      // RebuildRows() leaves the folder name empty for top-level bookmarks, and that alone decides
      // the indent: x is 16 for them and 36 inside a folder.
      const int x = row.folder.empty() ? 16 : 16 + kIndent;
      const std::string host = row.bookmark.url.host();
      canvas->FillRoundRect(gfx::Rect(x, y + 8, 20, 20), 4, 0xFFE9ECEF);
      canvas->DrawStringRect(base::UTF8ToUTF16(host.substr(0, 1)), gfx::FontList(), 0xFF495057,
                             gfx::Rect(x, y + 8, 20, 20), gfx::Canvas::TEXT_ALIGN_CENTER);
      const std::u16string title =
          row.bookmark.title.empty() ? base::UTF8ToUTF16(row.bookmark.url.spec()) : row.bookmark.title;
      canvas->DrawStringRect(title, gfx::FontList(), text,
                             gfx::Rect(x + 28, y, std::max(0, width() - x - 44), kRowHeight));
    }
  }

 private:
  int RowAt(int y) const {
    // Checked before dividing, because integer division rounds towards zero and a y of -1 would
    // otherwise count as row 0.
    if (y < 0) {
      return -1;
    }
    const size_t row = static_cast<size_t>(y / kRowHeight);
    return row < panel_->rows().size() ? static_cast<int>(row) : -1;
  }

  ZelkoBookmarksSidePanelView* const panel_;
};

}  // namespace

ZelkoBookmarksSidePanelView::ZelkoBookmarksSidePanelView(Browser* browser,
                                                         base::RepeatingClosure close_callback)
    : browser_(browser), model_(BookmarkModelFactory::GetForProfile(browser->profile())) {
  AddPanelHeader(sidebar::SidebarString(sidebar::kBookmarksTitleMessage),
                 std::move(close_callback));
  list_view_ = AddChildView(std::make_unique<BookmarkListView>(this));
  // The list shows once the panel lays it out.
  list_view_->SetVisible(false);
  StartObservingWebViewVisibilityChange(list_view_);
  if (model_) {
    model_observation_.Observe(model_);
  }
  // Fills the list at once if the model is already loaded; otherwise it stays empty until
  // BookmarkModelChanged() runs.
  RebuildRows();
}

ZelkoBookmarksSidePanelView::~ZelkoBookmarksSidePanelView() {
  model_observation_.Reset();
}

void ZelkoBookmarksSidePanelView::BookmarkModelChanged() {
  RebuildRows();
}

// Folders are found through their bookmarks, so one without any gets no row. Given a at the top
// level, b in Work, c in News and d in Work, with only Work open, the rows are a, Work, b, d,
// News.
void ZelkoBookmarksSidePanelView::RebuildRows() {
  rows_.clear();
  const std::vector<bookmarks::UrlAndTitle> all =
      model_ && model_->loaded() ? model_->GetBookmarks() : std::vector<bookmarks::UrlAndTitle>();
  // The top level first, then the folders in the order they were made.
  std::vector<std::u16string> folders;
  for (const bookmarks::UrlAndTitle& bookmark : all) {
    if (bookmark.folder.empty()) {
      rows_.push_back({false, false, std::u16string(), bookmark});
    } else if (std::find(folders.begin(), folders.end(), bookmark.folder) == folders.end()) {
      folders.push_back(bookmark.folder);
    }
  }
  for (const std::u16string& folder : folders) {
    // Open folders are remembered by name, so they stay open across rebuilds although every row is
    // made anew.
    const bool expanded = expanded_folders_.count(folder) > 0;
    rows_.push_back({true, expanded, folder, {}});
    if (!expanded) {
      continue;
    }
    for (const bookmarks::UrlAndTitle& bookmark : all) {
      if (bookmark.folder == folder) {
        rows_.push_back({false, false, folder, bookmark});
      }
    }
  }
  if (list_view_) {
    list_view_->SchedulePaint();
  }
}

void ZelkoBookmarksSidePanelView::ActivateRow(size_t index, int flags) {
  if (index >= rows_.size()) {
    return;
  }
  if (rows_[index].is_folder) {
    // Copied because RebuildRows() clears the rows this name comes from.
    const std::u16string folder = rows_[index].folder;
    // Erasing reports whether the name was in the set: if so the folder is now folded, if not it
    // is added and opens.
    if (!expanded_folders_.erase(folder)) {
      expanded_folders_.insert(folder);
    }
    RebuildRows();
    return;
  }
  OpenBookmark(rows_[index].bookmark.url, flags);
}

void ZelkoBookmarksSidePanelView::OpenBookmark(const GURL& url, int flags) {
  if (!IsOpenable(url)) {
    return;
  }
  const bool new_tab = flags & (ui::EF_MIDDLE_MOUSE_BUTTON | ui::EF_CONTROL_DOWN | ui::EF_COMMAND_DOWN);
  content::WebContents* active = browser_->tab_strip_model()->GetActiveWebContents();
  if (new_tab || !active) {
    // With an active tab, a middle, Ctrl or Command click opens the page in the background. With
    // none, even a plain click needs a new tab, and it comes to the front.
    browser_->AddTabAt(url, -1, /*foreground=*/!active);
    return;
  }
  content::NavigationController::LoadURLParams params(url);
  params.transition_type = ui::PAGE_TRANSITION_AUTO_BOOKMARK;
  params.has_user_gesture = true;
  active->GetController().LoadURLWithParams(params);
}

void ZelkoBookmarksSidePanelView::Layout() {
  const int top = LayoutPanelHeader();
  // Leaves 8 px under the header: with a header of 48 and a height of 600 the list starts at 56
  // and is 544 high. The clamp keeps a very short panel from giving a negative height.
  list_view_->SetBounds(0, top + 8, width(), std::max(0, height() - top - 8));
  if (!list_view_->GetVisible() && width() > 0) {
    list_view_->SetVisible(true);
  }
}

BEGIN_METADATA(ZelkoBookmarksSidePanelView,
               "browser/ui/views/side_panel/zelko_bookmarks_side_panel_view")
