// A window wearing a theme with frame pictures: the frame tiles its picture
// from the window's corner, a new-tab button's default fill shows the part
// of the picture under it (the inactive picture in an inactive window, the
// colour without a picture), a button with a fill of its own keeps it, and
// the vertical strip's widget wears the window's theme as it changes.
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/memory/scoped_refptr.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/vertical_tab_strip_widget_delegate_view.h"
#include "redoze/browser/ui/views/theme_copying_widget.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/tabs/zelko_new_tab_button.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "redoze/browser/themes/theme_service.h"
#include "redoze/browser/themes/theme_service_factory.h"
#include "ui/color/theme_supplier.h"
#include "ui/native_theme/native_theme.h"
#include "ui/gfx/canvas.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr int kTile = 24;
constexpr SkColor kQuadrants[] = {0xFFD32F2F, 0xFF1976D2, 0xFF388E3C, 0xFFFBC02D};
constexpr SkColor kInactiveQuadrants[] = {0xFF5D4037, 0xFF455A64, 0xFF7B1FA2, 0xFF00796B};

// A tile of four coloured squares, so that a picture shifted by any amount
// below the tile's size shows other colours.
std::unique_ptr<gfx::Canvas> FourSquares(const SkColor (&colors)[4]) {
  auto canvas = std::make_unique<gfx::Canvas>(gfx::Size(kTile, kTile));
  const int half = kTile / 2;
  canvas->FillRect({0, 0, half, half}, colors[0]);
  canvas->FillRect({half, 0, half, half}, colors[1]);
  canvas->FillRect({0, half, half, half}, colors[2]);
  canvas->FillRect({half, half, half, half}, colors[3]);
  return canvas;
}

// What the tile shows at window point (x, y).
SkColor PictureAt(const SkColor (&colors)[4], int x, int y) {
  const int column = (x % kTile) / (kTile / 2);
  const int row = (y % kTile) / (kTile / 2);
  return colors[row * 2 + column];
}

class PictureTheme : public ui::ThemeSupplier {
 public:
  PictureTheme(bool with_active, bool with_inactive) : ui::ThemeSupplier(ThemeType::kExtension) {
    if (with_active) {
      frame_ = FourSquares(kQuadrants);
    }
    if (with_inactive) {
      inactive_frame_ = FourSquares(kInactiveQuadrants);
    }
  }
  void AddColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) const override {
    provider->AddMixer().Set(kColorNewTabButtonBackgroundFrameActive, ui::SetColor(0xFF202020));
    provider->AddMixer().Set(kColorNewTabButtonBackgroundFrameInactive, ui::SetColor(0xFF404040));
  }
  const gfx::Canvas* GetImageNamed(int id) const override {
    switch (id) {
      case kFrameImage:
        return frame_.get();
      case kFrameInactiveImage:
        return inactive_frame_.get();
      default:
        return nullptr;
    }
  }

 private:
  ~PictureTheme() override = default;
  std::unique_ptr<gfx::Canvas> frame_;
  std::unique_ptr<gfx::Canvas> inactive_frame_;
};

// A new-tab button that keeps the base's fill.
class PlainNewTabButton : public ZelkoNewTabButton {
 public:
  using ZelkoNewTabButton::ZelkoNewTabButton;
};

class ZelkoWindowThemeTest : public ZelkoBrowserTestBase {
 protected:
  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  void Flush(Browser* browser) {
    task_environment_.RunUntilIdle();
    views::Widget* widget = ViewOf(browser)->GetWidget();
    widget->LayoutRootViewIfNecessary();
    for (views::Widget* child : widget->GetOpenChildWidgets()) {
      child->LayoutRootViewIfNecessary();
    }
  }
  // A plain new-tab button in the window's tab strip region, 40 px in.
  PlainNewTabButton* AddPlainButton(ZelkoBrowserView* view) {
    TabStripRegionView* region = view->tab_strip_region_view();
    auto* button = region->AddChildView(
        std::make_unique<PlainNewTabButton>(region->tab_strip(), views::Button::PressedCallback()));
    button->SetBounds(40 + 5, 3, 28, 28);
    return button;
  }
};

