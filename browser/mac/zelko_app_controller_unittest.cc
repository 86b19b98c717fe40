// The product's application controller over the main menu the browser
// builds, with real windows of the product and the clipboard.
#include "browser/mac/zelko_app_controller.h"

#include <string>

#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "content/public/browser/web_contents.h"
#include "mac/menu.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/cocoa/main_menu_builder.h"
#include "redoze/browser/ui/location_bar.h"
#include "ui/base/clipboard/clipboard.h"
#include "components/url_sanitizer/browser/url_sanitizer_service.h"

namespace zelko_app {
namespace {

class ZelkoAppControllerTest : public ZelkoBrowserTestBase {
 protected:
  ZelkoAppControllerTest() {
    AppController::ResetSharedControllerForTesting();
    ZelkoAppController::Install();
    durezevi::InstallMainMenu();
    controller_ = static_cast<ZelkoAppController*>(AppController::SharedController());
    edit_menu_ = mac::MainMenu()->ItemWithTag(IDC_EDIT_MENU)->submenu();
  }
  ~ZelkoAppControllerTest() override {
    AppController::ResetSharedControllerForTesting();
    mac::SetMainMenu(nullptr);
    AppController::SetFactory(nullptr);
    durezevi::SetEditMenuItemsAfterCopy(nullptr);
  }

  // A window whose active tab is on its way to `url` (the address shows in
  // the location bar from the start of the navigation).
  // A window showing `url`, active, its address selected in the location
  // bar (what the clean-link item copies).
  ZelkoBrowser* WindowShowing(const GURL& url) {
    ZelkoBrowser* browser = Open(profile(), {url.spec().c_str()});
    browser->window()->Activate();
    SelectTheAddress(browser);
    return browser;
  }
  static void SelectTheAddress(ZelkoBrowser* browser) {
    OmniboxViewViews* edit =
        ZelkoBrowserView::From(browser->window())->toolbar()->location_bar()->omnibox_view();
    edit->SetSelectedRange(0, edit->GetText().size());
  }

  // "Which item carries Command-C; is the clean-link item shown".
  std::string MenuState() {
    edit_menu_->Update();
    auto shortcut = [](const mac::NSMenuItem* item) {
      return item->key_equivalent() == "c" &&
             item->key_equivalent_modifier_mask() == mac::kEventModifierFlagCommand;
    };
    std::string state = shortcut(controller_->copy_menu_item()) ? "copy" : "";
    state += shortcut(controller_->copy_clean_link_menu_item()) ? "clean" : "";
    state += controller_->copy_clean_link_menu_item()->hidden() ? ",hidden" : ",shown";
    return state;
  }

  ZelkoAppController* controller_ = nullptr;
  mac::NSMenu* edit_menu_ = nullptr;
};

TEST_F(ZelkoAppControllerTest, TheCleanLinkItemFollowsTheActiveWindowAndTheFeature) {
  // The item sits right after Copy, and the controller keeps the menu.
  ASSERT_TRUE(controller_->copy_menu_item());
  ASSERT_TRUE(controller_->copy_clean_link_menu_item());
  EXPECT_EQ(edit_menu_->IndexOfItem(controller_->copy_clean_link_menu_item()),
            edit_menu_->IndexOfItem(controller_->copy_menu_item()) + 1);
  EXPECT_EQ(edit_menu_->delegate(), controller_);
  EXPECT_EQ(controller_->copy_clean_link_menu_item()->title(), u"Copy Clean Link");

  // No window: hidden and disabled; Copy has the shortcut.
  const mac::NSMenuItem& clean = *controller_->copy_clean_link_menu_item();
  EXPECT_EQ(MenuState(), "copy,hidden");
  EXPECT_FALSE(controller_->ValidateUserInterfaceItem(clean));

  // A page's address in the location bar: shown and enabled; the shortcut
  // stays on Copy unless the feature gives it to the clean link.
  ZelkoBrowser* browser = WindowShowing(GURL("https://news.test/story?utm_source=feed&id=7"));
  EXPECT_EQ(MenuState(), "copy,shown");
  EXPECT_TRUE(controller_->ValidateUserInterfaceItem(clean));
  {
    base::test::ScopedFeatureList feature;
    feature.InitAndEnableFeature(kCopyCleanLinkByDefault);
    EXPECT_EQ(MenuState(), "clean,shown");
  }
  EXPECT_EQ(MenuState(), "copy,shown");

  // The address shown but not selected: hidden; selected again: shown.
  OmniboxViewViews* edit =
      ZelkoBrowserView::From(browser->window())->toolbar()->location_bar()->omnibox_view();
  edit->SetSelectedRange(0, 0);
  EXPECT_EQ(MenuState(), "copy,hidden");
  SelectTheAddress(browser);
  EXPECT_EQ(MenuState(), "copy,shown");
  // Text that is no address, selected: hidden again.
  edit->SetUserText(u"just words");
  edit->SetSelectedRange(0, edit->GetText().size());
  EXPECT_EQ(MenuState(), "copy,hidden");
}

TEST_F(ZelkoAppControllerTest, CopyCleanLinkCopiesTheActiveWindowsAddressCleaned) {
  // The profile's URL sanitizer removes "ref" on the site.
  auto* sanitizer = static_cast<url_sanitizer::URLSanitizerService*>(
      zelko::ProductServiceFactory::GetServiceForContext("URLSanitizerService", profile()));
  ASSERT_TRUE(sanitizer);
  base::RunLoop parsed;
  sanitizer->SetInitializationCallbackForTesting(parsed.QuitClosure());
  sanitizer->Initialize(R"([{"include": ["*://*.news.test/*"], "params": ["ref"]}])");
  parsed.Run();
  WindowShowing(GURL("https://news.test/story?ref=feed&id=7"));
  WindowShowing(GURL("https://other.test/"));
  // The window of the page is the most recently active one.
  BrowserList::GetInstance()->GetBrowsersOrderedByActivation()[1]->window()->Activate();
  const mac::NSMenuItem& clean = *controller_->copy_clean_link_menu_item();
  ui::Clipboard::GetForCurrentThread()->Clear();

  // Without a profile nothing happens, not even the platform's command.
  controller_->ExecuteCommand(clean, nullptr);
  EXPECT_FALSE(ui::Clipboard::GetForCurrentThread()->ReadText());

  controller_->CommandDispatch(clean);
  ASSERT_TRUE(ui::Clipboard::GetForCurrentThread()->ReadText());
  EXPECT_EQ(*ui::Clipboard::GetForCurrentThread()->ReadText(), u"https://news.test/story?id=7");

  // Other commands are the platform's: a new tab in the active window.
  const size_t tabs = BrowserList::GetInstance()->GetLastActive()->tab_strip_model()->count();
  mac::NSMenuItem new_tab(u"New Tab", "commandDispatch:", "t", IDC_NEW_TAB);
  controller_->CommandDispatch(new_tab);
  EXPECT_EQ(BrowserList::GetInstance()->GetLastActive()->tab_strip_model()->count(), tabs + 1);
  // The dock menu is the platform's.
  ASSERT_EQ(controller_->ApplicationDockMenu()->item_count(), 1u);
  EXPECT_EQ(controller_->ApplicationDockMenu()->item_at(0)->tag(), IDC_NEW_WINDOW);
}

}  // namespace
}  // namespace zelko_app
