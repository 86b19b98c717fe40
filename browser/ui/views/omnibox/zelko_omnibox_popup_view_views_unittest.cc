// The omnibox popup of a real window: its place under vertical tabs, the
// product's rows as the user types, paste-and-search and the clean link of
// a selected address.
#include "browser/ui/test/zelko_toolbar_test_base.h"

namespace {

// Under vertical tabs without the window title the popup sits lower by the
// top of its shadow and its frame draws no shadow above; switching either
// preference while it is open rebuilds the frame's border at once, and the
// horizontal look comes back exactly.
TEST_F(ZelkoToolbarViewTest, ThePopupDropsItsTopShadowUnderVerticalTabsWithoutTheTitle) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  PrefService* prefs = profile()->GetPrefs();
  OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
  Type(browser, u"twitch");
  ASSERT_TRUE(popup->IsOpen());
  auto* frame = static_cast<ZelkoRoundedOmniboxResultsFrame*>(popup->frame());
  const int shadow_top =
      BubbleBorder::GetBorderAndShadowInsets(RoundedOmniboxResultsFrame::kElevation).top();
  ASSERT_GT(shadow_top, 0);
  EXPECT_EQ(popup->OmniboxPopupViewViews::GetTargetBounds(), popup->GetTargetBounds());
  const gfx::Insets horizontal_insets = frame->GetInsets();
  EXPECT_EQ(shadow_top, horizontal_insets.top());
  struct Case {
    bool vertical;
    bool title;
    bool drops;
  } cases[] = {{true, false, true}, {true, true, false}, {true, false, true}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertical << c.title);
    const int updates = frame->border_updates();
    prefs->SetBoolean("zelko.tabs.vertical_tabs_show_title_on_window", c.title);
    prefs->SetBoolean("zelko.tabs.vertical_tabs_enabled", c.vertical);
    EXPECT_LT(updates, frame->border_updates());
    // Against the platform's bounds for the window as it is laid out now.
    const gfx::Rect platform = popup->OmniboxPopupViewViews::GetTargetBounds();
    const gfx::Rect bounds = popup->GetTargetBounds();
    EXPECT_EQ(c.drops ? 0 : shadow_top, frame->GetInsets().top());
    EXPECT_EQ(horizontal_insets.left(), frame->GetInsets().left());
    EXPECT_EQ(horizontal_insets.bottom(), frame->GetInsets().bottom());
    EXPECT_EQ(platform.y() + (c.drops ? shadow_top : 0), bounds.y());
    EXPECT_EQ(std::max(0, platform.height() - (c.drops ? shadow_top : 0)), bounds.height());
    EXPECT_EQ(platform.x(), bounds.x());
    EXPECT_EQ(platform.width(), bounds.width());
  }
}

