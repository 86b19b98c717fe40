#include "browser/themes/zelko_private_window_theme_supplier.h"

#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "ui/views/widget/widget.h"

namespace {

class ZelkoPrivateWindowThemeSupplierTest : public ZelkoBrowserTestBase {};

TEST_F(ZelkoPrivateWindowThemeSupplierTest, PrivateAndTorWindowsTakeTheirColoursFromTheirSupplier) {
  struct Case {
    const char* name;
    Profile* profile;
    bool has_supplier;
    bool for_private_window;
    SkColor toolbar;
    SkColor accent;
    SkColor tab_active;
  };
  const SkColor normal_toolbar = [&] {
    ZelkoBrowser* normal = Open(profile());
    return normal->window()->GetWidget()->GetColorProvider()->GetColor(ui::kColorToolbarBackground);
  }();
  const Case cases[] = {
      {"regular", profile(), false, false, normal_toolbar, ui::ColorProvider::kPlaceholderColor,
       0xFFFFFFFF},
      {"private", incognito(), true, true, 0xFF2A0D58, 0xFFC6B3FF, 0xFF3D127B},
      {"tor", tor(), true, false, 0xFF350B49, 0xFFCFABE2, 0xFF4C0F67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    views::Widget* widget = Open(c.profile)->window()->GetWidget();
    const auto* supplier =
        static_cast<const ZelkoPrivateWindowThemeSupplier*>(widget->GetCustomTheme());
    ASSERT_EQ(c.has_supplier, supplier != nullptr);
    if (supplier) {
      EXPECT_EQ(c.for_private_window, supplier->for_private_window());
      // It supplies nothing but its mixers.
      EXPECT_FALSE(supplier->GetColor(ui::kColorToolbarBackground).has_value());
      EXPECT_FALSE(supplier->GetTint(0).has_value());
      EXPECT_FALSE(supplier->GetDisplayProperty(0).has_value());
      EXPECT_FALSE(supplier->HasCustomImage(0));
    }
    const ui::ColorProvider* colors = widget->GetColorProvider();
    EXPECT_EQ(c.toolbar, colors->GetColor(ui::kColorToolbarBackground));
    EXPECT_EQ(c.accent, colors->GetColor(kColorZelkoPrivateWindowAccent));
    // Red marks the off-the-record windows; the light palette's white the
    // others.
    EXPECT_EQ(c.has_supplier ? 0xFFFF0000 : 0xFFFFFFFF, colors->GetColor(kColorModeMarker));
    // The tab strip's mixer ran, and after the window mixer: the inactive
    // vertical tabs follow the window's toolbar.
    EXPECT_EQ(c.tab_active, colors->GetColor(kColorZelkoVerticalTabActiveBackground));
    EXPECT_EQ(c.toolbar, colors->GetColor(kColorZelkoVerticalTabInactiveBackground));
    // The shared location-bar mixer ran last in both kinds of window.
    EXPECT_EQ(c.has_supplier, colors->GetColor(ui::kColorTextfieldBackground) == 0xFF13052A);
  }
  EXPECT_NE(normal_toolbar, 0xFF2A0D58u);
}

}  // namespace
