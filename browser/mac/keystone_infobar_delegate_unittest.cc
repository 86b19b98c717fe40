// The update-promotion infobar in real windows: the update service's glue
// over a fake machine (temporary Library folders with the machine's ticket
// and no machine-wide service, so a promotion is needed), pages from a
// loopback server.
#include "browser/mac/keystone_infobar_delegate.h"

#include <memory>
#include <string>

#include "base/apple/library_directories.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "base/threading/platform_thread.h"
#include "browser/mac/keystone_glue.h"
#include "browser/mac/test/scoped_update_bundle.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "keystone/ks_registration.h"
#include "mac/authorization.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/first_run/first_run.h"

namespace zelko_update {
namespace {

// Counts finished main-frame navigations in one tab, whether they committed or not. It must be
// created before the navigation starts, or a quick finish could be missed.
class FinishCounter : public content::WebContentsObserver {
 public:
  explicit FinishCounter(content::WebContents* tab) : WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    if (handle->IsInMainFrame()) {
      ++finished;
    }
  }
  int finished = 0;
};

// Each test starts on a machine where promotion is needed and the glue has published no status
// yet, so the infobar's waiter really has to wait. RegistrationCompletes() then supplies the
// status that ends the wait.
class KeystonePromotionInfoBarTest : public ZelkoBrowserTestBase {
 protected:
  void SetUp() override {
    pages_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
          // Any path gets the same page; the tests tell pages apart only by their URL and history
          // entry.
          auto page = std::make_unique<net::test_server::BasicHttpResponse>();
          page->set_content("<p>page</p>");
          page->set_content_type("text/html");
          return page;
        }));
    ASSERT_TRUE(pages_.Start());
    ASSERT_TRUE(base::PathService::Override(durezevi::DIR_USER_DATA, process_.user_data_dir()));
    // The sentinel file marks the first run as over; with a first run, the check would return
    // before anything waits. The cached answer is dropped afterwards so that the file is looked up
    // again.
    ASSERT_TRUE(base::WriteFile(process_.user_data_dir().Append("First Run"), ""));
    first_run::ResetCachedSentinelDataForTesting();
    bundle_ = std::make_unique<ScopedUpdateBundle>(ScopedUpdateBundle::Options{
        .keystone_keys = true, .keystone_framework = true, .keystone_framework_version = "1.2"});
    base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kSystem,
                                               bundle_->root().Append("system"));
    base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kUser,
                                               bundle_->root().Append("user"));
    KeystoneGlue* glue = KeystoneGlue::DefaultKeystoneGlue();
    ASSERT_TRUE(glue);
    const base::FilePath store = keystone::TicketStoreIn(bundle_->root().Append("system"));
    ASSERT_TRUE(base::CreateDirectory(store));
    // The ticket's name comes from the glue's product, so the glue has to be made before the
    // ticket is written.
    ASSERT_TRUE(base::WriteFile(store.Append(glue->product_id() + ".ticket"), ""));
    // The starting condition every test depends on: a machine ticket without a machine service. If
    // it failed, the absence of an infobar would prove nothing.
    ASSERT_TRUE(glue->NeedsPromotion());
  }

  void TearDown() override {
    // Windows go first, while the glue and the fake folders are still in place. The idle run then
    // lets posted work finish, such as the task that empties the waiting slot, before the slot is
    // cleared by hand.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    KeystonePromotionInfoBar::ResetForTesting();
    // Zero brings back the normal period of 8 seconds.
    KeystonePromotionInfoBarDelegate::SetNoExpiryPeriodForTesting(base::TimeDelta());
    mac::SetAuthorizationAnswerForTesting(false);
    base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kSystem,
                                               base::FilePath());
    base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kUser,
                                               base::FilePath());
    // The bundle is released only after the Library overrides that point into it are gone.
    bundle_.reset();
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kNoDefaultBrowserCheckSwitch);
    base::PathService::RemoveOverrideForTests(durezevi::DIR_USER_DATA);
    first_run::ResetCachedSentinelDataForTesting();
  }

  // The service finishes its registration, as it tells it.
  void RegistrationCompletes(bool ok) {
    mac::NotificationCenter::GetDefault()->Post(
        mac::Notification(keystone::kKSRegistrationDidCompleteNotification, nullptr,
                          base::Value::Dict().Set(keystone::kKSRegistrationStatusKey, ok)));
    // The infobar is added during the post, but the waiter leaves its slot in a posted task, so
    // the loop must run before IsWaitingForTesting() can turn false.
    base::RunLoop().RunUntilIdle();
  }

  content::WebContents* ActiveTab() {
    // Needs an open window; the last active browser is not checked for null.
    return BrowserList::GetInstance()->GetLastActive()->tab_strip_model()->GetActiveWebContents();
  }
  size_t InfoBars(content::WebContents* tab) {
    return infobars::ContentInfoBarManager::FromWebContents(tab)->infobar_count();
  }

  // With `replace` the load takes over the current history entry instead of adding one, so the
  // entry index stays the same.
  void Load(content::WebContents* tab, const std::string& path, bool replace = false) {
    FinishCounter counter(tab);
    content::NavigationController::LoadURLParams params(pages_.GetURL(path));
    params.should_replace_current_entry = replace;
    tab->GetController().LoadURLWithParams(params);
    ASSERT_TRUE(base::test::RunUntil([&] { return counter.finished > 0; }));
  }
  void Reload(content::WebContents* tab) {
    FinishCounter counter(tab);
    tab->GetController().Reload(content::ReloadType::NORMAL, false);
    ASSERT_TRUE(base::test::RunUntil([&] { return counter.finished > 0; }));
  }
  // Declared first, so it outlives the server and the bundle, and its user data folder is
  // available throughout.
  ScopedZelkoBrowserProcess process_;
  net::test_server::EmbeddedTestServer pages_;
  std::unique_ptr<ScopedUpdateBundle> bundle_;
};

