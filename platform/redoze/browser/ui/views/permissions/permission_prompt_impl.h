// The view of a tab's permission prompt in a browser window: the prompt's
// bubble, anchored at the window's location bar, over the window that holds
// the tab. The bubble shows while the tab is the window's active one and
// hides while another tab is; a tab that leaves the window dismisses its
// prompt, since no other window shows it. The bubble's buttons answer the
// prompt through its delegate; when the prompt ends another way, the
// bubble closes without a word to the delegate.
//
// Made by the window (BrowserView::CreatePermissionPrompt) for the tab's
// request manager, which owns it. UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_IMPL_H_
#define REDOZE_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_IMPL_H_

#include "base/memory/weak_ptr.h"
#include "components/permissions/permission_prompt.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "ui/views/widget/widget.h"

class Browser;
class BrowserView;
class PermissionPromptBubbleBaseView;

namespace content {
class WebContents;
}

class PermissionPromptImpl : public permissions::PermissionPrompt,
                             public TabStripModelObserver,
                             public views::WidgetObserver {
 public:
  PermissionPromptImpl(BrowserView* browser_view, content::WebContents* web_contents,
                       permissions::PermissionPrompt::Delegate* delegate);
  PermissionPromptImpl(const PermissionPromptImpl&) = delete;
  PermissionPromptImpl& operator=(const PermissionPromptImpl&) = delete;
  ~PermissionPromptImpl() override;

  // The bubble while it is open; null once it closed.
  PermissionPromptBubbleBaseView* bubble() const { return bubble_; }
  views::Widget* bubble_widget() const { return bubble_widget_; }

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;

  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  void ShowBubble();
  void ForgetBubble();
  void DismissForMovedTab();

  // The window may go before the prompt (its last tab moved away).
  const base::WeakPtr<Browser> browser_;
  content::WebContents* const web_contents_;
  base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate_;
  PermissionPromptBubbleBaseView* bubble_ = nullptr;
  views::Widget* bubble_widget_ = nullptr;
  base::WeakPtrFactory<PermissionPromptImpl> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_IMPL_H_
