// What the product's navigation throttles add to one navigation: creating
// them for a main-frame navigation and running their request-start and
// response checks, for a URL no rule lists (the common case), against the
// same navigation with no throttle. The rule sets are loaded (debounce and
// request-off-the-record rules naming a few domains; a content-settings map
// with the product's settings), so each throttle takes its real path.
//   BM_NavigationWithoutThrottles
//   BM_NavigationThroughProductThrottles
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/debounce/content/browser/debounce_navigation_throttle.h"
#include "components/debounce/core/browser/debounce_component_installer.h"
#include "components/debounce/core/browser/debounce_service.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "components/request_otr/browser/request_otr_features.h"
#include "components/request_otr/browser/request_otr_navigation_throttle.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/content/browser/domain_block_navigation_throttle.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/mock_navigation_handle.h"

namespace {

// Bare context that the tab in Setup is created on: a regular session, not off the record, that
// reports an empty path.
class BenchBrowserContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

// Everything one navigation's throttles are made from.
struct Setup {
  // Builds in dependency order: the registry is filled, the pref service is made over it, then the
  // map and the services that take that pref service, and the tab last.
  Setup() : installer(nullptr) {
    // Every product throttle on, request-off-the-record included.
    features.InitAndEnableFeature(request_otr::features::kZelkoRequestOTRTab);
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    content_settings::RegisterContentSettingsPrefsForTesting(registry.get());
    // The default is true, so debouncing is on without any later write to the pref.
    registry->RegisterBooleanPref(debounce::kDebounceEnabledPref, true);
    request_otr::RegisterRequestOTRProfilePrefs(registry.get());
    prefs = std::make_unique<TestingPrefServiceSimple>(registry);
    map = std::make_unique<HostContentSettingsMap>(prefs.get(), false, true, false);
    // Neither pattern covers PageURL(): news.example.com is not under bounce.example.com, and
    // out.tracker.example.net is another host. The same holds for the private.example.org rule
    // below.
    installer.SetRulesForTesting(R"([
      {"include": ["*://*.bounce.example.com/*"], "action": "redirect", "param": "url"},
      {"include": ["*://out.tracker.example.net/*"], "action": "regex-path",
       "param": "^/r/(.*)$"}])");
    debounce = std::make_unique<debounce::DebounceService>(&installer, prefs.get());
    otr = std::make_unique<request_otr::RequestOTRService>(prefs.get(), nullptr);
    otr->OnRulesReady(R"([{"include": ["*://*.private.example.org/*"]}])");
    // Needs the task environment's main-thread runner, so env has to exist by now. No filter list
    // is handed over here.
    ad_block = std::make_unique<talvex_shields::AdBlockService>(env.GetMainThreadTaskRunner());
    tab = content::WebContents::Create(content::WebContents::CreateParams(&context));
  }
  // Resetting the tab by hand puts its end before the map's shutdown; left to member destruction
  // it would come after. The map must be shut down before it is destroyed, while prefs is still
  // alive.
  ~Setup() {
    tab.reset();
    map->ShutdownOnUIThread();
  }

  // Members are destroyed in reverse order, so the feature override and then the task environment
  // outlast everything declared below them.
  base::test::ScopedFeatureList features;
  base::test::TaskEnvironment env;
  BenchBrowserContext context;
  std::unique_ptr<TestingPrefServiceSimple> prefs;
  std::unique_ptr<HostContentSettingsMap> map;
  // The debounce service is given this object's address, so the installer is declared above it and
  // destroyed after it.
  debounce::DebounceComponentInstaller installer;
  std::unique_ptr<debounce::DebounceService> debounce;
  std::unique_ptr<request_otr::RequestOTRService> otr;
  std::unique_ptr<talvex_shields::AdBlockService> ad_block;
  std::unique_ptr<content::WebContents> tab;
};

// Parsed once, on the first call, and returned by reference, so later iterations don't pay for
// parsing the URL.
const GURL& PageURL() {
  static const GURL url("https://news.example.com/world/article-1234?ref=home");
  return url;
}

// Counts PROCEED answers, each comparison adding 0 or 1: three throttles that agree to both checks
// give 6, an empty list gives 0. An answer other than PROCEED is just not counted; it stops
// neither loop, so every throttle runs both checks.
int RunChecks(const std::vector<std::unique_ptr<content::NavigationThrottle>>& throttles) {
  int proceeded = 0;
  for (const auto& throttle : throttles) {
    proceeded += throttle->WillStartRequest().action() == content::NavigationThrottle::PROCEED;
  }
  for (const auto& throttle : throttles) {
    proceeded += throttle->WillProcessResponse().action() == content::NavigationThrottle::PROCEED;
  }
  return proceeded;
}

// The baseline keeps the handle, the empty vector and the RunChecks call inside the loop, as the
// other benchmark does, so the difference between the two is the throttles' creation, checks and
// destruction. Setup stays outside the loop and is not timed.
void BM_NavigationWithoutThrottles(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    content::MockNavigationHandle handle(PageURL(), setup.tab.get());
    std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;
    benchmark::DoNotOptimize(RunChecks(throttles));
  }
}
BENCHMARK(BM_NavigationWithoutThrottles);

void BM_NavigationThroughProductThrottles(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    // Declared before the vector so that the throttles, which are made with a pointer to this
    // handle, are destroyed first at the end of each iteration.
    content::MockNavigationHandle handle(PageURL(), setup.tab.get());
    std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;
    // MaybeCreate can return null, and RunChecks dereferences each entry, so only a throttle that
    // was really made goes into the vector.
    if (auto t = debounce::DebounceNavigationThrottle::MaybeCreate(&handle, setup.debounce.get())) {
      throttles.push_back(std::move(t));
    }
    if (auto t = talvex_shields::DomainBlockNavigationThrottle::MaybeCreate(
            &handle, setup.ad_block.get(), nullptr, nullptr, setup.map.get(), setup.prefs.get(),
            "en-US")) {
      throttles.push_back(std::move(t));
    }
    if (auto t = request_otr::RequestOTRNavigationThrottle::MaybeCreate(
            &handle, setup.otr.get(), nullptr, setup.prefs.get(), "en-US")) {
      throttles.push_back(std::move(t));
    }
    // A smaller count means some MaybeCreate returned null, and the time would silently leave that
    // throttle out. The run is reported as an error instead, and the return is needed because
    // SkipWithError does not leave the loop by itself.
    if (throttles.size() != 3) {
      state.SkipWithError("not every product throttle was made");
      return;
    }
    benchmark::DoNotOptimize(RunChecks(throttles));
  }
}
BENCHMARK(BM_NavigationThroughProductThrottles);

}  // namespace

BENCHMARK_MAIN();
