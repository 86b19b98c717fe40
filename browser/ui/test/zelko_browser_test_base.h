// A test fixture with the product's window classes and preferences in
// place: a regular profile, its private and Tor profiles, a guest profile,
// and windows opened on any of them, with the locale pack's texts as the
// running browser has them. Every window is closed at the end.
#ifndef BROWSER_UI_TEST_ZELKO_BROWSER_TEST_BASE_H_
#define BROWSER_UI_TEST_ZELKO_BROWSER_TEST_BASE_H_

#include <memory>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "browser/autocomplete/zelko_autocomplete_controller_embedder.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/zelko_browser.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/layout/layout_provider.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

class ZelkoBrowserTestBase : public testing::Test {
 protected:
  explicit ZelkoBrowserTestBase(
      base::test::TaskEnvironment::TimeSource time_source = base::test::TaskEnvironment::TimeSource::DEFAULT)
      : task_environment_(time_source) {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile_ = TestingProfile::Builder().Build();
    guest_ = TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  }
  ~ZelkoBrowserTestBase() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  Profile* profile() { return profile_.get(); }
  Profile* incognito() { return profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true); }
  Profile* tor() { return profile_->GetOffTheRecordProfile(zelko::GetTorProfileID(), true); }
  Profile* guest() { return guest_.get(); }

  // A shown window with one tab per URL (a new tab page when none given).
  ZelkoBrowser* Open(Profile* profile, std::initializer_list<const char*> urls = {},
                     Browser::Type type = Browser::TYPE_NORMAL) {
    Browser* browser =
        Browser::Create(Browser::CreateParams(type, profile, /*user_gesture=*/true));
    if (urls.size() == 0) {
      browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    }
    for (const char* url : urls) {
      browser->AddTabAt(GURL(url), -1, /*foreground=*/true);
    }
    browser->window()->Show();
    return static_cast<ZelkoBrowser*>(browser);
  }

  base::test::TaskEnvironment task_environment_;
  // The shipped texts, which the windows' views and menus take; they go
  // after the windows.
  ScopedProductResourcesForTesting texts_;
  // As the browser's toolkit start-up makes it.
  std::unique_ptr<views::LayoutProvider> layout_provider_ =
      std::make_unique<views::LayoutProvider>();
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ScopedAutocompleteControllerEmbedder autocomplete_embedder_{
      ZelkoAutocompleteControllerEmbedder::GetInstance()};
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<TestingProfile> guest_;
};

#endif  // BROWSER_UI_TEST_ZELKO_BROWSER_TEST_BASE_H_
