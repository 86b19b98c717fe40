// The location bar of real windows: its security icon and page-info bubble,
// the page-action row, the chips, the IPFS button, the content-setting
// indicators and the location icon's local-node label, drawn to PNG files in
// the test output directory.
#include "browser/ui/views/location_bar/zelko_location_bar_view.h"

#include "browser/ui/test/zelko_toolbar_test_base.h"
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"

namespace {

// The toolbar's fixture: the location bar lives in the toolbar's row.
using ZelkoLocationBarViewTest = ZelkoToolbarViewTest;

TEST_F(ZelkoLocationBarViewTest, TheSecurityIconOpensThePageInfoBubble) {
  Browser* browser = Open(profile(), {"https://example.test/page", "ipns://docs.example.test/start"});
  views::Widget* window = ViewOf(browser)->GetWidget();
  window->LayoutRootViewIfNecessary();
  LocationIconView* icon = BarOf(browser)->location_icon_view();
  ASSERT_TRUE(icon);
  EXPECT_FALSE(PageInfoBubbleView::GetOpenBubble(window));

  // A click on the icon, through the window's own event path.
  const gfx::Rect icon_bounds = icon->GetBoundsInScreen();
  const gfx::Rect window_bounds = window->GetWindowBoundsInScreen();
  const gfx::Point at(icon_bounds.CenterPoint().x - window_bounds.x(),
                      icon_bounds.CenterPoint().y - window_bounds.y());
  for (ui::EventType type : {ui::EventType::kMousePressed, ui::EventType::kMouseReleased}) {
    ui::MouseEvent event(type, at, ui::EF_LEFT_MOUSE_BUTTON);
    window->OnMouseEvent(&event);
  }
  PageInfoBubbleView* bubble = PageInfoBubbleView::GetOpenBubble(window);
  ASSERT_TRUE(bubble);
  content::WebContents* ipns_tab = browser->tab_strip_model()->GetActiveWebContents();
  EXPECT_EQ(ipns_tab, bubble->page());
  EXPECT_EQ(GURL("ipns://docs.example.test/start"), bubble->url());
  // Below the icon, starting at its left edge.
  const gfx::Rect bubble_bounds = bubble->GetWidget()->GetWindowBoundsInScreen();
  EXPECT_EQ(icon_bounds.x(), bubble_bounds.x());
  EXPECT_GE(bubble_bounds.y(), icon_bounds.bottom());
  // The security page with the product's three IPFS rows.
  const std::vector<PageInfoHoverButton*> rows =
      bubble->security_page()->GetViewsOfClass<PageInfoHoverButton>();
  ASSERT_EQ(3u, rows.size());
  ASSERT_TRUE(Draw(browser, 360)->WriteToPng(OutputPath("page_info_bubble.png")));

  // A row opens its page in a new tab; the bubble stays with its tab.
  const int tabs = browser->tab_strip_model()->count();
  rows[0]->OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_RETURN, ui::EF_NONE));
  EXPECT_EQ(tabs + 1, browser->tab_strip_model()->count());
  EXPECT_EQ(GURL(page_info::kIpfsSettingsURL),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());

  // Opening it again (the key way) for the web page replaces the first;
  // an ordinary page has no IPFS rows.
  const base::WeakPtr<views::Widget> first = bubble->GetWidget()->GetWeakPtr();
  browser->tab_strip_model()->ActivateTabAt(0);
  icon->OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_SPACE, ui::EF_NONE));
  PageInfoBubbleView* second = PageInfoBubbleView::GetOpenBubble(window);
  ASSERT_TRUE(second);
  EXPECT_EQ(GURL("https://example.test/page"), second->url());
  EXPECT_TRUE(second->security_page()->GetViewsOfClass<PageInfoHoverButton>().empty());
  EXPECT_TRUE(!first || first->IsClosed());

  // Its tab closing closes it; nothing of it acts on the gone tab.
  browser->tab_strip_model()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(PageInfoBubbleView::GetOpenBubble(window));
}

