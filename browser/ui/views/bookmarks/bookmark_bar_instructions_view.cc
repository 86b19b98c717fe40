/*
 * Builds a label and a link button and sets them out in one row. CalculatePreferredSize and Layout
 * both walk the children in the order they were added and put GetSpaceWidth between them, so a
 * change to the gap or the order concerns both. Colours wait for OnThemeChanged, since they come
 * from the colour provider.
 */
#include "browser/ui/views/bookmarks/bookmark_bar_instructions_view.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/metrics/user_metrics.h"
#include "browser/ui/color/zelko_color_id.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/base/l10n/l10n_util.h"
#include "url/gurl.h"

namespace {

void ShowImportDialog(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("Import_ShowDlg"));
  browser->AddTabAt(GURL("redoze://settings/importData"), -1, /*foreground=*/true);
}

}  // namespace

BookmarkBarInstructionsView::BookmarkBarInstructionsView(Browser* browser) : browser_(browser) {
  SetID(kViewId);
  instructions_ = AddChildView(
      std::make_unique<views::Label>(l10n_util::GetStringUTF16(IDS_BOOKMARK_BAR_INSTRUCTIONS)));
  instructions_->SetFontList(gfx::FontList().DeriveWithSizeDelta(-1));
  // The callback keeps the raw browser pointer, so the browser must still exist whenever the link
  // is pressed.
  import_link_ = AddChildView(std::make_unique<views::LabelButton>(
      base::BindRepeating(&ShowImportDialog, browser),
      l10n_util::GetStringUTF16(IDS_BOOKMARK_BAR_IMPORT_LINK)));
  import_link_->SetFocusBehavior(false);
  import_link_->label()->SetFontList(gfx::FontList().DeriveWithSizeDelta(-1));
}

BookmarkBarInstructionsView::~BookmarkBarInstructionsView() = default;

// static
int BookmarkBarInstructionsView::GetSpaceWidth() {
  // Computed on the first call; later font changes are not picked up.
  static const int width = views::Label(u" ").GetPreferredSize().width();
  return width;
}

gfx::Size BookmarkBarInstructionsView::CalculatePreferredSize() const {
  int width = GetInsets().width();
  int height = 0;
  for (const views::View* child : children()) {
    const gfx::Size size = child->GetPreferredSize();
    width += size.width();
    height = std::max(height, size.height());
  }
  // Gaps lie between children only: two children add one, and no children add none instead of
  // minus one.
  width += GetSpaceWidth() * std::max(0, static_cast<int>(children().size()) - 1);
  return gfx::Size(std::max(0, width), std::max(0, height + GetInsets().height()));
}

// With a gap of 4 and children wanting 100 and 60, a width of 130 gives the first 100 and leaves
// the second 26 at x 104. At a width of 80 the first gets 80 and the second 0.
void BookmarkBarInstructionsView::Layout() {
  int x = 0;
  int remaining = width();
  for (views::View* child : children()) {
    const int w = std::max(0, std::min(child->GetPreferredSize().width(), remaining));
    child->SetBounds(x, 0, w, height());
    x += w + GetSpaceWidth();
    remaining = std::max(0, width() - x);
  }
}

void BookmarkBarInstructionsView::OnThemeChanged() {
  // Without a colour provider the text is opaque red and the link keeps its present colour.
  instructions_->SetEnabledColor(GetColorProvider() ? GetColor(kColorZelkoBookmarkBarInstructionsText)
                                                    : 0xFFFF0000);
  if (GetColorProvider()) {
    import_link_->label()->SetEnabledColor(GetColor(kColorLinkForeground));
  }
}

BEGIN_METADATA(BookmarkBarInstructionsView, "browser/ui/views/bookmarks/bookmark_bar_instructions_view")
