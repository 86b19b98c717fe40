// The browser-wide always-start infobar in real windows and tabs: shown in
// each window's active tab (regular profiles only) and moving with it,
// closed everywhere by the first answer, and offered once per profile.
#include "browser/infobars/zelko_global_infobar_service.h"

#include <memory>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "browser/infobars/zelko_confirm_infobar.h"
#include "browser/ipfs/ipfs_always_start_infobar_delegate.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/testing_pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

class ZelkoGlobalInfobarServiceTest : public testing::Test {
 protected:
  ZelkoGlobalInfobarServiceTest() {
    // The profile has them already once an earlier test made the IPFS
    // service's factory (the profile registers its services' prefs).
    if (!profile_.GetPrefs()->FindPreference(ipfs::kIpfsResolveMethodPref)) {
      ipfs::RegisterIpfsProfilePrefs(profile_.GetTestingPrefService()->registry());
    }
  }
  ~ZelkoGlobalInfobarServiceTest() override {
    service_.reset();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  Browser* NewBrowser(Profile* profile) {
    Browser* browser =
        Browser::Create(Browser::CreateParams(Browser::TYPE_NORMAL, profile, /*user_gesture=*/true));
    browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    browser->window()->Show();
    return browser;
  }
  static infobars::ContentInfoBarManager* Infobars(Browser* browser, int index) {
    return infobars::ContentInfoBarManager::FromWebContents(
        browser->tab_strip_model()->GetWebContentsAt(index));
  }
  // The always-start infobars the tab shows.
  static int AlwaysStartCount(Browser* browser, int index) {
    infobars::ContentInfoBarManager* manager = Infobars(browser, index);
    int count = 0;
    for (size_t i = 0; manager && i < manager->infobar_count(); ++i) {
      count += manager->infobar_at(i)->GetIdentifier() == ipfs::kIpfsAlwaysStartInfoBarIdentifier;
    }
    return count;
  }
  static ZelkoConfirmInfoBarDelegate* AlwaysStart(Browser* browser, int index) {
    infobars::ContentInfoBarManager* manager = Infobars(browser, index);
    return manager && manager->infobar_count()
               ? ZelkoConfirmInfoBar::FromDelegate(manager->infobar_at(0))
               : nullptr;
  }
  PrefService* prefs() { return profile_.GetPrefs(); }

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  std::unique_ptr<ZelkoGlobalInfobarService> service_ =
      std::make_unique<ZelkoGlobalInfobarService>(profile_.GetPrefs());
};

TEST_F(ZelkoGlobalInfobarServiceTest, ShownInEachWindowsActiveTabFollowingItAndClosedEverywhereByOneAnswer) {
  Browser* first = NewBrowser(&profile_);
  first->AddTabAt(GURL(), -1, /*foreground=*/true);
  first->AddTabAt(GURL(), -1, /*foreground=*/true);
  Browser* second = NewBrowser(&profile_);
  second->AddTabAt(GURL(), -1, /*foreground=*/true);
  second->AddTabAt(GURL(), -1, /*foreground=*/true);
  Browser* incognito = NewBrowser(
      profile_.GetOffTheRecordProfile(Profile::OTRProfileID::PrimaryID(), /*create_if_needed=*/true));
  service_->ShowInfobar(ipfs::kIpfsAlwaysStartInfoBarIdentifier);
  // Each window's active tab (the last opened) has it; no other tab does.
  const auto counts = [](Browser* browser) {
    std::vector<int> per_tab;
    for (int i = 0; i < browser->tab_strip_model()->count(); ++i) {
      per_tab.push_back(AlwaysStartCount(browser, i));
    }
    return per_tab;
  };
  EXPECT_EQ((std::vector<int>{0, 0, 1}), counts(first));
  EXPECT_EQ((std::vector<int>{0, 0, 1}), counts(second));
  EXPECT_EQ((std::vector<int>{0}), counts(incognito));
  // It moves with the active tab; showing again adds no second.
  first->tab_strip_model()->ActivateTabAt(0);
  EXPECT_EQ((std::vector<int>{1, 0, 0}), counts(first));
  service_->ShowInfobar(ipfs::kIpfsAlwaysStartInfoBarIdentifier);
  EXPECT_EQ((std::vector<int>{1, 0, 0}), counts(first));
  // A new window's active tab gets it too, and so does a background tab
  // that changes while the question is open.
  Browser* third = NewBrowser(&profile_);
  EXPECT_EQ((std::vector<int>{1}), counts(third));
  second->tab_strip_model()->UpdateWebContentsStateAt(0, TabChangeType::kAll);
  EXPECT_EQ((std::vector<int>{1, 0, 1}), counts(second));
  // The buttons as drawn.
  std::vector<ZelkoConfirmInfoBar::Button> buttons =
      ZelkoConfirmInfoBar::GetButtons(*AlwaysStart(first, 0));
  ASSERT_EQ(2u, buttons.size());
  EXPECT_EQ(infobars::ConfirmInfoBarDelegate::BUTTON_OK, buttons[0].button);
  EXPECT_TRUE(buttons[0].prominent);
  EXPECT_FALSE(buttons[1].prominent);

  // Declined in the second window: gone from every window.
  ZelkoConfirmInfoBar::Click(Infobars(second, 2), AlwaysStart(second, 2),
                             infobars::ConfirmInfoBarDelegate::BUTTON_CANCEL);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<int>{0, 0, 0}), counts(first));
  EXPECT_EQ((std::vector<int>{0, 0, 0}), counts(second));
  EXPECT_EQ((std::vector<int>{0}), counts(third));
  EXPECT_TRUE(prefs()->GetBoolean(ipfs::kIpfsAlwaysStartInfobarShownPref));
  EXPECT_FALSE(prefs()->GetBoolean(ipfs::kIpfsAlwaysStartModePref));
  // Offered once: switching tabs, a later call or a new tab shows nothing.
  first->tab_strip_model()->ActivateTabAt(1);
  service_->ShowInfobar(ipfs::kIpfsAlwaysStartInfoBarIdentifier);
  first->AddTabAt(GURL(), -1, /*foreground=*/true);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), counts(first));
}

