// The tab strip of a window with 500 tabs: its tabs laid out again (ideal
// bounds recomputed, every view placed) and painted, in the horizontal and
// in the vertical strip, and one pointer step of a tab drag that moves the
// dragged tab by one slot.
//   BM_LayOutAndPaint500Tabs/0 (horizontal), /1 (vertical)
//   BM_DragStep500Tabs/0, /1
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/tabs/zelko_tab_strip.h"
#include "browser/ui/zelko_browser.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "components/prefs/pref_service.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace {

// Builds a real browser window with 500 tabs for each benchmark call and times two kinds of work
// on its tab strip. The window is complete before a timed loop begins, so its cost stays out of
// the figures. Both benchmarks take the orientation as their argument and reach the strip through
// the same fixture, which closes the window again when the call returns.
constexpr int kTabs = 500;

// Google Benchmark may call a benchmark function several times, and each call makes its own
// window. Only one should live at a time, since the colour hook and the browser list are
// process-wide.
struct Setup {
  explicit Setup(bool vertical) {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile = TestingProfile::Builder().Build();
    // The preference is set before the browser exists, so the window is built in the requested
    // orientation.
    profile->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", vertical);
    browser = Browser::Create(Browser::CreateParams(profile.get(), /*user_gesture=*/true));
    for (int i = 0; i < kTabs; ++i) {
      browser->AddTabAt(GURL("https://site" + std::to_string(i) + ".test/"), -1,
                        /*foreground=*/i == 0);
    }
    browser->window()->Show();
    // Tasks posted while the tabs were added run here, not inside the timed loop. The layout after
    // it gives the strip the size that the canvas and the drag distance are read from.
    base::RunLoop().RunUntilIdle();
    browser->window()->GetWidget()->LayoutRootViewIfNecessary();
    strip = ZelkoBrowserView::From(browser->window())->tab_strip_region_view()->tab_strip();
  }
  ~Setup() {
    // Browsers go first, while the profile and embedders they use still exist; members are
    // destroyed only after this body.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  base::test::TaskEnvironment task_environment;
  ScopedBrowserPrefsEmbedder prefs_embedder{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder{ZelkoBrowserEmbedder::GetInstance()};
  std::unique_ptr<TestingProfile> profile;
  Browser* browser = nullptr;
  TabStrip* strip = nullptr;
};

void BM_LayOutAndPaint500Tabs(benchmark::State& state) {
  Setup setup(state.range(0) == 1);
  // The canvas is sized once, with at least one pixel each way even if the strip reports zero.
  gfx::Canvas canvas(gfx::Size(std::max(1, setup.strip->width()), std::max(1, setup.strip->height())));
  for (auto _ : state) {
    setup.strip->tab_container()->InvalidateIdealBounds();
    setup.strip->tab_container()->CompleteAnimationAndLayout();
    setup.strip->Paint(&canvas);
    benchmark::DoNotOptimize(setup.strip->tab_at(kTabs - 1)->bounds());
  }
}
BENCHMARK(BM_LayOutAndPaint500Tabs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DragStep500Tabs(benchmark::State& state) {
  const bool vertical = state.range(0) == 1;
  Setup setup(vertical);
  TabStrip* strip = setup.strip;
  Tab* tab = strip->tab_at(3);
  const gfx::Point press(10, 10);
  strip->MaybeStartDrag(tab, ui::MouseEvent(ui::EventType::kMousePressed, press, ui::EF_LEFT_MOUSE_BUTTON),
                        strip->model()->selection_model());
  // The press was given in the tab's coordinates, but the drag events name the strip as their
  // source, so the start point is converted.
  const gfx::Point start = views::View::ConvertPointToTarget(tab, strip, press);
  const int slot = vertical ? 34 : tab->width();
  // Even steps go out and odd steps come back: with the vertical slot of 34 the offsets run 38, 0,
  // 38, 0.
  int step = 0;
  for (auto _ : state) {
    // Back and forth by one slot: every step reorders.
    const int offset = (step++ % 2 == 0 ? 1 : 0) * (slot + 4);
    const gfx::Point p = vertical ? gfx::Point(start.x, start.y + offset) : gfx::Point(start.x + offset, start.y);
    strip->ContinueDrag(strip, ui::MouseEvent(ui::EventType::kMouseDragged, p, ui::EF_LEFT_MOUSE_BUTTON));
  }
  // Ends the drag before the fixture closes the window under it.
  strip->EndDrag(true);
}
BENCHMARK(BM_DragStep500Tabs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
