/*
 * Moves one panel between entries held by a window-wide registry and by per-tab registries.
 * Show(), tab changes and fallbacks lead to PopulateSidePanel(), which updates the registries'
 * active entries, swaps title and content, then notifies the old and new entries. Observers can
 * call back in during those notices, so current_entry_ is changed before they run and checked
 * again after. It is a raw pointer, which is why the registries are observed: an entry must be let
 * go of here before it is destroyed.
 */
#include "redoze/browser/ui/views/side_panel/side_panel_coordinator.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "redoze/browser/ui/views/side_panel/side_panel_content_proxy.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/widget/widget.h"

namespace {

// The browser's actions that open the platform's own panels (their place
// in the browser's action table, from its first id).
constexpr actions::ActionId kActionSidePanelShowBookmarks = actions::kActionsStart + 4;
constexpr actions::ActionId kActionSidePanelShowReadingList = actions::kActionsStart + 12;

}  // namespace

SidePanelCoordinator::SidePanelCoordinator(Browser* browser, SidePanel* panel)
    : browser_(browser), panel_(panel) {
  CHECK(browser_);
  CHECK(panel_);
  // These two ids have actions from the start; GetActionItem() returns nullopt for another id
  // until AddActionItem() gives it one.
  action_items_[SidePanelEntryId::kReadingList] = kActionSidePanelShowReadingList;
  action_items_[SidePanelEntryId::kBookmarks] = kActionSidePanelShowBookmarks;
  global_registry_ = SidePanelRegistry::GetOrCreateGlobalRegistry(browser_);
  ObserveRegistry(global_registry_);
  TabStripModel* model = browser_->tab_strip_model();
  tab_strip_observation_.Observe(model);
  // Tabs already in the strip bring no insert notice, so their registries are picked up here. A
  // tab without a registry is skipped.
  for (int i = 0; i < model->count(); ++i) {
    if (SidePanelRegistry* registry =
            SidePanelRegistry::GetContextualRegistry(model->GetWebContentsAt(i))) {
      ObserveRegistry(registry);
    }
  }
}

SidePanelCoordinator::~SidePanelCoordinator() {
  current_entry_ = nullptr;
}

void SidePanelCoordinator::ObserveRegistry(SidePanelRegistry* registry) {
  // Callers may pass null or a registry already watched; adding the same source twice would break
  // the observation's own rule.
  if (registry && !registry_observations_.IsObservingSource(registry)) {
    registry_observations_.AddObservation(registry);
  }
}

std::optional<SidePanelEntryId> SidePanelCoordinator::GetCurrentEntryId() const {
  if (!current_entry_) {
    return std::nullopt;
  }
  return current_entry_->key().id();
}

SidePanelEntry* SidePanelCoordinator::GetEntryForId(SidePanelEntryId id) const {
  const SidePanelEntry::Key key(id);
  // The same id can be in both registries, and the active tab's entry then wins over the window's.
  if (SidePanelRegistry* contextual = SidePanelRegistry::GetContextualRegistry(
          browser_->tab_strip_model()->GetActiveWebContents())) {
    if (SidePanelEntry* entry = contextual->GetEntryForKey(key)) {
      return entry;
    }
  }
  return global_registry_ ? global_registry_->GetEntryForKey(key) : nullptr;
}

std::optional<actions::ActionId> SidePanelCoordinator::GetActionItem(
    const SidePanelEntry::Key& key) const {
  auto it = action_items_.find(key.id());
  if (it == action_items_.end()) {
    return std::nullopt;
  }
  return it->second;
}

void SidePanelCoordinator::AddActionItem(SidePanelEntryId id, actions::ActionId action) {
  action_items_[id] = action;
}

BrowserView* SidePanelCoordinator::GetBrowserView() const {
  // The cast is unchecked: the browser's window must be a BrowserView or null.
  return static_cast<BrowserView*>(browser_->window());
}

void SidePanelCoordinator::Show(std::optional<SidePanelEntryId> id,
                                std::optional<SidePanelOpenTrigger> trigger) {
  if (!id) {
    // Close() resets the global active entry, so a Show() without an id right after it asks for
    // the reading list.
    id = global_registry_ && global_registry_->active_entry()
             ? global_registry_->active_entry()->key().id()
             : SidePanelEntryId::kReadingList;
  }
  SidePanelEntry* entry = GetEntryForId(*id);
  // The entry already showing, if there is one, stays as it is.
  if (!entry) {
    VLOG(1) << "no side panel entry " << SidePanelEntryIdToString(*id);
    return;
  }
  PopulateSidePanel(/*suppress_animations=*/false, entry, std::nullopt);
}

