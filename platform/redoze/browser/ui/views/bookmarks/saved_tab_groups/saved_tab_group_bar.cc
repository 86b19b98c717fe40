/*
 * Ties the saved tab group model of a profile to one window: the model's notifications rebuild or
 * refresh the row of buttons, and the tab strip's notifications write tabs, titles, colours and
 * closings back to the model. A saved entry is named by its guid, and while it is open its local
 * group id, a raw tab group id, links it to the live group. That link decides whether a press
 * activates a window or opens tabs, and whether a strip change concerns a saved group at all. The
 * model may be null, and then the row stays empty and the strip's events are ignored.
 */
#include "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_bar.h"

#include <algorithm>
#include <utility>

#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/saved_tab_groups/saved_tab_group_model_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_button.h"

namespace {

// The tabs come in the order the strip lists them, so a mere reordering inside a group makes the
// result differ from the saved list.
std::vector<SavedTabGroupTab> TabsOfGroup(TabStripModel* model,
                                          const tab_groups::TabGroupId& group) {
  std::vector<SavedTabGroupTab> tabs;
  for (int index : model->ListTabsInGroup(group)) {
    content::WebContents* contents = model->GetWebContentsAt(index);
    tabs.push_back({contents->GetVisibleURL(), contents->GetTitle()});
  }
  return tabs;
}

// The window of `profile` with the tab group whose raw id is `raw_id`.
Browser* FindBrowserWithGroup(Profile* profile, int raw_id) {
  const tab_groups::TabGroupId id = tab_groups::TabGroupId::FromRawValue(raw_id);
  BrowserList* list = BrowserList::GetInstance();
  for (Browser* browser : list->browsers()) {
    // A window on its way out does not count as a holder, whether it is marked closing itself or
    // listed as closing. Otherwise a press could activate a vanishing window instead of reopening
    // the group.
    if (browser->profile() == profile && !browser->is_closing() &&
        !list->currently_closing_browsers().contains(browser) &&
        browser->tab_strip_model()->group_model()->ContainsTabGroup(id)) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace

SavedTabGroupBar::SavedTabGroupBar(Browser* browser, ButtonFactory factory)
    : browser_(browser),
      model_(SavedTabGroupModelFactory::GetForProfile(browser->profile())),
      factory_(std::move(factory)) {
  // The strip is observed even without a model, which is why the strip handlers check for null
  // themselves. The model's handlers need no such check, since they are reached through this
  // observation.
  if (model_) {
    model_observation_.Observe(model_);
  }
  browser_->tab_strip_model()->AddObserver(this);
}

SavedTabGroupBar::~SavedTabGroupBar() {
  // Both observations end before the model is changed below, so the closings reported there do not
  // call back into a bar that is being destroyed.
  browser_->tab_strip_model()->RemoveObserver(this);
  model_observation_.Reset();
  if (!model_) {
    return;
  }
  // The window goes with its groups, which it does not close one by one:
  // a saved group open in no other window is open no more.
  std::vector<int> gone;
  for (const SavedTabGroup& group : model_->saved_tab_groups()) {
    if (group.local_group_id) {
      Browser* holder = FindBrowserWithGroup(browser_->profile(), *group.local_group_id);
      // Null counts as gone too: this window may already be marked closing, and the search then
      // passes over it. The ids are gathered first so that the model's list is not changed while
      // it is walked.
      if (!holder || holder == browser_) {
        gone.push_back(*group.local_group_id);
      }
    }
  }
  for (int id : gone) {
    model_->OnGroupClosedLocally(id);
  }
}

// static
std::optional<std::string> SavedTabGroupBar::SaveGroup(Browser* browser,
                                                       const tab_groups::TabGroupId& group) {
  SavedTabGroupModel* model = SavedTabGroupModelFactory::GetForProfile(browser->profile());
  TabStripModel* tabs = browser->tab_strip_model();
  const TabGroup* local = tabs->group_model()->GetTabGroup(group);
  // The lookup by raw id keeps one live group from being saved twice.
  if (!model || !local || model->GetByLocalGroupId(group.raw_value())) {
    return std::nullopt;
  }
  SavedTabGroup saved;
  saved.title = local->visual_data()->title;
  saved.color = static_cast<int>(local->visual_data()->color);
  saved.saved_tabs = TabsOfGroup(tabs, group);
  // The link is set before saving, so the entry is open from the start and later strip changes
  // find it by this id.
  saved.local_group_id = group.raw_value();
  return model->Save(std::move(saved));
}

void SavedTabGroupBar::AddedToWidget() {
  // Buttons that exist are kept when the bar is added again; they are first made here, not in the
  // constructor.
  if (buttons_.empty()) {
    RebuildButtons();
  }
}

// Removing a child hands back its ownership, and dropping the result destroys the button. The
// pointers in the list dangle from then until it is cleared, so nothing may use them in between.
void SavedTabGroupBar::RebuildButtons() {
  for (SavedTabGroupButton* button : buttons_) {
    RemoveChildViewT(button);
  }
  buttons_.clear();
  if (model_) {
    for (const SavedTabGroup& group : model_->saved_tab_groups()) {
      // The callback holds its own copy of the guid rather than the group, so a press looks up the
      // entry as it is then. The unretained pointer relies on the buttons being children of this
      // bar.
      std::unique_ptr<SavedTabGroupButton> button = factory_.Run(
          group, base::BindRepeating(&SavedTabGroupBar::OnButtonPressed, base::Unretained(this),
                                     group.saved_guid));
      buttons_.push_back(AddChildView(std::move(button)));
    }
  }
  PreferredSizeChanged();
  InvalidateLayout();
  SchedulePaint();
}

void SavedTabGroupBar::OnButtonPressed(const std::string& guid) {
  OpenSavedTabGroup(guid);
}

bool SavedTabGroupBar::OpenSavedTabGroup(const std::string& guid) {
  const SavedTabGroup* group = model_ ? model_->Get(guid) : nullptr;
  if (!group) {
    return false;
  }
  // 1. Open somewhere already: go there.
  if (group->local_group_id) {
    if (Browser* holder = FindBrowserWithGroup(browser_->profile(), *group->local_group_id)) {
      TabStripModel* tabs = holder->tab_strip_model();
      const std::vector<int> indices =
          tabs->ListTabsInGroup(tab_groups::TabGroupId::FromRawValue(*group->local_group_id));
      // Only the choice of tab depends on the list; the window is activated even when it is empty.
      if (!indices.empty()) {
        tabs->ActivateTabAt(indices.front());
      }
      holder->window()->Activate();
      return true;
    }
    // Its window went without telling (it closed with the group): reopen.
    model_->OnGroupClosedLocally(*group->local_group_id);
    // The model has just been changed, so the entry is looked up again instead of trusting the
    // earlier pointer.
    group = model_->Get(guid);
  }
  // 2. Open its tabs at the end of this window, then group them. A copy:
  // the model may change while tabs open.
  const std::vector<SavedTabGroupTab> saved_tabs = group->saved_tabs;
  const tab_groups::TabGroupVisualData visual_data{
      group->title, static_cast<tab_groups::TabGroupColorId>(group->color), false};
  TabStripModel* tabs = browser_->tab_strip_model();
  std::vector<int> indices;
  for (size_t i = 0; i < saved_tabs.size(); ++i) {
    content::WebContents* contents = browser_->AddTabAt(saved_tabs[i].url, -1, i == 0);
    // The tab was added at -1, which names no position, so the strip is asked where it landed. A
    // tab that is not in the strip is left out of the group.
    const int index = tabs->GetIndexOfWebContents(contents);
    if (index != TabStripModel::kNoTab) {
      indices.push_back(index);
    }
  }
  // An entry without saved tabs ends here as well, and is not marked open.
  if (indices.empty()) {
    return false;
  }
  const tab_groups::TabGroupId local = tabs->AddToNewGroup(indices);
  tabs->SetTabGroupVisualData(local, visual_data);
  // Linking comes last on purpose. Until this call the model does not know the new group's id, so
  // strip events fired while the tabs open and are grouped find no saved entry, and cannot
  // overwrite it with a partial tab list or an unfinished look.
  model_->OnGroupOpenedLocally(guid, local.raw_value());
  return true;
}

// The whole row is remade, which keeps the buttons in the model's order without working out a
// position.
void SavedTabGroupBar::SavedTabGroupAdded(const std::string& guid) {
  RebuildButtons();
}

void SavedTabGroupBar::SavedTabGroupUpdated(const std::string& guid) {
  const SavedTabGroup* group = model_->Get(guid);
  for (SavedTabGroupButton* button : buttons_) {
    if (group && button->guid() == guid) {
      // A new title can change the button's width. The parent is asked for a new size only then,
      // while the bar's own layout is redone either way.
      const gfx::Size before = button->GetPreferredSize();
      button->UpdateFromGroup(*group);
      if (button->GetPreferredSize() != before) {
        PreferredSizeChanged();
      }
      InvalidateLayout();
    }
  }
}

void SavedTabGroupBar::SavedTabGroupRemoved(const std::string& guid) {
  RebuildButtons();
}

void SavedTabGroupBar::SaveOpenGroupsTabs() {
  // Tabs can leave a closing window's strip one after another; saving then would shrink a group of
  // three tabs to two, then to one.
  TabStripModel* tabs = browser_->tab_strip_model();
  // A window that closes keeps its saved groups whole.
  if (!model_ || tabs->closing_all() || browser_->is_closing() ||
      browser_->IsAttemptingToCloseBrowser()) {
    return;
  }
  std::vector<std::pair<std::string, std::vector<SavedTabGroupTab>>> changed;
  for (const tab_groups::TabGroupId& id : tabs->group_model()->ListTabGroups()) {
    const SavedTabGroup* saved = model_->GetByLocalGroupId(id.raw_value());
    if (!saved) {
      continue;
    }
    std::vector<SavedTabGroupTab> now = TabsOfGroup(tabs, id);
    // An empty list is not saved, so a group that has just lost its last tab keeps the tabs it
    // had.
    if (!now.empty() && now != saved->saved_tabs) {
      changed.emplace_back(saved->saved_guid, std::move(now));
    }
  }
  // Updates wait for this second pass because they change the model, and the entry pointers of the
  // first pass might not survive that. The guids and tab lists held here are copies.
  for (auto& [guid, now] : changed) {
    model_->UpdateTabs(guid, std::move(now));
  }
}

void SavedTabGroupBar::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                              const TabStripModelChange& change,
                                              const TabStripSelectionChange& selection) {
  if (change.type() != TabStripModelChange::kSelectionOnly) {
    SaveOpenGroupsTabs();
  }
}

void SavedTabGroupBar::TabGroupedStateChanged(std::optional<tab_groups::TabGroupId> group,
                                              content::WebContents* contents, int index) {
  // All groups are compared, not just the one given, since a tab that moves between two groups
  // changes both.
  SaveOpenGroupsTabs();
}

void SavedTabGroupBar::OnTabGroupChanged(const TabGroupChange& change) {
  if (!model_) {
    return;
  }
  const SavedTabGroup* saved = model_->GetByLocalGroupId(change.group.raw_value());
  if (!saved) {
    return;
  }
  // Only the link is dropped; the entry and its tabs stay for a later press.
  if (change.type == TabGroupChange::kClosed) {
    model_->OnGroupClosedLocally(change.group.raw_value());
    return;
  }
  if (change.type == TabGroupChange::kVisualsChanged) {
    const TabGroup* local = change.model->group_model()->GetTabGroup(change.group);
    // Equal values are not written back, which spares the model an update that changes nothing.
    if (local && (local->visual_data()->title != saved->title ||
                  static_cast<int>(local->visual_data()->color) != saved->color)) {
      model_->UpdateVisualData(saved->saved_guid, local->visual_data()->title,
                               static_cast<int>(local->visual_data()->color));
    }
  }
}

// Spacing goes between buttons only: widths 60 and 40 give 60 + 4 + 40 = 104. With no buttons the
// size is zero by zero.
gfx::Size SavedTabGroupBar::CalculatePreferredSize() const {
  int width = 0;
  int height = 0;
  for (const SavedTabGroupButton* button : buttons_) {
    const gfx::Size size = button->GetPreferredSize();
    width += (width ? kButtonSpacing : 0) + size.width();
    height = std::max(height, size.height());
  }
  return {width, height};
}

// A button that would end past the right edge is hidden, not cut. In a bar 100 wide, buttons of 60
// and 40 span 0 to 60 and 64 to 104, so the second is hidden. The position advances past hidden
// buttons too, so no later, narrower one appears after a gap.
void SavedTabGroupBar::Layout() {
  int x = 0;
  for (SavedTabGroupButton* button : buttons_) {
    const gfx::Size size = button->GetPreferredSize();
    const int h = std::min(size.height(), height());
    button->SetBounds(x, (height() - h) / 2, size.width(), h);
    button->SetVisible(x + size.width() <= width());
    x += size.width() + kButtonSpacing;
  }
}

BEGIN_METADATA(SavedTabGroupBar,
               "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_bar")
