// One saved tab group on the bookmark bar: its title (or nothing) on a
// chip in the group's colour; a press opens the group or, when it is open,
// goes to it. UpdateButtonAppearance sets the colours, border and size
// from the group's colour, whether it is open and the title; it runs when
// the button joins a widget, on theme changes, when its window's active
// look changes and when the group changes. Embedders restyle the button
// by overriding it.
//
// Lives on the UI thread; owned by the view tree of its bar.
#ifndef REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_BUTTON_H_
#define REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_BUTTON_H_

#include <string>

#include "base/scoped_observation.h"
#include "components/saved_tab_groups/saved_tab_group_model.h"
#include "redoze/browser/ui/tab_group.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/widget/widget.h"

class SavedTabGroupButton : public views::LabelButton, public views::WidgetObserver {
  METADATA_HEADER(SavedTabGroupButton, views::LabelButton)

 public:
  SavedTabGroupButton(const SavedTabGroup& group, PressedCallback callback);
  ~SavedTabGroupButton() override;

  const std::string& guid() const { return guid_; }
  tab_groups::TabGroupColorId tab_group_color_id() const { return color_; }
  // Whether the saved group is open as a tab group in a window.
  bool is_group_in_tabstrip() const { return is_group_in_tabstrip_; }
  // Takes the group's look and state and updates the appearance.
  void UpdateFromGroup(const SavedTabGroup& group);

  virtual void UpdateButtonAppearance();

  // views::View:
  void AddedToWidget() override;
  void RemovedFromWidget() override;
  void OnThemeChanged() override;
  // views::WidgetObserver:
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;
  // The window tears its view tree down after this: let go of it first.
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  std::string guid_;
  tab_groups::TabGroupColorId color_ = tab_groups::TabGroupColorId::kGrey;
  bool is_group_in_tabstrip_ = false;
  base::ScopedObservation<views::Widget, views::WidgetObserver> widget_observation_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_BUTTON_H_