void SidePanelCoordinator::PopulateSidePanel(
    bool suppress_animations,
    SidePanelEntry* entry,
    std::optional<std::unique_ptr<views::View>> content_view) {
  CHECK(entry);
  SidePanelRegistry* owner = entry->owner();
  CHECK(owner);
  // Whatever shows is watched, so that its going is heard even from a
  // registry made after its tab joined the strip.
  ObserveRegistry(owner);
  owner->SetActiveEntry(entry);
  if (owner == global_registry_) {
    // A global entry replaces what the active tab showed of its own.
    if (SidePanelRegistry* contextual = SidePanelRegistry::GetContextualRegistry(
            browser_->tab_strip_model()->GetActiveWebContents())) {
      contextual->ResetActiveEntry();
    }
  }
  // The registries are updated before this return on purpose: showing the current global entry
  // again still clears the active tab's own active entry.
  if (entry == current_entry_) {
    return;
  }
  // The panel takes ownership of the label; the raw pointer is kept so that later entries change
  // its text instead of adding another header.
  if (!header_) {
    std::unique_ptr<views::Label> header = CreateHeader();
    header_ = header.get();
    panel_->AddHeaderView(std::move(header));
  }
  header_->SetText(entry->name());
  SidePanelEntry* previous = current_entry_;
  // Set before the notices below, so an observer that calls Close() while the old entry is being
  // hidden closes the new one.
  current_entry_ = entry;
  panel_->Open(entry->name());
  panel_->SetContentView(content_view ? std::move(*content_view) : entry->GetContent());
  if (previous) {
    previous->OnEntryHidden();
  }
  // The hidden entry's observers may have closed the panel.
  if (current_entry_ == entry) {
    entry->OnEntryShown();
  }
  // Checked again because observers of the shown notice may also have closed or switched the
  // panel. The content is null when none was supplied.
  if (current_entry_ == entry && panel_->content_view()) {
    MarkContentReadyWhenAvailable(panel_->content_view());
  }
  // Reads current_entry_ rather than passing true, since a nested Close() may have left nothing
  // showing.
  UpdateToolbarButtonHighlight(current_entry_ != nullptr);
}

// static
void SidePanelCoordinator::MarkContentReadyWhenAvailable(views::View* content) {
  // The callback lives in the content's own proxy: it goes with the view.
  GetOrCreateSidePanelContentProxy(content)->SetAvailableCallback(base::BindOnce(
      [](views::View* view) {
        // Until this runs, a view that set no state of its own reads as kHideImmediately, the
        // property's default.
        view->SetProperty(kSidePanelContentStateKey,
                          static_cast<int>(SidePanelContentState::kReadyToShow));
      },
      base::Unretained(content)));
}

void SidePanelCoordinator::Close() {
  if (!current_entry_) {
    return;
  }
  // Kept in a local because ForgetCurrentEntry() clears the member before the entry is told.
  SidePanelEntry* closed = current_entry_;
  // The global entry is dropped even when a tab's own entry is closing, so it does not come back
  // on the next tab switch. Other tabs keep their own active entries.
  if (global_registry_) {
    global_registry_->ResetActiveEntry();
  }
  closed->owner()->ResetActiveEntry();
  // By the time observers hear of it the panel is already closed, so a nested Close() returns at
  // once.
  ForgetCurrentEntry();
  closed->OnEntryHidden();
  UpdateToolbarButtonHighlight(false);
}

// Leaves the registries' active entries alone and notifies nobody; callers do both as their case
// needs.
void SidePanelCoordinator::ForgetCurrentEntry() {
  current_entry_ = nullptr;
  panel_->SetContentView(nullptr);
  panel_->Close();
}

void SidePanelCoordinator::Toggle() {
  if (current_entry_) {
    Close();
  } else {
    Show();
  }
}

void SidePanelCoordinator::ShowGlobalEntryOrClose(bool suppress_animations) {
  // With an active global entry the panel stays open and switches to it, which also sends the
  // hidden and shown notices.
  if (global_registry_ && global_registry_->active_entry()) {
    PopulateSidePanel(suppress_animations, global_registry_->active_entry(), std::nullopt);
    return;
  }
  if (!current_entry_) {
    return;
  }
  // The entry stays the tab's active one: switching back shows it again.
  SidePanelEntry* hidden = current_entry_;
  ForgetCurrentEntry();
  hidden->OnEntryHidden();
  UpdateToolbarButtonHighlight(false);
}