TEST_F(ZelkoLocationBarViewTest, PageActionRowPlacesTheProductsIconsBeforeTheSharingHub) {
  using T = PageActionIconType;
  const std::vector<T> platform = {T::kManagePasswords, T::kFind,       T::kZoom,
                                   T::kCookieControls,  T::kPriceTracking, T::kReaderMode,
                                   T::kSharingHub};
  // Every window's location bar: the row with its views.
  Browser* normal = Open(profile(), {"https://example.test/"});
  PageActionIconContainerView* row = BarOf(normal)->page_action_icon_container();
  ASSERT_TRUE(row);
  EXPECT_EQ("ZelkoPageActionIconContainerView", row->GetClassName());
  EXPECT_EQ((std::vector<T>{T::kFind, T::kZoom, kWaybackMachine, T::kSharingHub}), row->GetIconTypes());
  EXPECT_EQ("WaybackMachineActionIconView", row->GetIconView(kWaybackMachine)->GetClassName());
  for (T skipped : {T::kCookieControls, kPlaylist, T::kManagePasswords, T::kPriceTracking, T::kReaderMode}) {
    EXPECT_FALSE(row->GetIconView(skipped));
  }
  EXPECT_FALSE(row->GetIconView(kWaybackMachine)->GetVisible());
  // Inside the content-setting indicators at the trailing edge.
  const std::vector<views::View*> trailing = BarOf(normal)->GetTrailingViews();
  ASSERT_GT(trailing.size(), BarOf(normal)->content_setting_views().size());
  EXPECT_EQ(row, trailing[BarOf(normal)->content_setting_views().size()]);
  // The product's icons get the bar as both delegates, and the row's font;
  // no fixed colour, so they follow the bar's theme.
  for (T type : {kWaybackMachine, T::kFind}) {
    PageActionIconView* icon = row->GetIconView(type);
    EXPECT_EQ(static_cast<PageActionIconViewDelegate*>(BarOf(normal)),
              icon->page_action_icon_delegate());
    EXPECT_EQ(static_cast<IconLabelBubbleDelegate*>(BarOf(normal)),
              icon->icon_label_bubble_delegate());
    EXPECT_EQ(normal->tab_strip_model()->GetActiveWebContents(), icon->GetWebContents());
    EXPECT_FALSE(icon->icon_color());
    EXPECT_TRUE(icon->font_list());
  }
  EXPECT_FALSE(BarOf(normal)->ShouldHidePageActionIcons());
  Type(normal, u"typing");
  EXPECT_TRUE(row->GetIconView(kWaybackMachine)->page_action_icon_delegate()->ShouldHidePageActionIcons());
  OmniboxOf(normal)->RevertAll();

  // The list itself, by window kind and feature.
  struct Case {
    const char* name;
    Profile* profile;
    Browser::Type type;
    bool playlist;
    bool player;
    bool sharing_hub;
    std::vector<T> added;
  } cases[] = {
      {"both off", profile(), Browser::TYPE_NORMAL, false, false, true, {kWaybackMachine}},
      {"both on", profile(), Browser::TYPE_NORMAL, true, true, true, {kWaybackMachine, kPlayer, kPlaylist}},
      {"no hub", profile(), Browser::TYPE_NORMAL, true, true, false, {kWaybackMachine, kPlayer, kPlaylist}},
      {"private", incognito(), Browser::TYPE_NORMAL, true, true, true, {kWaybackMachine, kPlayer}},
      {"popup", profile(), Browser::TYPE_POPUP, true, true, true, {kWaybackMachine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::ScopedFeatureList features;
    std::vector<base::FeatureRef> on, off;
    (c.playlist ? on : off).push_back(sidebar::features::kPlaylist);
    (c.player ? on : off).push_back(zelko::features::kZelkoPlayer);
    features.InitWithFeatures(on, off);
    Browser* browser = Open(c.profile, {"https://example.test/"}, c.type);
    PageActionIconParams params;
    params.types_enabled = platform;
    if (!c.sharing_hub) {
      params.types_enabled.pop_back();
    }
    params.browser = browser;
    std::vector<T> expected = params.types_enabled;
    expected.insert(c.sharing_hub ? expected.end() - 1 : expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(expected, ZelkoPageActionIconContainerView::WithProductTypes(params).types_enabled);
  }
  // No browser: the list is passed on unchanged.
  PageActionIconParams bare;
  bare.types_enabled = platform;
  EXPECT_EQ(platform, ZelkoPageActionIconContainerView::WithProductTypes(bare).types_enabled);
  // A colour in the parameters reaches every icon, the product's included.
  bare.types_enabled = {kWaybackMachine, T::kFind};
  bare.icon_color = 0xFF123456;
  ZelkoPageActionIconContainerView coloured(bare);
  coloured.Init();
  for (T type : {kWaybackMachine, T::kFind}) {
    ASSERT_TRUE(coloured.GetIconView(type));
    EXPECT_EQ(0xFF123456u, coloured.GetIconView(type)->icon_color());
  }
}

// Records the commands it is handed and passes them on to the window's own
// command controller.
class RecordingCommandUpdater : public CommandUpdater {
 public:
  explicit RecordingCommandUpdater(CommandUpdater* next) : next_(next) {}
  bool SupportsCommand(int id) const override { return next_->SupportsCommand(id); }
  bool IsCommandEnabled(int id) const override { return next_->IsCommandEnabled(id); }
  bool ExecuteCommand(int id, base::TimeTicks time_stamp) override {
    executed.push_back(id);
    return next_->ExecuteCommand(id, time_stamp);
  }
  bool ExecuteCommandWithDisposition(int id, WindowOpenDisposition disposition,
                                     base::TimeTicks time_stamp) override {
    executed.push_back(id);
    return next_->ExecuteCommandWithDisposition(id, disposition, time_stamp);
  }
  void AddCommandObserver(int id, CommandObserver* observer) override {
    next_->AddCommandObserver(id, observer);
  }
  void RemoveCommandObserver(int id, CommandObserver* observer) override {
    next_->RemoveCommandObserver(id, observer);
  }
  void RemoveCommandObserver(CommandObserver* observer) override {
    next_->RemoveCommandObserver(observer);
  }
  bool UpdateCommandEnabled(int id, bool enabled) override {
    return next_->UpdateCommandEnabled(id, enabled);
  }

  std::vector<int> executed;

 private:
  CommandUpdater* const next_;
};

// The Wayback Machine's placeholder pressed in a real window: a click
// through the window's event path counts one press under its name and opens
// nothing; its command goes to the window's command updater, once per press
// (click or key), and its own steps leave it as the platform set it.
TEST_F(ZelkoLocationBarViewTest, PressingTheWaybackIconHandsItsCommandToTheWindow) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  views::Widget* window = ViewOf(browser)->GetWidget();
  PageActionIconContainerView* row = BarOf(browser)->page_action_icon_container();
  ASSERT_TRUE(row);
  PageActionIconView* icon = row->GetIconView(kWaybackMachine);
  ASSERT_TRUE(icon);
  EXPECT_EQ(WaybackMachineActionIconView::kCommandId, icon->command_id());
  EXPECT_EQ(browser->command_controller(), icon->command_updater());
  EXPECT_EQ("WaybackMachineActionIconView", icon->name_for_histograms());
  EXPECT_FALSE(icon->GetBubble());
  EXPECT_FALSE(icon->GetVectorIcon().paint);
  EXPECT_FALSE(icon->GetVectorIcon().name);
  icon->Update();
  EXPECT_FALSE(icon->GetVisible());

  // Shown (as a feature would show it), it takes a click like any icon.
  icon->SetVisible(true);
  row->InvalidateLayout();
  BarOf(browser)->InvalidateLayout();
  window->LayoutRootViewIfNecessary();
  ASSERT_FALSE(icon->GetBoundsInScreen().IsEmpty());
  // It draws nothing: an empty icon.
  gfx::Canvas canvas(gfx::Size(icon->width(), icon->height()));
  icon->Paint(&canvas);
  for (int y = 0; y < canvas.size().height(); ++y) {
    for (int x = 0; x < canvas.size().width(); ++x) {
      ASSERT_EQ(0u, SkColorGetA(canvas.GetPixel(x, y))) << "painted at " << x << "," << y;
    }
  }
  // The platform's own icon does paint its glyph.
  PageActionIconView* find = row->GetIconView(PageActionIconType::kFind);
  ASSERT_TRUE(find);
  find->SetVisible(true);
  find->SetSize(gfx::Size(icon->width(), icon->height()));
  gfx::Canvas find_canvas(gfx::Size(find->width(), find->height()));
  find->Paint(&find_canvas);
  find->SetVisible(false);
  EXPECT_NE(0u, SkColorGetA(find_canvas.GetPixel(find->width() / 2, find->height() / 2)));

  base::HistogramTester histograms;
  const int tabs = browser->tab_strip_model()->count();
  const gfx::Rect icon_bounds = icon->GetBoundsInScreen();
  const gfx::Rect window_bounds = window->GetWindowBoundsInScreen();
  const gfx::Point at(icon_bounds.CenterPoint().x - window_bounds.x(),
                      icon_bounds.CenterPoint().y - window_bounds.y());
  for (ui::EventType type : {ui::EventType::kMousePressed, ui::EventType::kMouseReleased}) {
    ui::MouseEvent event(type, at, ui::EF_LEFT_MOUSE_BUTTON);
    window->OnMouseEvent(&event);
  }
  histograms.ExpectUniqueSample(
      PageActionIconView::ClickHistogramName("WaybackMachineActionIconView"),
      PageActionIconView::kClickedSample, 1);
  EXPECT_EQ(tabs, browser->tab_strip_model()->count());
  EXPECT_TRUE(icon->GetVisible());
  EXPECT_FALSE(PageInfoBubbleView::GetOpenBubble(window));

  // What it hands on: the same view, made as the row makes it, over a
  // recorder in front of the window's controller.
  RecordingCommandUpdater recorder(browser->command_controller());
  WaybackMachineActionIconView view(&recorder, browser, BarOf(browser), BarOf(browser));
  view.ExecuteCommand(PageActionIconView::ExecuteSource::kMouse);
  view.OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_SPACE, ui::EF_NONE));
  view.OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_RETURN, ui::EF_NONE));
  EXPECT_EQ(3u, recorder.executed.size());
  for (int id : recorder.executed) {
    EXPECT_EQ(56350, id);
  }
  // A platform icon without a command hands nothing on.
  PageActionIconView plain(&recorder, browser, BarOf(browser), BarOf(browser),
                           PageActionIconType::kZoom);
  plain.ExecuteCommand(PageActionIconView::ExecuteSource::kMouse);
  EXPECT_EQ(3u, recorder.executed.size());
}

