// The bookmark bar's row of saved tab groups, one button per saved group
// of the window's profile, in the order they were saved. A press opens the
// group's tabs as a tab group at the end of this window, or, when the
// group is open in some window already, activates that window and the
// group's first tab. The bar also keeps the saved groups open in its own
// window in step with them: a group closed there is no longer open, and a
// new title, colour or set of tabs is saved.
//
// The buttons come from the factory the bar is given, so an embedder's
// bookmark bar can make its own kind.
//
// Lives on the UI thread; owned by the view tree of the bookmark bar.
#ifndef REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_BAR_H_
#define REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_BAR_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "components/saved_tab_groups/saved_tab_group_model.h"
#include "redoze/browser/ui/tab_group.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;
class SavedTabGroupButton;
class TabStripModel;

class SavedTabGroupBar : public views::View,
                         public SavedTabGroupModelObserver,
                         public TabStripModelObserver {
  METADATA_HEADER(SavedTabGroupBar, views::View)

 public:
  using ButtonFactory = base::RepeatingCallback<std::unique_ptr<SavedTabGroupButton>(
      const SavedTabGroup& group, views::Button::PressedCallback callback)>;
  static constexpr int kButtonSpacing = 4;

  // `browser` outlives the bar (its window owns the bar).
  SavedTabGroupBar(Browser* browser, ButtonFactory factory);
  ~SavedTabGroupBar() override;

  // Saves the window's group `group` of `browser` (its title, colour and
  // tabs) as open there. None when the profile keeps no saved groups, the
  // group is not in the window or is saved already.
  static std::optional<std::string> SaveGroup(Browser* browser,
                                              const tab_groups::TabGroupId& group);

  const std::vector<SavedTabGroupButton*>& buttons() const { return buttons_; }
  // Opens or goes to the saved group; false for an unknown id.
  bool OpenSavedTabGroup(const std::string& guid);

  // views::View:
  void Layout() override;
  void AddedToWidget() override;

  // SavedTabGroupModelObserver:
  void SavedTabGroupAdded(const std::string& guid) override;
  void SavedTabGroupUpdated(const std::string& guid) override;
  void SavedTabGroupRemoved(const std::string& guid) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabGroupedStateChanged(std::optional<tab_groups::TabGroupId> group,
                              content::WebContents* contents, int index) override;
  void OnTabGroupChanged(const TabGroupChange& change) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  void RebuildButtons();
  void OnButtonPressed(const std::string& guid);
  // Saves the tabs of the saved groups open in this window when they
  // changed.
  void SaveOpenGroupsTabs();

  Browser* const browser_;
  SavedTabGroupModel* const model_;
  ButtonFactory factory_;
  std::vector<SavedTabGroupButton*> buttons_;
  base::ScopedObservation<SavedTabGroupModel, SavedTabGroupModelObserver> model_observation_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_BAR_H_