void SidePanelCoordinator::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                                  const TabStripModelChange& change,
                                                  const TabStripSelectionChange& selection) {
  // New registries are watched before the selection is handled. Tabs without a registry give null,
  // which ObserveRegistry() ignores.
  if (const TabStripModelChange::Insert* insert = change.GetInsert()) {
    for (const auto& inserted : insert->contents) {
      ObserveRegistry(SidePanelRegistry::GetContextualRegistry(inserted.contents));
    }
  }
  if (const TabStripModelChange::Replace* replace = change.GetReplace()) {
    ObserveRegistry(SidePanelRegistry::GetContextualRegistry(replace->new_contents));
  }
  if (selection.active_tab_changed()) {
    SidePanelRegistry* contextual =
        SidePanelRegistry::GetContextualRegistry(selection.new_contents);
    // The new tab's own active entry comes first. When neither branch applies, a global entry that
    // is showing stays put and hears nothing.
    if (contextual && contextual->active_entry()) {
      PopulateSidePanel(/*suppress_animations=*/true, contextual->active_entry(), std::nullopt);
    } else if (current_entry_ && current_entry_->owner() != global_registry_) {
      // The tab's own entry leaves with the tab.
      ShowGlobalEntryOrClose(/*suppress_animations=*/true);
    }
  }
  // Removed tabs are forgotten last: the switch above may still read the
  // tab that was active.
  auto forget = [this](content::WebContents* contents) {
    SidePanelRegistry* registry = SidePanelRegistry::GetContextualRegistry(contents);
    if (!registry) {
      return;
    }
    // Covers a removal or replacement reported without a change of active tab, where the branch
    // above did not run.
    if (current_entry_ && current_entry_->owner() == registry) {
      ShowGlobalEntryOrClose(/*suppress_animations=*/true);
    }
    // A registry made after its tab was inserted, and none of whose entries was shown, may not be
    // watched; removing an unknown source is not allowed.
    if (registry_observations_.IsObservingSource(registry)) {
      registry_observations_.RemoveObservation(registry);
    }
  };
  if (const TabStripModelChange::Remove* remove = change.GetRemove()) {
    for (const auto& removed : remove->contents) {
      forget(removed.contents);
    }
  }
  if (const TabStripModelChange::Replace* replace = change.GetReplace()) {
    forget(replace->old_contents);
  }
}

void SidePanelCoordinator::OnEntryWillDeregister(SidePanelRegistry* registry,
                                                 SidePanelEntry* entry) {
  // An entry that is not showing has no pointer here to drop.
  if (entry != current_entry_) {
    return;
  }
  // The active entry is reset before falling back, or a departing global entry would be picked
  // again. The departing entry still exists here, so it can hear that it is hidden: a tab's entry
  // c over the global reading gives "-c +reading ".
  if (registry == global_registry_) {
    global_registry_->ResetActiveEntry();
  }
  registry->ResetActiveEntry();
  // The global entry when a tab's own goes; closed when the global goes.
  ShowGlobalEntryOrClose(/*suppress_animations=*/true);
}

void SidePanelCoordinator::OnRegistryDestroying(SidePanelRegistry* registry) {
  // Its entries were deregistered (and let go of) just before.
  if (registry == global_registry_) {
    // Later lookups, Show() and Close() test this for null and go on without a global registry.
    global_registry_ = nullptr;
  }
  // Must happen while the registry is still alive, or the observation would later unregister from
  // a destroyed object.
  registry_observations_.RemoveObservation(registry);
}

void SidePanelCoordinator::UpdateToolbarButtonHighlight(bool side_panel_visible) {
  BrowserView* view = GetBrowserView();
  if (!view || !view->toolbar()) {
    return;
  }
  if (auto* button = view->toolbar()->side_panel_button()) {
    button->SetTooltipText(side_panel_visible ? u"Hide side panel" : u"Show side panel");
  }
}

std::unique_ptr<views::Label> SidePanelCoordinator::CreateHeader() {
  // Starts empty because PopulateSidePanel() sets the entry's name right after adding it.
  return std::make_unique<views::Label>(std::u16string());
}
