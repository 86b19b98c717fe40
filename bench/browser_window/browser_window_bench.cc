// The product's browser window with 100 tabs: made through the platform's
// window creation and laid out (the window, its views and their first
// layout), and one relayout after the window is resized.
//   BM_BuildAndLayOutWindowWith100Tabs
//   BM_RelayoutAfterResize
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/zelko_browser.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "components/prefs/pref_service.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace {

constexpr int kTabs = 100;

// What a window is made in: the product's classes and a profile.
struct Setup {
  Setup() {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile = TestingProfile::Builder().Build();
    profile->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
  }
  ~Setup() {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  Browser* OpenWindow() {
    Browser* browser =
        Browser::Create(Browser::CreateParams(profile.get(), /*user_gesture=*/true));
    for (int i = 0; i < kTabs; ++i) {
      browser->AddTabAt(GURL("https://site" + std::to_string(i) + ".test/"), -1,
                        /*foreground=*/i == kTabs - 1);
    }
    browser->window()->Show();
    return browser;
  }

  base::test::TaskEnvironment task_environment;
  ScopedBrowserPrefsEmbedder prefs_embedder{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder{ZelkoBrowserEmbedder::GetInstance()};
  std::unique_ptr<TestingProfile> profile;
};

void BM_BuildAndLayOutWindowWith100Tabs(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    Browser* browser = setup.OpenWindow();
    views::Widget* widget = browser->window()->GetWidget();
    widget->LayoutRootViewIfNecessary();
    benchmark::DoNotOptimize(widget->GetRootView()->children().size());
    state.PauseTiming();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndLayOutWindowWith100Tabs)->Unit(benchmark::kMillisecond);

void BM_RelayoutAfterResize(benchmark::State& state) {
  Setup setup;
  Browser* browser = setup.OpenWindow();
  views::Widget* widget = browser->window()->GetWidget();
  widget->LayoutRootViewIfNecessary();
  bool wide = false;
  for (auto _ : state) {
    // One pixel each way: every bar and the page area are laid out again.
    widget->SetSize(gfx::Size(wide ? 1280 : 1279, 800));
    widget->LayoutRootViewIfNecessary();
    wide = !wide;
  }
}
BENCHMARK(BM_RelayoutAfterResize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
