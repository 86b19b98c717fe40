// The bubble of the sidebar's add button: the active tab's page (when it
// may be added) and every built-in item not in the sidebar yet. An entry
// adds its item; the bubble then lists what is left, or closes.
//
// Lives on the UI thread; owned by its widget.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ADD_ITEM_BUBBLE_DELEGATE_VIEW_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ADD_ITEM_BUBBLE_DELEGATE_VIEW_H_

#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/sidebar/browser/sidebar_item.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/window/dialog_delegate.h"

class Browser;

// One entry: 242 x 40 whatever its text, a rounded fill while hovered.
class SidebarAddItemButton : public views::LabelButton {
  METADATA_HEADER(SidebarAddItemButton, views::LabelButton)

 public:
  explicit SidebarAddItemButton(bool bold);
  ~SidebarAddItemButton() override;

 protected:
  gfx::Size CalculatePreferredSize() const override { return {242, 40}; }
  void OnPaint(gfx::Canvas* canvas) override;
};

class SidebarAddItemBubbleDelegateView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(SidebarAddItemBubbleDelegateView, views::BubbleDialogDelegateView)

 public:
  SidebarAddItemBubbleDelegateView(Browser* browser, views::View* anchor_view);
  ~SidebarAddItemBubbleDelegateView() override;

  // The entries now: the current tab's first when shown.
  std::vector<SidebarAddItemButton*> GetEntries();
  bool has_current_tab_entry() const { return current_tab_entry_; }

 private:
  void BuildContents();
  void AddCurrentTabEntry();
  void AddBuiltInEntry(const sidebar::SidebarItem& item);
  void RefreshEntries();

  Browser* const browser_;
  bool current_tab_entry_ = false;
  base::WeakPtrFactory<SidebarAddItemBubbleDelegateView> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ADD_ITEM_BUBBLE_DELEGATE_VIEW_H_
