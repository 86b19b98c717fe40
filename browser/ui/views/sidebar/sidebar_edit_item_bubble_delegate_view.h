// The bubble in which the user changes a web item's title and address. OK
// is enabled once something changed; an address the sidebar may not open
// (script, file or data addresses and the like) keeps OK disabled and shows
// why. OK hands the old and new values to the SidebarService.
//
// Lives on the UI thread; owned by its widget.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_EDIT_ITEM_BUBBLE_DELEGATE_VIEW_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_EDIT_ITEM_BUBBLE_DELEGATE_VIEW_H_

#include "components/sidebar/browser/sidebar_item.h"
#include "ui/views/window/dialog_delegate.h"

class Browser;

namespace views {
class Label;
class Textfield;
class Widget;
}  // namespace views

class SidebarEditItemBubbleDelegateView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(SidebarEditItemBubbleDelegateView, views::BubbleDialogDelegateView)

 public:
  // Makes and shows the bubble for `item`, anchored to `anchor`.
  static views::Widget* Show(Browser* browser, const sidebar::SidebarItem& item,
                             views::View* anchor);

  SidebarEditItemBubbleDelegateView(Browser* browser, const sidebar::SidebarItem& item,
                                    views::View* anchor_view);
  ~SidebarEditItemBubbleDelegateView() override;

  views::Textfield* title_field() const { return title_field_; }
  views::Textfield* url_field() const { return url_field_; }
  views::Label* error_label() const { return error_label_; }
  // Whether OK is enabled, from the fields' contents now.
  bool IsAcceptEnabled() const;
  // Re-reads the fields (the fields call it as the user types).
  void RefreshAcceptState();
  void CommitEdit();

 protected:
  void AddedToWidget() override;

 private:
  GURL ParsedURL() const;
  bool RefusedURL() const;

  sidebar::SidebarItem item_;
  Browser* browser_;
  views::Textfield* title_field_ = nullptr;
  views::Textfield* url_field_ = nullptr;
  views::Label* error_label_ = nullptr;
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_EDIT_ITEM_BUBBLE_DELEGATE_VIEW_H_