TEST_F(ZelkoLocationBarViewTest, ChipsTakeTheProductsCornerRadiusInAWindow) {
  // Without its feature the bar makes no open-in-app chip.
  EXPECT_FALSE(BarOf(Open(profile(), {"https://example.test/"}))->intent_chip());
  base::test::ScopedFeatureList link_capturing(features::kDesktopPWAsLinkCapturing);
  Browser* browser = Open(profile(), {"https://example.test/"});
  OmniboxChipButton_DurezeviImpl* chip = BarOf(browser)->intent_chip();
  ASSERT_TRUE(chip);
  EXPECT_EQ("OmniboxChipButton", chip->GetClassName());
  EXPECT_FALSE(chip->GetVisible());
  // In the window: the product's radius at every background update; the
  // button kept the platform's from its construction.
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusInWindow, chip->GetCornerRadius());
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusInWindow, chip->background_radius());
  EXPECT_EQ(OmniboxChipButton_DurezeviImpl::kPlatformCornerRadius, chip->button_corner_radius());
  // Drawn: a corner pixel a radius of 12 would leave empty is filled at 8.
  chip->SetVisible(true);
  chip->SetBounds(0, 0, 60, 28);
  gfx::Canvas canvas(gfx::Size(60, 28));
  chip->Paint(&canvas);
  EXPECT_NE(0u, canvas.GetPixel(3, 3) >> 24);
  // Built but in no window: the small radius.
  OmniboxChipButton alone{views::Button::PressedCallback()};
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusOutsideWindow, alone.GetCornerRadius());
  // In a window before the toolkit's layout provider exists: the small one.
  ASSERT_EQ(layout_provider_.get(), views::LayoutProvider::Get());
  layout_provider_.reset();
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusOutsideWindow, chip->GetCornerRadius());
  layout_provider_ = std::make_unique<views::LayoutProvider>();
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusInWindow, chip->GetCornerRadius());
}

