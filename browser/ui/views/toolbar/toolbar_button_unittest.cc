// The toolbar's buttons in a real window: the product's class, their ink
// drops on the window's clock and the icons they draw.
#include "browser/ui/test/zelko_toolbar_test_base.h"

namespace {

// The toolbar buttons' ink drops run on the window's clock.
class ToolbarButtonInkDropTest : public ZelkoToolbarViewTest {
 protected:
  ToolbarButtonInkDropTest() : ZelkoToolbarViewTest(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {}
  ~ToolbarButtonInkDropTest() override {
    ui::TouchUiController::Get()->SetTouchUiState(ui::TouchUiController::TouchUiState::kAuto);
    ui::TouchUiController::Get()->SetTabletMode(false);
  }

  void Settle() { task_environment_.FastForwardBy(base::Seconds(1)); }

  static std::vector<std::optional<ToolbarButton::IconImage>> Images(
      const ToolbarButton_DurezeviImpl* button) {
    std::vector<std::optional<ToolbarButton::IconImage>> images;
    for (auto state : {ToolbarButton::ButtonState::kNormal, ToolbarButton::ButtonState::kHovered,
                       ToolbarButton::ButtonState::kPressed, ToolbarButton::ButtonState::kDisabled}) {
      images.push_back(button->GetImage(state));
    }
    return images;
  }
};

TEST_F(ToolbarButtonInkDropTest, EveryToolbarButtonIsTheProductsClass) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  std::vector<views::View*> buttons = {toolbar->back_button(), toolbar->forward_button(),
                                       toolbar->reload_button(), toolbar->extensions_container(),
                                       toolbar->side_panel_button(), toolbar->avatar_button(),
                                       toolbar->wallet_button(), toolbar->bookmark_button()};
  for (views::View* view : buttons) {
    SCOPED_TRACE(view->GetClassName());
    auto* button = dynamic_cast<ToolbarButton*>(view);
    ASSERT_TRUE(button);
    views::InkDropHost* ink_drop = views::InkDrop::Get(button);
    ASSERT_TRUE(ink_drop);
    EXPECT_EQ(views::InkDropHost::InkDropMode::kOn, ink_drop->GetMode());
    // Shown in a window: it has had its theme, and hears its ink drop.
    EXPECT_TRUE(ink_drop->HasObserver(button));
    EXPECT_FALSE(button->last_ripple_activated());
  }
  EXPECT_EQ(buttons.size(), toolbar->GetViewsOfClass<ToolbarButton>().size());
  // The app menu button is the product's class of the platform's menu
  // button, with the same look.
  auto* menu = dynamic_cast<ZelkoBrowserAppMenuButton*>(toolbar->app_menu_button());
  ASSERT_TRUE(menu);
  views::InkDropHost* ink_drop = views::InkDrop::Get(menu);
  ASSERT_TRUE(ink_drop);
  EXPECT_EQ(views::InkDropHost::InkDropMode::kOn, ink_drop->GetMode());
  EXPECT_TRUE(ink_drop->HasObserver(menu));
  EXPECT_FALSE(menu->last_ripple_activated());
}

TEST_F(ToolbarButtonInkDropTest, AnActivatedRipplePaintsTheIconInTheAccentUntilAnotherEnds) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  auto* menu = static_cast<ZelkoBrowserAppMenuButton*>(ToolbarOf(browser)->app_menu_button());
  views::InkDropHost* ink_drop = views::InkDrop::Get(menu);
  const SkColor accent = menu->GetColor(kColorBrandAccent, kBrandAccentFallback);

  ink_drop->AnimateToState(views::InkDropState::kActivated, nullptr);
  // Not yet: the ripple is still growing.
  EXPECT_FALSE(menu->last_ripple_activated());
  EXPECT_FALSE(menu->GetImage(ToolbarButton::ButtonState::kNormal));
  Settle();
  EXPECT_TRUE(menu->last_ripple_activated());
  const ToolbarButton::IconImage painted{ToolbarButton::Icon::kMenu, /*touch=*/false, accent};
  EXPECT_EQ(std::vector<std::optional<ToolbarButton::IconImage>>(4, painted), Images(menu));

