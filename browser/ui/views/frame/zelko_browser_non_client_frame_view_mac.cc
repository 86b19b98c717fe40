/*
 * Fits the macOS window frame to vertical tabs, the window title and Tor windows. In normal
 * windows two preference watchers push title visibility to the native window host, and a change of
 * the tab layout also moves the window controls. Insets, minimum size and hit testing hold no copy
 * of those settings and work them out afresh on each call. Painting and the title colour build on
 * the base class, which runs first.
 */
#include "browser/ui/views/frame/zelko_browser_non_client_frame_view_mac.h"

#include <algorithm>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/frame/browser_view.h"

namespace {

constexpr char kDisableVerticalTabsSwitch[] = "disable-vertical-tabs";

// False in a process whose command line has not been set up, since asking for it there is not
// allowed.
bool CommandLineHas(const char* name) {
  return base::CommandLine::InitializedForCurrentProcess() &&
         base::CommandLine::ForCurrentProcess()->HasSwitch(name);
}

}  // namespace

// Eight bands share the right edge while their left edges move in by a sixteenth of the width
// each. At a width of 160 the insets run from 0 to 70, so the right-hand 90 lie under all eight
// and look brightest. The ring radii are half the height less 6, 14 and 22, so the height has to
// be at least 46 for the innermost ring to have any size.
void PaintTorWindowImage(gfx::Canvas* canvas, const gfx::Rect& bounds) {
  // A band that brightens towards the corner, with the onion's rings.
  for (int i = 0; i < 8; ++i) {
    const int inset = i * bounds.width() / 16;
    canvas->FillRoundRect({bounds.x() + inset, bounds.y(), bounds.width() - inset, bounds.height()},
                          bounds.height() / 2, SkColorSetARGB(10 + 3 * i, 0xB9, 0x8C, 0xFF));
  }
  const gfx::Point center(bounds.right() - bounds.height() / 2 - 12, bounds.y() + bounds.height() / 2);
  for (int ring = 0; ring < 3; ++ring) {
    canvas->FillCircle(center, bounds.height() / 2 - 6 - ring * 8,
                       SkColorSetARGB(40 + ring * 30, 0x9A, 0x5C, 0xFF));
  }
}

ZelkoBrowserNonClientFrameViewMac::ZelkoBrowserNonClientFrameViewMac(BrowserFrame* frame,
                                                                     BrowserView* browser_view)
    : BrowserNonClientFrameView(frame, browser_view), browser_frame_(frame) {
  // 2.
  Browser* browser = browser_view->browser();
  // Set before the early returns below, so that windows which do not watch the preferences also
  // know whether they are Tor windows.
  tor_window_marker_ = std::make_unique<TorWindowMarker>();
  tor_window_marker_->is_tor_window = browser && zelko::IsTorProfile(browser->profile());
  // 3.-4.
  if (CommandLineHas(kDisableVerticalTabsSwitch) || !browser) {
    return;
  }
  // 5.
  if (!browser->is_type_normal()) {
    return;
  }
  PrefService* prefs = browser->profile()->GetPrefs();
  // The unretained pointer holds because the watcher is a member of this view and stops calling
  // back when the view is destroyed.
  show_vertical_tabs_.Init(
      tabs::kVerticalTabsEnabled, prefs,
      base::BindRepeating(&ZelkoBrowserNonClientFrameViewMac::UpdateWindowTitleAndControls,
                          base::Unretained(this)));
  show_title_bar_on_vertical_tabs_.Init(
      tabs::kVerticalTabsShowTitleOnWindow, prefs,
      base::BindRepeating(&ZelkoBrowserNonClientFrameViewMac::UpdateWindowTitleVisibility,
                          base::Unretained(this)));
  watches_prefs_ = true;
}

ZelkoBrowserNonClientFrameViewMac::~ZelkoBrowserNonClientFrameViewMac() = default;

void ZelkoBrowserNonClientFrameViewMac::UpdateWindowTitleAndControls() {
  // 1.
  Browser* browser = browser_view()->browser();
  if (browser->is_type_normal()) {
    browser_frame_->native_window_host()->SetWindowTitleVisibility(
        tabs::utils::ShouldShowWindowTitleForVerticalTabs(browser));
  }
  // 2. The controls move once the title's change has been applied.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<views::Widget> frame) {
                       // The window can be closed between the post and the run; the weak pointer
                       // is then null and the task does nothing.
                       if (frame) {
                         static_cast<BrowserFrame*>(frame.get())
                             ->native_window_host()
                             ->UpdateWindowControlsLayout();
                       }
                     },
                     browser_frame_->GetWeakPtr()));
  // The top inset depends on the same settings, so the browser view has to be placed again.
  InvalidateLayout();
  SchedulePaint();
}

