// What the operating system's look says to the browser's own user
// interface: whether it uses dark colours. The system has no such setting
// here; the value starts light and tests (or a system bridge) set it.
//
// Lives on the UI thread.
#ifndef UI_NATIVE_THEME_NATIVE_THEME_H_
#define UI_NATIVE_THEME_NATIVE_THEME_H_

namespace ui {

class NativeTheme {
 public:
  NativeTheme(const NativeTheme&) = delete;
  NativeTheme& operator=(const NativeTheme&) = delete;

  // The native user interface's theme, made on first use.
  static NativeTheme* GetInstanceForNativeUi();

  bool ShouldUseDarkColors() const { return use_dark_colors_; }
  void set_use_dark_colors(bool dark) { use_dark_colors_ = dark; }

 private:
  NativeTheme() = default;

  bool use_dark_colors_ = false;
};

}  // namespace ui

#endif  // UI_NATIVE_THEME_NATIVE_THEME_H_