TEST_F(KeystonePromotionInfoBarTest, TheActiveTabOffersThePromotionOnceTheServiceHasRegistered) {
  // Two windows, so the test can tell the last active one from the other.
  Open(profile());
  Open(profile());
  ShowKeystonePromotionInfoBarIfNeeded();
  // The glue has no status yet, so the waiter observes and nothing is shown.
  EXPECT_TRUE(KeystonePromotionInfoBar::IsWaitingForTesting());
  EXPECT_EQ(InfoBars(ActiveTab()), 0u);

  RegistrationCompletes(true);
  EXPECT_FALSE(KeystonePromotionInfoBar::IsWaitingForTesting());
  ASSERT_EQ(InfoBars(ActiveTab()), 1u);
  infobars::ConfirmInfoBarDelegate* infobar =
      infobars::ContentInfoBarManager::FromWebContents(ActiveTab())->infobar_at(0);
  EXPECT_EQ(infobar->GetIdentifier(), kKeystonePromotionInfoBarIdentifier);
  // Only the active tab of the last active window.
  EXPECT_EQ(InfoBars(BrowserList::GetInstance()
                         ->GetBrowsersOrderedByActivation()[1]
                         ->tab_strip_model()
                         ->GetActiveWebContents()),
            0u);

  // Accepting starts the promotion with the user's rights.
  mac::SetAuthorizationAnswerForTesting(true);
  // The press closes the infobar, so `infobar` must not be used after this call.
  infobars::ContentInfoBarManager::FromWebContents(ActiveTab())
      ->PressButton(infobar, infobars::ConfirmInfoBarDelegate::BUTTON_OK);
  EXPECT_EQ(InfoBars(ActiveTab()), 0u);
  // Shows that the button reached the glue: with the rights granted, a promotion is under way.
  EXPECT_EQ(KeystoneGlue::DefaultKeystoneGlue()->RecentStatus(), kAutoupdatePromoting);
}

