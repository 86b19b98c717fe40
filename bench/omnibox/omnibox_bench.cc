// One keystroke through the omnibox controller of a window: the input's
// providers started, the result merged, placed and converted, and the
// history pass that follows the keystroke run to its end. The profile has
// 2,000 visited pages and 500 bookmarks.
//   BM_KeystrokeWithAllProviders      the product's provider set
//   BM_KeystrokeWithPlatformProviders the platform's providers alone
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/autocomplete/zelko_autocomplete_controller_embedder.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/zelko_browser.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/zelko_features.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/omnibox_controller.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_search_conversion/features.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/location_bar.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace {

struct Setup {
  // The members, embedders included, are initialised before this body runs, so they are in force
  // when the profile and the window are made.
  explicit Setup(bool product_providers)
      : autocomplete_embedder(product_providers ? ZelkoAutocompleteControllerEmbedder::GetInstance()
                                                : nullptr) {
    // Both variants get the same two features, so the autocomplete embedder is the one thing in
    // Setup that differs between them.
    features.InitWithFeaturesAndParameters(
        {{search_conversion::features::kOmniboxBanner,
          {{search_conversion::features::kBannerTypeParamName, "type_C"}}},
         {zelko::features::kZelkoCommander, {}}},
        {});
    // Keyed service factories have to exist before the first profile is created, or that profile
    // is set up without them.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile = TestingProfile::Builder().Build();
    // Written before Browser::Create, so the window is built with the setting already off.
    profile->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    history::HistoryService* history = HistoryServiceFactory::GetForBrowserContext(profile.get());
    for (int i = 0; i < 2000; ++i) {
      const GURL url("https://site" + std::to_string(i) + ".test/page/" + std::to_string(i % 7));
      history->AddPage(url, base::Time::Now());
      history->SetPageTitle(url, u"Page number " + base::UTF8ToUTF16(std::to_string(i)));
    }
    bookmarks::BookmarkModel* bookmarks = BookmarkModelFactory::GetForProfile(profile.get());
    // The bookmark model loads asynchronously and must not be edited before it has loaded, so the
    // loop waits here.
    base::RunLoop loaded;
    bookmarks->RunWhenLoaded(loaded.QuitClosure());
    loaded.Run();
    for (int i = 0; i < 500; ++i) {
      bookmarks->AddURL(u"Bookmark " + base::UTF8ToUTF16(std::to_string(i)),
                        GURL("https://mark" + std::to_string(i) + ".test/"));
    }
    browser = Browser::Create(Browser::CreateParams(profile.get(), /*user_gesture=*/true));
    browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    browser->window()->Show();
  }
  // The window goes while the profile it uses is still alive, the idle run lets tasks posted by
  // the closing finish, and the colour hook is cleared last, when no window should need it.
  ~Setup() {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  base::test::ScopedFeatureList features;
  base::test::TaskEnvironment task_environment;
  ScopedBrowserPrefsEmbedder prefs_embedder{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder{ZelkoBrowserEmbedder::GetInstance()};
  // Null for the platform variant, which leaves the product's providers out.
  ScopedAutocompleteControllerEmbedder autocomplete_embedder;
  std::unique_ptr<TestingProfile> profile;
  // Not owned here: the destructor closes it through BrowserList.
  Browser* browser = nullptr;
};

// One iteration is one keystroke. The texts grow from "s" to "site12" and then start over,
// iteration 6 typing "s" again, so the figure is an average over short and long inputs.
void RunKeystrokes(benchmark::State& state, bool product_providers) {
  Setup setup(product_providers);
  LocationBar* bar = setup.browser->window()->GetLocationBar();
  const std::u16string texts[] = {u"s", u"si", u"sit", u"site", u"site1", u"site12"};
  size_t i = 0;
  for (auto _ : state) {
    bar->SetUserText(texts[i++ % std::size(texts)]);
    bar->UpdateSuggestions();
    // Inside the timed loop on purpose: the history pass is charged to the keystroke that caused
    // it and cannot spill into the next.
    setup.task_environment.RunUntilIdle();
    benchmark::DoNotOptimize(bar->GetOmniboxEditModel()->result().size());
  }
}

void BM_KeystrokeWithAllProviders(benchmark::State& state) {
  RunKeystrokes(state, /*product_providers=*/true);
}
BENCHMARK(BM_KeystrokeWithAllProviders)->Unit(benchmark::kMicrosecond);

// Subtract this figure from the one above to get what the product's providers add to a keystroke.
void BM_KeystrokeWithPlatformProviders(benchmark::State& state) {
  RunKeystrokes(state, /*product_providers=*/false);
}
BENCHMARK(BM_KeystrokeWithPlatformProviders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
