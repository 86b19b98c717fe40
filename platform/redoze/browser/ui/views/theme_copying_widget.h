// A widget that wears another widget's theme: its custom theme, its native
// theme and so its light or dark colours are those of its role model (a
// child widget of a window, drawn as part of that window), taken at Init
// and again whenever the role model's theme changes. Once the role model
// is gone the widget keeps the theme it last took.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_THEME_COPYING_WIDGET_H_
#define REDOZE_BROWSER_UI_VIEWS_THEME_COPYING_WIDGET_H_

#include "base/scoped_observation.h"
#include "ui/views/widget/widget.h"

class ThemeCopyingWidget : public views::Widget, public views::WidgetObserver {
 public:
  explicit ThemeCopyingWidget(views::Widget* role_model);
  ~ThemeCopyingWidget() override;

  views::Widget* role_model() const { return role_model_; }

  // views::Widget:
  ui::NativeTheme* GetNativeTheme() const override;

  // views::WidgetObserver:
  void OnWidgetThemeChanged(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 protected:
  // views::Widget:
  void AdjustInitParams(InitParams* params) override;

 private:
  views::Widget* role_model_;
  base::ScopedObservation<views::Widget, views::WidgetObserver> role_model_observation_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_THEME_COPYING_WIDGET_H_