TEST_F(ZelkoWindowThemeTest, FrameAndNewTabButtonTileTheThemesFramePicture) {
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  views::Widget* window = view->GetWidget();
  PlainNewTabButton* button = AddPlainButton(view);
  const gfx::Rect window_bounds = window->GetWindowBoundsInScreen();

  struct Case {
    const char* name;
    bool with_active;
    bool with_inactive;
    bool window_active;
    // Null: the new-tab background colour, no picture.
    const SkColor (*picture)[4];
    SkColor color;
  };
  const Case cases[] = {
      {"active picture", true, true, true, &kQuadrants, 0},
      {"inactive picture", true, true, false, &kInactiveQuadrants, 0},
      {"inactive without its own", true, false, false, &kQuadrants, 0},
      {"inactive picture only, active window", false, true, true, nullptr, 0xFF202020},
      {"no picture", false, false, true, nullptr, 0xFF202020},
      {"no picture, inactive", false, false, false, nullptr, 0xFF404040},
  };
  for (const Case& c : cases) {
    window->SetCustomTheme(base::MakeRefCounted<PictureTheme>(c.with_active, c.with_inactive));
    c.window_active ? window->Activate() : window->Deactivate();
    ASSERT_EQ(c.window_active, window->ShouldPaintAsActive()) << c.name;
    button->SetBounds(45, 3, 28, 28);
    const std::optional<int> id =
        view->tab_strip_region_view()->tab_strip()->GetCustomBackgroundId(c.window_active);
    EXPECT_EQ(c.picture != nullptr, id.has_value()) << c.name;

    gfx::Canvas fill(button->bounds().size());
    button->PaintFill(&fill);
    const gfx::Point origin = views::View::ConvertPointToScreen(button, {0, 0});
    for (const gfx::Point& p : {gfx::Point(14, 14), gfx::Point(8, 19), gfx::Point(21, 9)}) {
      const SkColor expected =
          c.picture ? PictureAt(*c.picture, origin.x - window_bounds.x() + p.x,
                                origin.y - window_bounds.y() + p.y)
                    : c.color;
      EXPECT_EQ(expected, fill.GetPixel(p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
    }
    // Outside the round outline nothing is filled.
    EXPECT_EQ(SK_ColorTRANSPARENT, fill.GetPixel(0, 0)) << c.name;

    // The frame shows the same picture, from the window's corner.
    std::unique_ptr<gfx::Canvas> painted = window->Paint();
    const gfx::Point corner(window_bounds.width() - 30, 2);
    if (c.picture) {
      EXPECT_EQ(PictureAt(*c.picture, corner.x, corner.y), painted->GetPixel(corner.x, corner.y))
          << c.name;
    }
  }

  // The drawn window: the button's circle lines up with the frame around
  // it, so only its plus shows.
  window->SetCustomTheme(base::MakeRefCounted<PictureTheme>(true, true));
  window->Activate();
  button->SetBounds(45, 3, 28, 28);
  std::unique_ptr<gfx::Canvas> painted = window->Paint();
  gfx::Canvas top(gfx::Size(painted->size().width(), 90));
  top.DrawCanvas(*painted, {0, 0});
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  EXPECT_TRUE(top.WriteToPng(dir.AppendASCII("new_tab_button_themed.png")));
}

// The vertical strip's new-tab row fills itself with the toolbar colour
// whatever picture the frame has; the strip's widget wears each theme the
// window is given.
TEST_F(ZelkoWindowThemeTest, VerticalStripWearsTheWindowsThemeAsItChanges) {
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, true);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  VerticalTabStripWidgetDelegateView* delegate = view->vertical_tab_strip_widget_delegate_view();
  ASSERT_TRUE(delegate);
  views::Widget* strip_widget = delegate->widget();
  ASSERT_TRUE(strip_widget);
  EXPECT_EQ(view->GetWidget(), static_cast<ThemeCopyingWidget*>(strip_widget)->role_model());

  for (bool with_picture : {true, false}) {
    auto theme = base::MakeRefCounted<PictureTheme>(with_picture, false);
    view->GetWidget()->SetCustomTheme(theme);
    EXPECT_EQ(theme.get(), strip_widget->GetCustomTheme()) << with_picture;
    VerticalTabNewTabButton* row = delegate->region_view()->new_tab_button();
    EXPECT_EQ(0xFF202020u, row->GetColor(kColorNewTabButtonBackgroundFrameActive, 0))
        << with_picture;
    row->SetSize({60, 50});
    gfx::Canvas canvas(gfx::Size(60, 50));
    row->PaintFill(&canvas);
    EXPECT_EQ(row->GetColor(kColorToolbar, SK_ColorWHITE), canvas.GetPixel(30, 25)) << with_picture;
  }
  view->GetWidget()->SetCustomTheme(nullptr);
  EXPECT_EQ(nullptr, strip_widget->GetCustomTheme());
}

// A private window is dark whatever the system's look only while its
// profile uses the default theme; with a custom theme it follows the
// system like a regular window. The regular window takes the custom
// theme's colours; the private one keeps the product's private colours.
TEST_F(ZelkoWindowThemeTest, PrivateWindowsAreDarkOnlyUnderTheDefaultTheme) {
  ThemeService* themes = ThemeServiceFactory::GetForProfile(profile());
  ASSERT_TRUE(themes);
  EXPECT_EQ(themes, ThemeServiceFactory::GetForProfile(incognito()));
  ASSERT_TRUE(themes->UsingDefaultTheme());
  ZelkoBrowser* regular = Open(profile(), {"https://a.test/"});
  ZelkoBrowser* private_window = Open(incognito(), {"https://a.test/"});
  views::Widget* regular_frame = ViewOf(regular)->GetWidget();
  views::Widget* private_frame = ViewOf(private_window)->GetWidget();
  EXPECT_EQ(ui::NativeTheme::GetInstanceForDarkUi(), private_frame->GetNativeTheme());
  EXPECT_NE(ui::NativeTheme::GetInstanceForDarkUi(), regular_frame->GetNativeTheme());
  EXPECT_FALSE(regular_frame->GetCustomTheme());

  auto theme = base::MakeRefCounted<PictureTheme>(true, false);
  themes->SetCustomTheme(theme);
  EXPECT_FALSE(themes->UsingDefaultTheme());
  EXPECT_NE(ui::NativeTheme::GetInstanceForDarkUi(), private_frame->GetNativeTheme());
  EXPECT_EQ(regular_frame->GetNativeTheme(), private_frame->GetNativeTheme());
  // Windows made now: the regular one wears the theme, the private one its
  // own colours.
  ZelkoBrowser* themed = Open(profile(), {"https://b.test/"});
  EXPECT_EQ(theme.get(), ViewOf(themed)->GetWidget()->GetCustomTheme());
  ZelkoBrowser* private_themed = Open(incognito(), {"https://b.test/"});
  const ui::ThemeSupplier* private_theme = ViewOf(private_themed)->GetWidget()->GetCustomTheme();
  ASSERT_TRUE(private_theme);
  EXPECT_NE(theme.get(), private_theme);

  themes->UseDefaultTheme();
  EXPECT_EQ(ui::NativeTheme::GetInstanceForDarkUi(), private_frame->GetNativeTheme());
}

}  // namespace
