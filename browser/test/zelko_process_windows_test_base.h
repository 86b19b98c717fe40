// Test fixture: the product's browser process (its local state, metrics
// and content client) with the product's window classes, a regular and a
// guest profile, and windows opened on them or on the regular profile's
// private and Tor profiles, with the locale pack's texts as the running
// browser has them. Every window is closed at the end.
#ifndef BROWSER_TEST_ZELKO_PROCESS_WINDOWS_TEST_BASE_H_
#define BROWSER_TEST_ZELKO_PROCESS_WINDOWS_TEST_BASE_H_

#include <memory>

#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

class ZelkoProcessWindowsTestBase : public testing::Test {
 protected:
  enum class Kind { kNormal, kPrivate, kTor, kGuest };

  ZelkoProcessWindowsTestBase() {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile_ = TestingProfile::Builder().Build();
    guest_ = TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  }
  ~ZelkoProcessWindowsTestBase() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    guest_.reset();
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  Profile* profile() { return profile_.get(); }
  Profile* ProfileOf(Kind kind) {
    switch (kind) {
      case Kind::kNormal:
        return profile_.get();
      case Kind::kPrivate:
        return profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true);
      case Kind::kTor:
        return profile_->GetOffTheRecordProfile(zelko::GetTorProfileID(), true);
      case Kind::kGuest:
        return guest_.get();
    }
    return nullptr;
  }

  // A shown window of `profile` with one tab at `url`.
  Browser* Open(Profile* profile, const GURL& url = GURL("http://127.0.0.1:9/page")) {
    Browser* browser = Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
    browser->AddTabAt(url, -1, /*foreground=*/true);
    browser->window()->Show();
    return browser;
  }

  base::test::TaskEnvironment task_environment_;
  // The shipped texts, which the windows' views and menus take; they go
  // after the windows.
  ScopedProductResourcesForTesting texts_;
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess browser_process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<TestingProfile> guest_;
};

#endif  // BROWSER_TEST_ZELKO_PROCESS_WINDOWS_TEST_BASE_H_