TEST_F(ZelkoToolbarViewTest, TypingOpensThePopupWithTheProductsRows) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoLocationBarView* bar = BarOf(browser);
  OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->IsViewClass<ZelkoOmniboxPopupViewViews>());

  // The search, a top site, the promotion banner last (a history line
  // leading would drop it: see the history case below).
  Type(browser, u"twitch");
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(OmniboxPopupViewViews::kWidgetName, popup->popup_widget()->GetName());
  ASSERT_TRUE(popup->frame()->IsViewClass<ZelkoRoundedOmniboxResultsFrame>());
  EXPECT_EQ(ZelkoRoundedOmniboxResultsFrame::kZelkoCornerRadius,
            popup->frame()->bubble_border()->corner_radius());
  const size_t rows = popup->row_count();
  ASSERT_EQ(3u, rows);
  EXPECT_EQ(GURL("https://twitch.tv/"), popup->result_view_at(1)->match().destination_url);
  for (size_t i = 0; i + 1 < rows; ++i) {
    EXPECT_EQ(nullptr, static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(i))->promotion_view());
  }
  auto* last = static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(rows - 1));
  ASSERT_TRUE(last->promotion_view());
  EXPECT_EQ(search_conversion::ConversionType::kBannerC, last->promotion_view()->type());
  EXPECT_EQ(u"Search privately with Talvex", last->promotion_view()->title()->GetText());
  // Both text buttons are the banner's own class, labelled 13 px semibold.
  for (views::MdTextButton* button : {static_cast<views::MdTextButton*>(
                                          last->promotion_view()->make_default_button()),
                                      static_cast<views::MdTextButton*>(
                                          last->promotion_view()->maybe_later_button())}) {
    ASSERT_TRUE(button);
    EXPECT_EQ("CustomMdTextButton", button->GetClassName());
    EXPECT_EQ(13, button->label()->font_list().GetFontSize());
    EXPECT_EQ(gfx::FontList::Weight::kSemibold, button->label()->font_list().GetFontWeight());
  }
  EXPECT_EQ(views::MdTextButton::Style::kProminent,
            last->promotion_view()->make_default_button()->GetStyle());
  // The platform's contents of the row are hidden behind the banner.
  EXPECT_FALSE(last->contents_view()->GetVisible());
  // While typing, the page actions step aside.
  EXPECT_TRUE(bar->ShouldHidePageActions());
  EXPECT_FALSE(bar->actions_container()->GetVisible());
  ASSERT_TRUE(Draw(browser, 520)->WriteToPng(OutputPath("omnibox_popup.png")));

  // Selecting the banner's line thickens its border.
  OmniboxEditModel* model = bar->GetOmniboxEditModel();
  model->SetSelectedLine(rows - 1);
  popup->OnSelectionChanged();
  EXPECT_EQ(2, last->promotion_view()->banner()->border_thickness());
  EXPECT_EQ(ZelkoSearchConversionPromotionView::kBorderSelectedColorId,
            last->promotion_view()->banner()->border_color_id());
  model->SetSelectedLine(0);
  popup->OnSelectionChanged();
  EXPECT_EQ(1, last->promotion_view()->banner()->border_thickness());

  // "Maybe later": the banner goes at once, and for three days.
  last->promotion_view()->OnMaybeLater();
  task_environment_.RunUntilIdle();
  for (size_t i = 0; i < popup->row_count(); ++i) {
    EXPECT_EQ(nullptr, static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(i))->promotion_view());
  }
  EXPECT_FALSE(profile()->GetPrefs()->GetTime(search_conversion::kMaybeLaterClickedTimePref).is_null());

  // The command palette's mode: commands only.
  Type(browser, u":> new");
  ASSERT_TRUE(popup->IsOpen());
  ASSERT_GE(popup->row_count(), 1u);
  for (size_t i = 0; i < popup->row_count(); ++i) {
    EXPECT_FALSE(popup->result_view_at(i)->match().destination_url.is_valid());
  }
  ASSERT_TRUE(Draw(browser, 420)->WriteToPng(OutputPath("omnibox_popup_commands.png")));

  // A visited page leads for its start.
  Type(browser, u"goodreads.ex");
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(GURL("https://goodreads.example/reviews"),
            popup->result_view_at(0)->match().destination_url);
  ASSERT_TRUE(Draw(browser, 420)->WriteToPng(OutputPath("omnibox_popup_history.png")));

  // Escape: back to the page, the popup closes, the actions come back.
  OmniboxOf(browser)->RevertAll();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(bar->ShouldHidePageActions());
  EXPECT_TRUE(bar->actions_container()->GetVisible());
}

TEST_F(ZelkoToolbarViewTest, PasteAndSearchSearchesTheWholeTextAndShortensOnlyTheLabel) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoOmniboxViewViews* omnibox = OmniboxOf(browser);
  const std::u16string text =
      u"how far is the moon from the earth in kilometres and in miles today";
  {
    ui::ScopedClipboardWriter writer;
    writer.WriteText(text);
  }
  const std::u16string label = omnibox->GetLabelForCommandId(OmniboxViewViews::kPasteAndGo);
  EXPECT_NE(std::u16string::npos, label.find(u"how far is the moon from the earth in kilometres\u2026"));
  EXPECT_EQ(std::u16string::npos, label.find(u"miles"));
  omnibox->ExecuteCommand(OmniboxViewViews::kPasteAndGo, 0);
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  EXPECT_EQ("http://127.0.0.1:9/search?q=how+far+is+the+moon+from+the+earth+in+kilometres+and+"
            "in+miles+today",
            tab->GetVisibleURL().spec());

  // Short text stays whole in the label; an address is pasted and opened
  // the platform's way.
  EXPECT_EQ(u"two words", ZelkoOmniboxViewViews::TruncateForLabel(u"two words"));
  {
    ui::ScopedClipboardWriter writer;
    writer.WriteText(u"https://example.test/other");
  }
  EXPECT_FALSE(omnibox->GetClipboardTextForPasteAndSearch());
}