TEST_F(KeystonePromotionInfoBarTest, DecliningIsRememberedAndSomeStartsNeverOffer) {
  Open(profile());
  ShowKeystonePromotionInfoBarIfNeeded();
  RegistrationCompletes(true);
  ASSERT_EQ(InfoBars(ActiveTab()), 1u);
  infobars::ContentInfoBarManager::FromWebContents(ActiveTab())
      ->PressButton(infobars::ContentInfoBarManager::FromWebContents(ActiveTab())->infobar_at(0),
                    infobars::ConfirmInfoBarDelegate::BUTTON_CANCEL);
  EXPECT_FALSE(profile()->GetPrefs()->GetBoolean(prefs::kShowUpdatePromotionInfoBar));
  // Declined: not offered again, nothing waits.
  ShowKeystonePromotionInfoBarIfNeeded();
  EXPECT_FALSE(KeystonePromotionInfoBar::IsWaitingForTesting());
  // The preference is turned back on so that the next checks are stopped by the switch and by the
  // first run, not by the earlier refusal.
  profile()->GetPrefs()->SetBoolean(prefs::kShowUpdatePromotionInfoBar, true);

  // The switch, and a first run, end it before anything waits.
  base::CommandLine::ForCurrentProcess()->AppendSwitch(kNoDefaultBrowserCheckSwitch);
  ShowKeystonePromotionInfoBarIfNeeded();
  EXPECT_FALSE(KeystonePromotionInfoBar::IsWaitingForTesting());
  // Removed before the first-run case, which would otherwise pass because of the switch.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(kNoDefaultBrowserCheckSwitch);
  // Without the sentinel, and with the cached answer cleared, this start counts as a first run.
  ASSERT_TRUE(base::DeleteFile(process_.user_data_dir().Append("First Run")));
  first_run::ResetCachedSentinelDataForTesting();
  ShowKeystonePromotionInfoBarIfNeeded();
  EXPECT_FALSE(KeystonePromotionInfoBar::IsWaitingForTesting());
  ASSERT_TRUE(base::WriteFile(process_.user_data_dir().Append("First Run"), ""));
  first_run::ResetCachedSentinelDataForTesting();

  // A failed registration (of a glue with no status yet) ends the wait with
  // nothing shown.
  KeystoneGlue::ResetForTesting();
  // The previous glue had already recorded a finished registration, so a new check would have
  // acted at once instead of waiting. A fresh glue brings the wait back.
  ASSERT_TRUE(KeystoneGlue::DefaultKeystoneGlue());
  ShowKeystonePromotionInfoBarIfNeeded();
  EXPECT_TRUE(KeystonePromotionInfoBar::IsWaitingForTesting());
  RegistrationCompletes(false);
  EXPECT_FALSE(KeystonePromotionInfoBar::IsWaitingForTesting());
  // The machine ticket is still there, so promotion is still needed; it is the failed registration
  // alone that keeps the infobar away.
  EXPECT_EQ(InfoBars(ActiveTab()), 0u);
}

TEST_F(KeystonePromotionInfoBarTest, OnlyAfterItsFirstSecondsDoesANewPageOrAReloadEndIt) {
  ZelkoBrowser* browser = Open(profile());
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  infobars::ContentInfoBarManager* manager = infobars::ContentInfoBarManager::FromWebContents(tab);
  // The sleep of 20 milliseconds outlasts the 1 millisecond period used further down, and the idle
  // run then fires the expiry timer and any posted removal.
  auto settle = [] {
    base::PlatformThread::Sleep(base::Milliseconds(20));
    base::RunLoop().RunUntilIdle();
  };
  // A committed page first, so the infobar is tied to a real history entry that the later loads
  // can be compared with.
  Load(tab, "/first");
  // Within its first seconds neither a new page nor a reload ends it.
  KeystonePromotionInfoBarDelegate::SetNoExpiryPeriodForTesting(base::Minutes(10));
  ShowKeystonePromotionInfoBarIfNeeded();
  RegistrationCompletes(true);
  ASSERT_EQ(InfoBars(tab), 1u);
  // Both kinds of navigation that could end the infobar, a new entry and a reload, are tried while
  // the ten minutes are still running.
  Load(tab, "/second");
  Reload(tab);
  settle();
  EXPECT_EQ(InfoBars(tab), 1u);
  // Dismissing is not declining: the preference is untouched, so the next check can offer again.
  manager->Dismiss(manager->infobar_at(0));

  // Afterwards another page ends it.
  KeystonePromotionInfoBarDelegate::SetNoExpiryPeriodForTesting(base::Milliseconds(1));
  ShowKeystonePromotionInfoBarIfNeeded();
  // No registration is posted this time. The glue already holds a status past registering, so the
  // check shows the infobar before it returns.
  ASSERT_EQ(InfoBars(tab), 1u);
  // Lets the period run out before the load; a navigation that finishes earlier is ignored and is
  // not made up for later.
  settle();
  Load(tab, "/third");
  settle();
  EXPECT_EQ(InfoBars(tab), 0u);

  // On the page it was shown for, replacing the entry leaves it and a
  // reload ends it.
  ShowKeystonePromotionInfoBarIfNeeded();
  ASSERT_EQ(InfoBars(tab), 1u);
  settle();
  // The replacement keeps the entry index and is not a reload, so the infobar survives although
  // the URL has changed.
  Load(tab, "/replacement", /*replace=*/true);
  settle();
  EXPECT_EQ(InfoBars(tab), 1u);
  // Same entry again, but now a reload, which is the one navigation that expires the infobar
  // there.
  Reload(tab);
  settle();
  EXPECT_EQ(InfoBars(tab), 0u);
}

}  // namespace
}  // namespace zelko_update
