// Keeps the wallet panel open while the focus is outside its page (a file
// chooser, another native window): when the panel's web view loses the
// focus, the bubble stops closing on deactivation and the guard remembers
// whether it would have; when the page gets the focus back, that setting
// returns. When instead the focus moves to a view of the browser window,
// the bubble closes if it would have closed on deactivation.
//
// Owned by the panel's bubble manager, one per showing; UI thread.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_PANEL_DEACTIVATION_GUARD_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_PANEL_DEACTIVATION_GUARD_H_

#include <memory>
#include <optional>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/view.h"

class Browser;
class WebUIBubbleDialogView;

class PanelDeactivationGuard : public views::ViewObserver, public views::FocusChangeListener {
 public:
  // None without a bubble, a browser, its view and widget or a focus
  // manager; a bubble without a web view gets a guard that watches nothing.
  static std::unique_ptr<PanelDeactivationGuard> Create(WebUIBubbleDialogView* bubble, Browser* browser);

  PanelDeactivationGuard(const PanelDeactivationGuard&) = delete;
  PanelDeactivationGuard& operator=(const PanelDeactivationGuard&) = delete;
  ~PanelDeactivationGuard() override;

  // The setting held back while the page has no focus.
  const std::optional<bool>& saved_close_on_deactivate() const { return saved_; }
  // The page changed its setting while it was held back: the new one
  // returns instead.
  void ReplaceSaved(bool close) { saved_ = close; }

  // views::ViewObserver:
  void OnViewBlurred(views::View* observed_view) override;
  void OnViewFocused(views::View* observed_view) override;
  void OnViewIsDeleting(views::View* observed_view) override;

  // views::FocusChangeListener:
  void OnWillChangeFocus(views::View* focused_before, views::View* focused_now) override;
  void OnDidChangeFocus(views::View* focused_before, views::View* focused_now) override {}

 private:
  PanelDeactivationGuard(WebUIBubbleDialogView* bubble, views::FocusManager* focus_manager);
  void StartObserving();
  void StopObserving();
  void SetBubbleCloseOnDeactivate(bool close);
  bool BubbleShouldCloseOnDeactivate() const;
  void CloseBubble();

  // Both go with the web view (the bubble's child): forgotten then.
  WebUIBubbleDialogView* bubble_;
  base::ScopedObservation<views::View, views::ViewObserver> web_view_observation_{this};
  base::WeakPtr<views::FocusManager> focus_manager_;
  std::optional<bool> saved_;
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_PANEL_DEACTIVATION_GUARD_H_