TEST_F(ZelkoToolbarViewTest, ConfidentialClipboardTextIsNotSearchedOnItsOwn) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoOmniboxViewViews* omnibox = OmniboxOf(browser);
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const std::u16string secret = u"correct horse battery staple";
  {
    // What a password manager copies.
    ui::ScopedClipboardWriter writer;
    writer.WriteText(secret);
    writer.MarkAsConfidential();
  }
  ASSERT_TRUE(ui::Clipboard::GetForCurrentThread()->IsMarkedByOriginatorAsConfidential());
  EXPECT_FALSE(omnibox->GetClipboardTextForPasteAndSearch());
  EXPECT_EQ(std::u16string::npos,
            omnibox->GetLabelForCommandId(OmniboxViewViews::kPasteAndGo).find(u"search"));
  omnibox->ExecuteCommand(OmniboxViewViews::kPasteAndGo, 0);
  task_environment_.RunUntilIdle();
  // The platform's paste-and-go ran: the text became the field's input and
  // its default match opened (the field now shows where the tab goes), as
  // the user asked by choosing the item; the product's own search of the
  // text, offered by name in the menu, was not.
  EXPECT_EQ(tab->GetVisibleURL().spec(), base::UTF16ToUTF8(omnibox->GetText()));

  // What the omnibox itself copies carries no mark.
  omnibox->SetUserText(u"cats and dogs");
  omnibox->SetSelectedRange(0, 8);
  omnibox->ExecuteTextEditCommand(OmniboxViewViews::kTextEditCopy);
  EXPECT_EQ(u"cats and", ui::Clipboard::GetForCurrentThread()->ReadText());
  EXPECT_FALSE(ui::Clipboard::GetForCurrentThread()->IsMarkedByOriginatorAsConfidential());
  EXPECT_EQ(u"cats and", omnibox->GetClipboardTextForPasteAndSearch());
  omnibox->ExecuteCommand(OmniboxViewViews::kPasteAndGo, 0);
  EXPECT_EQ("http://127.0.0.1:9/search?q=cats+and", tab->GetVisibleURL().spec());
}

TEST_F(ZelkoToolbarViewTest, ASelectedAddressOffersItsCleanLink) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoOmniboxViewViews* omnibox = OmniboxOf(browser);
  omnibox->SetUserText(u"https://shop.test/item?utm_source=mail&id=7");
  omnibox->SetSelectedRange(0, omnibox->GetText().size());
  ASSERT_TRUE(omnibox->GetSelectionCopyURL());
  std::unique_ptr<ui::SimpleMenuModel> menu = omnibox->BuildContextMenu();
  std::vector<int> commands;
  for (size_t i = 0; i < menu->GetItemCount(); ++i) {
    commands.push_back(menu->GetCommandIdAt(i));
  }
  const auto copy = std::find(commands.begin(), commands.end(), OmniboxViewViews::kCopy);
  ASSERT_NE(commands.end(), copy);
  EXPECT_EQ(ZelkoOmniboxViewViews::kCopyCleanLinkCommand, *(copy + 1));
  ui::Accelerator accelerator;
  // Feature off: Copy keeps Command+C.
  EXPECT_TRUE(omnibox->GetAcceleratorForMenuCommand(OmniboxViewViews::kCopy, &accelerator));
  {
    base::test::ScopedFeatureList clean_by_default;
    clean_by_default.InitAndEnableFeature(zelko_app::kCopyCleanLinkByDefault);
    EXPECT_FALSE(omnibox->GetAcceleratorForMenuCommand(OmniboxViewViews::kCopy, &accelerator));
    ASSERT_TRUE(omnibox->GetAcceleratorForMenuCommand(ZelkoOmniboxViewViews::kCopyCleanLinkCommand,
                                                      &accelerator));
    EXPECT_EQ(ui::Accelerator(ui::VKEY_C, ui::EF_COMMAND_DOWN), accelerator);
  }
  // Plain text: no clean-link item.
  omnibox->SetUserText(u"just words");
  omnibox->SetSelectedRange(0, 4);
  EXPECT_FALSE(omnibox->GetSelectionCopyURL());
  menu = omnibox->BuildContextMenu();
  for (size_t i = 0; i < menu->GetItemCount(); ++i) {
    EXPECT_NE(ZelkoOmniboxViewViews::kCopyCleanLinkCommand, menu->GetCommandIdAt(i));
  }
}

}  // namespace