TEST_F(ZelkoGlobalInfobarServiceTest, EachAnswerRecordsItAndOkTurnsAlwaysStartOn) {
  struct Case {
    const char* what;
    int button;  // 0: the close box
    bool always_start;
  } cases[] = {
      {"accepted", infobars::ConfirmInfoBarDelegate::BUTTON_OK, true},
      {"declined", infobars::ConfirmInfoBarDelegate::BUTTON_CANCEL, false},
      {"closed", 0, false},
  };
  Browser* browser = NewBrowser(&profile_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs()->SetBoolean(ipfs::kIpfsAlwaysStartInfobarShownPref, false);
    prefs()->SetBoolean(ipfs::kIpfsAlwaysStartModePref, false);
    service_->ShowInfobar(ipfs::kIpfsAlwaysStartInfoBarIdentifier);
    ASSERT_EQ(1, AlwaysStartCount(browser, 0));
    if (c.button) {
      ZelkoConfirmInfoBar::Click(Infobars(browser, 0), AlwaysStart(browser, 0), c.button);
    } else {
      Infobars(browser, 0)->Dismiss(AlwaysStart(browser, 0));
    }
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(0, AlwaysStartCount(browser, 0));
    EXPECT_TRUE(prefs()->GetBoolean(ipfs::kIpfsAlwaysStartInfobarShownPref));
    EXPECT_EQ(c.always_start, prefs()->GetBoolean(ipfs::kIpfsAlwaysStartModePref));
  }
}

TEST_F(ZelkoGlobalInfobarServiceTest, NothingShowsInAlwaysStartModeOrForUnknownIds) {
  Browser* browser = NewBrowser(&profile_);
  prefs()->SetBoolean(ipfs::kIpfsAlwaysStartModePref, true);
  service_->ShowInfobar(ipfs::kIpfsAlwaysStartInfoBarIdentifier);
  EXPECT_EQ(0, AlwaysStartCount(browser, 0));
  service_->ShowInfobar(509);
  EXPECT_EQ(0u, Infobars(browser, 0)->infobar_count());
  // Ready again: once the mode is off it can show.
  prefs()->SetBoolean(ipfs::kIpfsAlwaysStartModePref, false);
  service_->ShowInfobar(ipfs::kIpfsAlwaysStartInfoBarIdentifier);
  EXPECT_EQ(1, AlwaysStartCount(browser, 0));
}

TEST_F(ZelkoGlobalInfobarServiceTest, TheServiceTakesItsInfobarsWithIt) {
  Browser* browser = NewBrowser(&profile_);
  service_->ShowInfobar(ipfs::kIpfsAlwaysStartInfoBarIdentifier);
  ASSERT_EQ(1, AlwaysStartCount(browser, 0));
  service_.reset();
  EXPECT_EQ(0, AlwaysStartCount(browser, 0));
  // Tabs opened afterwards are not watched any more.
  browser->AddTabAt(GURL(), -1, /*foreground=*/true);
  EXPECT_EQ(0, AlwaysStartCount(browser, 1));
}

}  // namespace
