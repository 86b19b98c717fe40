/*
 * Pulls the theme from the role model at Init and on each change it reports, while GetNativeTheme
 * asks it afresh on every call. Once the role model is gone, that call falls back to the widget's
 * own.
 */
#include "redoze/browser/ui/views/theme_copying_widget.h"

ThemeCopyingWidget::ThemeCopyingWidget(views::Widget* role_model) : role_model_(role_model) {
  if (role_model_) {
    role_model_observation_.Observe(role_model_);
  }
}

ThemeCopyingWidget::~ThemeCopyingWidget() {
  role_model_observation_.Reset();
  role_model_ = nullptr;
}

ui::NativeTheme* ThemeCopyingWidget::GetNativeTheme() const {
  return role_model_ ? role_model_->GetNativeTheme() : views::Widget::GetNativeTheme();
}

void ThemeCopyingWidget::AdjustInitParams(InitParams* params) {
  if (!role_model_) {
    return;
  }
  params->custom_theme = role_model_->custom_theme();
  params->color_mode = role_model_->color_mode();
}

// role_model_ is set here, since the observation and the pointer are dropped together.
void ThemeCopyingWidget::OnWidgetThemeChanged(views::Widget* widget) {
  // SetCustomTheme rebuilds the colours from the role model's native theme
  // and tells this widget's views.
  SetCustomTheme(role_model_->custom_theme());
}

void ThemeCopyingWidget::OnWidgetDestroying(views::Widget* widget) {
  role_model_observation_.Reset();
  role_model_ = nullptr;
}
