/*
 * Keeps two process-wide themes, one settable and one fixed to dark. Changing the flag tells
 * nobody by itself, so NotifyOnNativeThemeUpdated has to follow it for observers to hear.
 */
#include "ui/native_theme/native_theme.h"

namespace ui {

// static
NativeTheme* NativeTheme::GetInstanceForNativeUi() {
  static NativeTheme* instance = new NativeTheme(/*dark_only=*/false);
  return instance;
}

// static
NativeTheme* NativeTheme::GetInstanceForDarkUi() {
  static NativeTheme* instance = new NativeTheme(/*dark_only=*/true);
  return instance;
}

void NativeTheme::set_use_dark_colors(bool dark) {
  if (!dark_only_) {
    use_dark_colors_ = dark;
  }
}

void NativeTheme::NotifyOnNativeThemeUpdated() {
  for (NativeThemeObserver& observer : observers_) {
    observer.OnNativeThemeUpdated(this);
  }
}

}  // namespace ui