TEST_F(ZelkoLocationBarViewTest, TheIpfsButtonFollowsItsTabAndTheBarMakesRoomForIt) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoLocationBarView* bar = BarOf(browser);
  IPFSLocationView* ipfs = bar->ipfs_location_view();
  // No tab, or a tab without the IPFS helper: nothing changes.
  ipfs->SetVisible(true);
  // (A loopback address: the test opens it.)
  ipfs->button()->set_ipfs_location(GURL("http://127.0.0.1:9/ipfs/kept/"));
  ipfs->Update(nullptr, true);
  EXPECT_TRUE(ipfs->GetVisible());
  std::unique_ptr<content::WebContents> bare =
      content::WebContents::Create(content::WebContents::CreateParams(profile()));
  ipfs->Update(bare.get(), true);
  EXPECT_TRUE(ipfs->GetVisible());
  EXPECT_EQ(GURL("http://127.0.0.1:9/ipfs/kept/"), ipfs->button()->ipfs_location());
  // While shown, the bar's preferred width counts it and the padding.
  const int with_button = bar->GetPreferredSize().width();
  ipfs->SetVisible(false);
  EXPECT_EQ(with_button - ipfs->GetMinimumSize().width() - LocationBarView::GetElementPadding(),
            bar->GetPreferredSize().width());
  // The pill: half the height, a plain rectangle below 2.
  ipfs->button()->SetBounds(0, 0, 80, 20);
  EXPECT_EQ(10, ipfs->button()->GetCornerRadius());
  // Its focus ring and ripple take the pill's shape; the ripple is faint.
  EXPECT_EQ(10, views::HighlightPathGenerator::GetHighlightPath(ipfs->button()).corner_radius);
  EXPECT_EQ(views::InkDropHost::InkDropMode::kOn, views::InkDrop::Get(ipfs->button())->GetMode());
  EXPECT_FLOAT_EQ(0.06f, views::InkDrop::Get(ipfs->button())->GetVisibleOpacity());
  ipfs->button()->SetBounds(0, 0, 80, 1);
  EXPECT_EQ(0, ipfs->button()->GetCornerRadius());
  EXPECT_EQ(0, views::HighlightPathGenerator::GetHighlightPath(ipfs->button()).corner_radius);
  // Pressing it opens the address in a new foreground tab of the window.
  const int tabs = browser->tab_strip_model()->count();
  ipfs->button()->OpenIpfsLocation();
  EXPECT_EQ(tabs + 1, browser->tab_strip_model()->count());
  EXPECT_EQ(GURL("http://127.0.0.1:9/ipfs/kept/"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
}

TEST_F(ZelkoLocationBarViewTest, TheLocationBarShowsTheProductsContentSettingIndicators) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoLocationBarView* bar = BarOf(browser);
  // The platform's list without cookies and JavaScript, in its order, and
  // the autoplay indicator last.
  std::vector<int> expected;
  for (const auto& model : ContentSettingImageModel::GenerateContentSettingImageModels()) {
    if (model->image_type() != static_cast<int>(ContentSettingImageModel::ImageType::COOKIES) &&
        model->image_type() != static_cast<int>(ContentSettingImageModel::ImageType::JAVASCRIPT)) {
      expected.push_back(model->image_type());
    }
  }
  expected.push_back(kAutoplayImageType);
  std::vector<int> types;
  for (const ContentSettingImageView* view : bar->content_setting_views()) {
    types.push_back(view->model()->image_type());
  }
  EXPECT_EQ(expected, types);

  // A page that had cookies, scripts and images blocked shows the images
  // indicator only.
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  auto* settings = content_settings::PageSpecificContentSettings::GetForPage(tab);
  ASSERT_TRUE(settings);
  for (ContentSettingsType type : {ContentSettingsType::COOKIES, ContentSettingsType::JAVASCRIPT,
                                   ContentSettingsType::IMAGES}) {
    settings->OnContentBlocked(type);
  }
  ToolbarOf(browser)->Update(tab);
  std::vector<int> shown;
  for (const ContentSettingImageView* view : bar->content_setting_views()) {
    if (view->GetVisible()) {
      shown.push_back(view->model()->image_type());
      EXPECT_FALSE(view->GetTooltipText().empty());
    }
  }
  EXPECT_EQ(std::vector<int>{static_cast<int>(ContentSettingImageModel::ImageType::IMAGES)}, shown);
  // It stands at the trailing edge, before the page actions.
  const std::vector<views::View*> trailing = bar->GetTrailingViews();
  const auto images = std::find_if(trailing.begin(), trailing.end(), [](views::View* v) {
    return v->GetVisible() && v->IsViewClass<ContentSettingImageView>();
  });
  ASSERT_NE(trailing.end(), images);
  EXPECT_LT(images - trailing.begin(),
            std::find(trailing.begin(), trailing.end(), bar->page_action_icon_container()) -
                trailing.begin());
  ASSERT_TRUE(DrawToolbar(browser)->WriteToPng(OutputPath("location_bar_content_settings.png")));
}