void ZelkoBrowserNonClientFrameViewMac::UpdateWindowTitleVisibility() {
  Browser* browser = browser_view()->browser();
  if (!browser->is_type_normal()) {
    return;
  }
  // The host sends only a change.
  browser_frame_->native_window_host()->SetWindowTitleVisibility(
      tabs::utils::ShouldShowWindowTitleForVerticalTabs(browser));
  InvalidateLayout();
  SchedulePaint();
}

int ZelkoBrowserNonClientFrameViewMac::GetTopInset(bool restored) const {
  const Browser* browser = browser_view()->browser();
  if (tabs::utils::ShouldShowVerticalTabs(browser)) {
    // With the title hidden the title bar is as tall as the toolbar, so the toolbar sits inside it
    // and needs no room above.
    return tabs::utils::ShouldShowWindowTitleForVerticalTabs(browser) ? kVerticalTabsTitleInset : 0;
  }
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate)) {
    return 0;
  }
  return BrowserNonClientFrameView::GetTopInset(restored);
}

gfx::Size ZelkoBrowserNonClientFrameViewMac::GetMinimumSize() const {
  if (!tabs::utils::ShouldShowVerticalTabs(browser_view()->browser())) {
    return BrowserNonClientFrameView::GetMinimumSize();
  }
  // Keeps the window from becoming too flat: a client minimum of 800 by 500 gives 800 by 600,
  // while 400 by 500 stays as it is, because three quarters of 400 is just 300.
  const gfx::Size client = browser_view()->GetMinimumSize();
  const int w = client.width();
  return gfx::Size(std::max(w, 1), std::max(std::max(client.height(), (3 * w) / 4), 1));
}

int ZelkoBrowserNonClientFrameViewMac::NonClientHitTest(const gfx::Point& point) {
  // 1. The toolbar moves and resizes the window.
  auto* view = static_cast<ZelkoBrowserView*>(browser_view());
  // The toolbar check wants the browser view's coordinates; the tests after it use the point as it
  // came.
  const gfx::Point in_view = views::View::ConvertPointToTarget(this, view, point);
  if (const int component = view->GetToolbarHitTestComponent(in_view); component != HTNOWHERE) {
    return component;
  }
  // 2. The client view's own answer, over it.
  if (view->bounds().Contains(point)) {
    if (const int component = BrowserNonClientFrameView::NonClientHitTest(point);
        component != HTNOWHERE) {
      return component;
    }
  }
  // 3.
  return GetLocalBounds().Contains(point) ? HTCAPTION : HTNOWHERE;
}

void ZelkoBrowserNonClientFrameViewMac::OnPaint(gfx::Canvas* canvas) {
  // 1.
  BrowserNonClientFrameView::OnPaint(canvas);
  // 2.
  canvas->Save();
  gfx::Rect bounds = GetLocalBounds();
  // Outside fullscreen the outermost pixel on each side is kept free. In a frame 1280 wide the
  // picture ends at 1279, and the clip takes off its top row, since it is drawn from y 0.
  if (!browser_frame_->IsFullscreenForFrame()) {
    bounds.Inset(gfx::Insets(1));
    canvas->ClipRect(bounds);
  }
  // 3.
  if (is_tor_window()) {
    // Measured from the right edge, so the picture stays in the top right corner at any window
    // width.
    PaintTorWindowImage(canvas, gfx::Rect(bounds.right() - kTorWindowImageSize.width(), 0,
                                          kTorWindowImageSize.width(), kTorWindowImageSize.height()));
  }
  // 4.
  canvas->Restore();
}

void ZelkoBrowserNonClientFrameViewMac::UpdateFrameColor() {
  // 1.
  BrowserNonClientFrameView::UpdateFrameColor();
  // 2.
  if (!browser_view()->browser()->is_type_normal()) {
    return;
  }
  // The colour depends on the activation state at this moment, so this has to run again whenever
  // that changes; black stands in when the theme has no such colour.
  const SkColor color = GetColor(
      browser_frame_->ShouldPaintAsActive() ? kColorFrameCaptionActive : kColorFrameCaptionInactive,
      SK_ColorBLACK);
  browser_frame_->native_window_host()->SetWindowTitleColor(color);
}

BEGIN_METADATA(ZelkoBrowserNonClientFrameViewMac,
               "browser/ui/views/frame/zelko_browser_non_client_frame_view_mac")