  // A theme change keeps it activated without animating again.
  menu->OnThemeChanged();
  EXPECT_EQ(views::InkDropState::kActivated, ink_drop->GetTargetInkDropState());
  EXPECT_FALSE(ink_drop->IsAnimatingForTesting());
  EXPECT_TRUE(ink_drop->HasObserver(menu));
  Settle();
  EXPECT_TRUE(menu->last_ripple_activated());
  EXPECT_EQ(std::vector<std::optional<ToolbarButton::IconImage>>(4, painted), Images(menu));

  // A press and release end triggered: the button's own colours again.
  ink_drop->AnimateToState(views::InkDropState::kActionTriggered, nullptr);
  Settle();
  EXPECT_FALSE(menu->last_ripple_activated());
  EXPECT_EQ(std::vector<std::optional<ToolbarButton::IconImage>>(4, std::nullopt), Images(menu));

  // A theme change now puts the ink drop to deactivated, not activated.
  menu->OnThemeChanged();
  EXPECT_EQ(views::InkDropState::kDeactivated, ink_drop->GetTargetInkDropState());
}

// The wallet button presses as the pointer goes down, speaks the locale
// pack's words, and draws its own icon in the activated colour exactly
// while its last ripple ended activated (what its panel's bubble holds).
TEST_F(ToolbarButtonInkDropTest, TheWalletButtonIsAMenuButtonWhoseLookFollowsItsInkDrop) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  WalletButton* wallet = ToolbarOf(browser)->wallet_button();
  ASSERT_TRUE(wallet);
  EXPECT_EQ(u"Wallet", wallet->GetTooltipText());
  EXPECT_EQ(u"Hide the wallet button", wallet->context_menu_model()->GetLabelAt(0));
  ASSERT_TRUE(wallet->menu_button_controller());
  EXPECT_EQ(wallet->menu_button_controller(), wallet->button_controller());
  EXPECT_EQ(views::ButtonController::NotifyAction::kOnPress,
            wallet->button_controller()->notify_action());

  // No badge due, so the plain icon, in either colour.
  wallet->OnBadgeStateChanged(/*show_suggestion=*/false, /*pending_count=*/0);
  const SkColor normal = wallet->GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY);
  const SkColor activated = wallet->GetColor(kColorActivatedToolbarIcon, kBrandAccentFallback);
  ASSERT_NE(normal, activated);
  views::InkDropHost* ink_drop = views::InkDrop::Get(wallet);
  const struct {
    views::InkDropState state;
    bool activated;
  } kEnds[] = {{views::InkDropState::kActivated, true},
               {views::InkDropState::kActionTriggered, false},
               {views::InkDropState::kActivated, true},
               {views::InkDropState::kDeactivated, false}};
  for (const auto& end : kEnds) {
    SCOPED_TRACE(static_cast<int>(end.state));
    ink_drop->AnimateToState(end.state, nullptr);
    Settle();
    EXPECT_EQ(end.activated, wallet->activated());
    const std::optional<ToolbarButton::IconImage>& image =
        wallet->GetImage(ToolbarButton::ButtonState::kNormal);
    ASSERT_TRUE(image);
    EXPECT_EQ(ToolbarButton::Icon::kWallet, image->icon);
    EXPECT_EQ(end.activated ? activated : normal, image->color);
  }
  // A badge report is a redraw in the normal look, as the count needs it.
  ink_drop->AnimateToState(views::InkDropState::kActivated, nullptr);
  Settle();
  wallet->OnBadgeStateChanged(/*show_suggestion=*/false, /*pending_count=*/3);
  EXPECT_FALSE(wallet->activated());
  ASSERT_TRUE(wallet->badge_image());
}