// A page the local node serves names the location icon (its label and its
// accessible name); the next page's icon has neither any more.
TEST_F(ZelkoLocationBarViewTest, TheLocalNodeLabelOfTheLocationIconGoesWithItsPage) {
  profile()->GetPrefs()->SetInteger(ipfs::kIpfsResolveMethodPref, 2);
  Browser* browser = Open(profile(), {"https://example.test/page", "ipns://docs.example.test/start"});
  ZelkoLocationBarView* bar = BarOf(browser);
  LocationIconView* icon = bar->location_icon_view();
  ASSERT_TRUE(icon);
  const std::u16string local = omnibox_ui::LocalizedString(57395);
  ASSERT_FALSE(local.empty());
  struct Step {
    int tab;
    std::u16string label;
    std::u16string name;
  };
  for (const Step& step : std::vector<Step>{{1, local, local},
                                            {0, u"", u"View site information"},
                                            {1, local, local},
                                            {0, u"", u"View site information"}}) {
    browser->tab_strip_model()->ActivateTabAt(step.tab);
    ToolbarOf(browser)->Update(browser->tab_strip_model()->GetActiveWebContents());
    EXPECT_EQ(step.label, icon->label()) << step.tab;
    EXPECT_EQ(step.name, icon->GetAccessibleName()) << step.tab;
    EXPECT_EQ(ax::mojom::Role::kButton, icon->GetAccessibleRole());
  }
}

}  // namespace
