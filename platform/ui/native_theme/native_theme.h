// What the operating system's look says to the browser's own user
// interface: whether it uses dark colours. The system has no such setting
// here; the value starts light and tests (or a system bridge) set it, and
// NotifyOnNativeThemeUpdated tells the observers (windows re-theme).
//
// Lives on the UI thread.
#ifndef UI_NATIVE_THEME_NATIVE_THEME_H_
#define UI_NATIVE_THEME_NATIVE_THEME_H_

#include "base/observer_list.h"

namespace ui {

class NativeTheme;

class NativeThemeObserver {
 public:
  virtual ~NativeThemeObserver() = default;
  virtual void OnNativeThemeUpdated(NativeTheme* observed_theme) = 0;
};

class NativeTheme {
 public:
  NativeTheme(const NativeTheme&) = delete;
  NativeTheme& operator=(const NativeTheme&) = delete;

  // The native user interface's theme, made on first use.
  static NativeTheme* GetInstanceForNativeUi();
  // A theme that always uses dark colours and never follows the system,
  // made on first use (private windows' look).
  static NativeTheme* GetInstanceForDarkUi();

  bool ShouldUseDarkColors() const { return use_dark_colors_; }
  // Ignored by a dark-only theme.
  void set_use_dark_colors(bool dark);

  void AddObserver(NativeThemeObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(NativeThemeObserver* observer) { observers_.RemoveObserver(observer); }
  void NotifyOnNativeThemeUpdated();

 private:
  explicit NativeTheme(bool dark_only) : use_dark_colors_(dark_only), dark_only_(dark_only) {}

  bool use_dark_colors_ = false;
  const bool dark_only_;
  base::ObserverList<NativeThemeObserver>::Unchecked observers_;
};

}  // namespace ui

#endif  // UI_NATIVE_THEME_NATIVE_THEME_H_