TEST_F(ToolbarButtonInkDropTest, TouchLayoutAndIconlessButtons) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  auto* reload = static_cast<ToolbarButton*>(ToolbarOf(browser)->reload_button());
  views::InkDropHost* ink_drop = views::InkDrop::Get(reload);
  using State = ui::TouchUiController::TouchUiState;
  struct Case {
    State state;
    bool tablet;
    bool touch_icon;
  } cases[] = {
      {State::kDisabled, true, false},
      {State::kAuto, false, false},
      {State::kAuto, true, true},
      {State::kEnabled, false, true},
  };
  reload->SetVectorIcons(ToolbarButton::VectorIcons{ToolbarButton::Icon::kReload, ToolbarButton::Icon::kBack});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state) * 2 + c.tablet);
    ui::TouchUiController::Get()->SetTouchUiState(c.state);
    ui::TouchUiController::Get()->SetTabletMode(c.tablet);
    ink_drop->AnimateToState(views::InkDropState::kActivated, nullptr);
    Settle();
    const std::optional<ToolbarButton::IconImage>& image =
        reload->GetImage(ToolbarButton::ButtonState::kHovered);
    ASSERT_TRUE(image);
    EXPECT_EQ(c.touch_icon, image->touch);
    EXPECT_EQ(c.touch_icon ? ToolbarButton::Icon::kBack : ToolbarButton::Icon::kReload, image->icon);
    ink_drop->AnimateToState(views::InkDropState::kDeactivated, nullptr);
    Settle();
    EXPECT_FALSE(reload->GetImage(ToolbarButton::ButtonState::kHovered));
  }

  // A button without drawn icons keeps its own colours when activated.
  reload->SetVectorIcons(std::nullopt);
  ink_drop->AnimateToState(views::InkDropState::kActivated, nullptr);
  Settle();
  EXPECT_TRUE(reload->last_ripple_activated());
  EXPECT_EQ(std::vector<std::optional<ToolbarButton::IconImage>>(4, std::nullopt), Images(reload));
}

TEST_F(ToolbarButtonInkDropTest, TheTouchIconIsDrawnAtTheTouchSize) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  auto* reload = static_cast<ToolbarButton*>(ToolbarOf(browser)->reload_button());
  reload->SetVectorIcons(ToolbarButton::VectorIcons{ToolbarButton::Icon::kBack, ToolbarButton::Icon::kBack});
  const SkColor accent = reload->GetColor(kColorBrandAccent, kBrandAccentFallback);
  using State = ui::TouchUiController::TouchUiState;
  // The back arrow's shaft reaches 6 pixels from the centre at 16 pixels,
  // 9 at 24.
  for (const auto& [state, reaches] : {std::pair{State::kDisabled, false}, std::pair{State::kEnabled, true}}) {
    SCOPED_TRACE(reaches);
    ui::TouchUiController::Get()->SetTouchUiState(state);
    views::InkDrop::Get(reload)->AnimateToState(views::InkDropState::kActivated, nullptr);
    Settle();
    reload->SetBounds(0, 0, 48, 48);
    gfx::Canvas canvas(gfx::Size(48, 48));
    reload->Paint(&canvas);
    EXPECT_EQ(accent, canvas.GetPixel(24 - 2, 24));
    EXPECT_EQ(reaches, canvas.GetPixel(24 - 8, 24) == accent);
    views::InkDrop::Get(reload)->AnimateToState(views::InkDropState::kDeactivated, nullptr);
    Settle();
  }
}

TEST_F(ToolbarButtonInkDropTest, InkDropsDrawnInTheToolbar) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  // The app menu open (activated, in the accent), the pointer over reload
  // (its highlight), and back half-way through a press.
  views::InkDrop::Get(toolbar->app_menu_button())->AnimateToState(views::InkDropState::kActivated, nullptr);
  views::InkDrop::Get(toolbar->reload_button())->SetHovered(true);
  Settle();
  views::InkDrop::Get(toolbar->back_button())->AnimateToState(views::InkDropState::kActionPending, nullptr);
  task_environment_.FastForwardBy(views::InkDropHost::kPendingDuration / 2);
  std::unique_ptr<gfx::Canvas> canvas = DrawToolbar(browser);
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("toolbar_ink_drops.png")));

  // A pixel of `v` at (dx, dy) from its corner, in the toolbar's picture.
  const auto pixel = [&](views::View* v, int dx, int dy) {
    const gfx::Rect b = v->GetBoundsInScreen();
    const gfx::Rect t = toolbar->GetBoundsInScreen();
    return canvas->GetPixel(b.x() - t.x() + dx, b.y() - t.y() + dy);
  };
  // The highlight darkens reload's edge; the forward button (untouched)
  // keeps the toolbar's colour there.
  EXPECT_NE(pixel(toolbar->forward_button(), 4, 16), pixel(toolbar->reload_button(), 4, 16));
  // The activated menu icon is drawn in the accent.
  const SkColor accent = toolbar->GetColor(kColorBrandAccent, kBrandAccentFallback);
  EXPECT_EQ(accent, pixel(toolbar->app_menu_button(), 16, 16));
}

}  // namespace
