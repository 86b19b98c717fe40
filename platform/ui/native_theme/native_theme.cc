#include "ui/native_theme/native_theme.h"

namespace ui {

// static
NativeTheme* NativeTheme::GetInstanceForNativeUi() {
  static NativeTheme* instance = new NativeTheme();
  return instance;
}

}  // namespace ui
