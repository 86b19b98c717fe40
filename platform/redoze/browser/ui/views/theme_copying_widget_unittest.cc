// A child widget that wears its window's theme: it starts with the window's
// theme and light or dark look, follows each change of them, and keeps the
// last one when the window goes first.
#include "redoze/browser/ui/views/theme_copying_widget.h"

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "gtest/gtest.h"
#include "ui/color/theme_supplier.h"
#include "ui/native_theme/native_theme.h"
#include "ui/views/view.h"

namespace {

constexpr ui::ColorId kThemedColor = 1;

// Sets one colour, so that a widget's colours show which theme it wears.
class OneColorTheme : public ui::ThemeSupplier {
 public:
  explicit OneColorTheme(SkColor color) : ui::ThemeSupplier(ThemeType::kExtension), color_(color) {}
  void AddColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) const override {
    provider->AddMixer().Set(kThemedColor, ui::SetColor(color_));
  }

 private:
  ~OneColorTheme() override = default;
  const SkColor color_;
};

// Counts the theme changes its widget tells it of.
class ThemeCountingView : public views::View {
 public:
  int changes = 0;

 protected:
  void OnThemeChanged() override {
    views::View::OnThemeChanged();
    ++changes;
  }
};

// The window's own native theme, so the test can turn it dark.
class WindowWithTheme : public views::Widget {
 public:
  ui::NativeTheme* GetNativeTheme() const override {
    return dark ? ui::NativeTheme::GetInstanceForDarkUi() : views::Widget::GetNativeTheme();
  }
  bool dark = false;
};

SkColor ThemedColorOf(const views::Widget& widget) {
  return widget.GetColorProvider()->GetColor(kThemedColor);
}

TEST(ThemeCopyingWidgetTest, WearsAndFollowsItsRoleModelsTheme) {
  auto window = std::make_unique<WindowWithTheme>();
  views::Widget::InitParams window_params;
  window_params.custom_theme = base::MakeRefCounted<OneColorTheme>(0xFF112233);
  window->Init(std::move(window_params));
  window->ThemeChanged();

  // Not the window's child, so that the window may go first here.
  ThemeCopyingWidget child(window.get());
  child.Init(views::Widget::InitParams(views::Widget::InitParams::Type::kControl));
  auto* counter = child.SetContentsView(std::make_unique<ThemeCountingView>());
  EXPECT_EQ(window->GetCustomTheme(), child.GetCustomTheme());
  EXPECT_EQ(0xFF112233u, ThemedColorOf(child));
  const int changes_before = counter->changes;

  // A new theme for the window: the child takes it and tells its views.
  window->SetCustomTheme(base::MakeRefCounted<OneColorTheme>(0xFF445566));
  EXPECT_EQ(window->GetCustomTheme(), child.GetCustomTheme());
  EXPECT_EQ(0xFF445566u, ThemedColorOf(child));
  EXPECT_EQ(changes_before + 1, counter->changes);

  // The window turns dark: so does the child.
  window->dark = true;
  window->ThemeChanged();
  EXPECT_EQ(ui::ColorProvider::ColorMode::kDark, window->color_mode());
  EXPECT_EQ(ui::ColorProvider::ColorMode::kDark, child.color_mode());
  EXPECT_EQ(ui::NativeTheme::GetInstanceForDarkUi(), child.GetNativeTheme());

  // No theme at all.
  window->SetCustomTheme(nullptr);
  EXPECT_EQ(nullptr, child.GetCustomTheme());

  // The window goes first: the child keeps what it wore and can still be
  // re-themed on its own.
  window->SetCustomTheme(base::MakeRefCounted<OneColorTheme>(0xFF778899));
  window.reset();
  EXPECT_EQ(nullptr, child.role_model());
  EXPECT_EQ(0xFF778899u, ThemedColorOf(child));
  child.ThemeChanged();
  EXPECT_EQ(0xFF778899u, ThemedColorOf(child));
}

TEST(ThemeCopyingWidgetTest, GoingFirstLeavesNoObserverOnItsRoleModel) {
  views::Widget window;
  window.Init(views::Widget::InitParams());
  {
    ThemeCopyingWidget child(&window);
    child.Init(views::Widget::InitParams(views::Widget::InitParams::Type::kControl));
    EXPECT_TRUE(window.HasObserver(&child));
  }
  // Would reach the destroyed child if it still listened.
  window.SetCustomTheme(base::MakeRefCounted<OneColorTheme>(0xFF000001));
  EXPECT_EQ(0xFF000001u, ThemedColorOf(window));
}

}  // namespace
