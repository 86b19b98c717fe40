// A transparent 7 px strip along the window edge where a hidden sidebar
// lives: when the pointer enters it, the sidebar shows (without its
// panel). Used with the "on mouse over" show option.
//
// Lives on the UI thread; owned by the sidebar container.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_EVENT_DETECT_WIDGET_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_EVENT_DETECT_WIDGET_H_

#include "base/scoped_observation.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

class BrowserView;

class SidebarEventDetectWidget : public views::ViewObserver, public views::WidgetObserver {
 public:
  static constexpr int kWidth = 7;

  class Delegate {
   public:
    virtual void ShowSidebar(bool show_side_panel) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  SidebarEventDetectWidget(BrowserView* browser_view, Delegate* delegate);
  SidebarEventDetectWidget(const SidebarEventDetectWidget&) = delete;
  SidebarEventDetectWidget& operator=(const SidebarEventDetectWidget&) = delete;
  ~SidebarEventDetectWidget() override;

  views::Widget* widget() const { return widget_; }
  views::View* detect_view() const { return detect_view_; }
  void SetSidebarOnLeft(bool sidebar_on_left);
  void AdjustWidgetBounds();
  void Show();
  void Hide();

  // views::ViewObserver:
  void OnViewBoundsChanged(views::View* observed_view) override;
  void OnViewIsDeleting(views::View* observed_view) override;
  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  bool sidebar_on_left_ = true;
  BrowserView* const browser_view_;
  views::View* detect_view_ = nullptr;
  views::Widget* widget_ = nullptr;
  base::ScopedObservation<views::View, views::ViewObserver> contents_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver> widget_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_EVENT_DETECT_WIDGET_H_
