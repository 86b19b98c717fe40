#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"

#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"
#include "browser/ui/views/side_panel/zelko_side_panel.h"
#include "base/functional/bind.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/widget/widget.h"

namespace {

std::u16string EntryTitle(sidebar::SidePanelEntryId id) {
  switch (id) {
    case sidebar::SidePanelEntryId::kReadingList:
      return sidebar::SidebarString(sidebar::kReadingListTitleMessage);
    case sidebar::SidePanelEntryId::kBookmarks:
      return sidebar::SidebarString(sidebar::kBookmarksTitleMessage);
    case sidebar::SidePanelEntryId::kPlaylist:
      return sidebar::SidebarString(sidebar::kPlaylistTitleMessage);
    case sidebar::SidePanelEntryId::kChatUI:
      return u"Mirvel";
  }
  return u"";
}

}  // namespace

ZelkoSidePanelCoordinator::ZelkoSidePanelCoordinator(Browser* browser, ZelkoSidePanel* panel)
    : browser_(browser), panel_(panel) {}

ZelkoSidePanelCoordinator::~ZelkoSidePanelCoordinator() = default;

// static
ZelkoSidePanelCoordinator* ZelkoSidePanelCoordinator::FromBrowser(Browser* browser) {
  ZelkoBrowserView* view = browser ? ZelkoBrowserView::From(browser->window()) : nullptr;
  return view ? view->side_panel_coordinator() : nullptr;
}

void ZelkoSidePanelCoordinator::Show(std::optional<EntryId> id) {
  if (!id) {
    const std::optional<sidebar::SidebarItem> item =
        sidebar::SidebarServiceFactory::GetForProfile(browser_->profile())->GetDefaultPanelItem();
    if (!item) {
      return;
    }
    id = sidebar::SidePanelIdFromSideBarItemType(item->built_in_item_type);
    if (std::optional<EntryId> last_used = sidebar::GetLastUsedSidePanel(browser_)) {
      id = last_used;
    }
  }
  sidebar::SetLastUsedSidePanel(browser_->profile()->GetPrefs(), id);
  if (current_ == id) {
    return;
  }
  const std::optional<EntryId> previous = current_;
  current_ = id;
  // The sidebar shows the panel (animated) when it learns of the entry.
  const bool visible = panel_->GetVisible();
  panel_->Open(EntryTitle(*id));
  panel_->SetVisible(visible);
  if (*id == EntryId::kReadingList) {
    panel_->SetContentView(std::make_unique<ZelkoReadLaterSidePanelView>(
        browser_, base::BindRepeating(&ZelkoSidePanelCoordinator::Close,
                                      weak_factory_.GetWeakPtr())));
  } else {
    panel_->SetContentView(nullptr);
  }
  if (previous) {
    for (Observer& observer : observers_) {
      observer.OnEntryHidden(*previous);
    }
  }
  for (Observer& observer : observers_) {
    observer.OnEntryShown(*id);
  }
  UpdateToolbarButtonHighlight(true);
}

void ZelkoSidePanelCoordinator::Close() {
  if (!current_) {
    return;
  }
  const EntryId closed = *current_;
  current_.reset();
  // The sidebar hides the panel (animated) when it learns of the close.
  const bool visible = panel_->GetVisible();
  panel_->Close();
  panel_->SetVisible(visible);
  for (Observer& observer : observers_) {
    observer.OnEntryHidden(closed);
  }
  UpdateToolbarButtonHighlight(false);
}

void ZelkoSidePanelCoordinator::UpdateToolbarButtonHighlight(bool visible) {
  // A window being torn down keeps its views a little while; leave them.
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  if (!view || !view->GetWidget() || view->GetWidget()->IsClosed() || !view->toolbar()) {
    return;
  }
  if (auto* button = view->toolbar()->side_panel_button()) {
    button->SetTooltipText(visible ? u"Hide side panel" : u"Show side panel");
  }
}

void ZelkoSidePanelCoordinator::Toggle() {
  if (current_) {
    Close();
  } else {
    Show();
  }
}
