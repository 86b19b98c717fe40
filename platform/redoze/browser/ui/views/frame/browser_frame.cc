/*
 * Assembles a browser window's widget, lays out and paints its frame, and routes wheel events, hit
 * tests and close requests. InitBrowserFrame drives the setup through the factory operations, then
 * registers the frame as its own observer, so that activation changes repaint the frame view. That
 * view places the browser view below GetTopInset; layout, minimum size and title painting all
 * depend on this one value.
 */
#include "redoze/browser/ui/views/frame/browser_frame.h"

#include "base/command_line.h"
#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/themes/theme_service.h"
#include "redoze/browser/themes/theme_service_factory.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"

BrowserRootView::BrowserRootView(BrowserView* browser_view, views::Widget* widget)
    : views::internal::RootView(widget), browser_view_(browser_view) {}

BrowserRootView::~BrowserRootView() = default;

bool BrowserRootView::OnMouseWheel(const ui::MouseWheelEvent& event) {
  TabStripRegionView* region = browser_view_->tab_strip_region_view();
  if (region && region->GetVisible()) {
    // The event is in widget coordinates, while the bounds test needs the region's own.
    const gfx::Point in_region = views::View::ConvertPointFromWidget(region, event.location());
    if (region->GetLocalBounds().Contains(in_region)) {
      region->tab_strip()->SwitchTabByWheel(event);
      // The event counts as handled whatever SwitchTabByWheel did with it, so a wheel turn over
      // the strip does not also reach the root view's normal handling.
      return true;
    }
  }
  return views::internal::RootView::OnMouseWheel(event);
}

BEGIN_METADATA(BrowserRootView, "redoze/browser/ui/views/frame/browser_root_view")

BrowserNonClientFrameView::BrowserNonClientFrameView(views::Widget* frame, BrowserView* browser_view)
    : frame_(frame), browser_view_(browser_view) {
  // NonClientHitTest relies on this parent link: its walk up the tree ends at the browser view's
  // parent.
  AddChildView(browser_view);
}

BrowserNonClientFrameView::~BrowserNonClientFrameView() = default;

void BrowserNonClientFrameView::Layout() {
  const int top = GetTopInset(/*restored=*/false);
  // With a height of 800 and an inset of 40 the client starts at 40 and is 760 high. A window
  // lower than the inset gives it height 0, not a negative one.
  browser_view_->SetBounds(0, top, width(), std::max(0, height() - top));
}

gfx::Size BrowserNonClientFrameView::GetMinimumSize() const {
  gfx::Size size = browser_view_->GetMinimumSize();
  // The client's minimum leaves out the inset above it, so the frame adds it.
  size.Enlarge(0, GetTopInset(false));
  return size;
}

int BrowserNonClientFrameView::NonClientHitTest(const gfx::Point& point) {
  if (!GetLocalBounds().Contains(point)) {
    return HTNOWHERE;
  }
  const gfx::Point in_client = views::View::ConvertPointToTarget(this, browser_view_, point);
  views::View* target = browser_view_->GetEventHandlerForPoint(in_client);
  // Walks from the innermost view under the point up to and including the browser view. The first
  // non-zero component wins, so a child's value goes before its ancestors'; if there is none, or
  // no target, the point is plain client area.
  for (views::View* v = target; v && v != browser_view_->parent(); v = v->parent()) {
    if (const int component = *v->GetProperty(views::kHitTestComponentKey); component) {
      return component;
    }
  }
  return HTCLIENT;
}

// Paints back to front: colour, theme picture, title, window controls. Full screen stops after the
// background.
void BrowserNonClientFrameView::OnPaint(gfx::Canvas* canvas) {
  const bool active = frame_->ShouldPaintAsActive();
  canvas->FillRect(GetLocalBounds(),
                   GetColor(active ? kColorFrameActive : kColorFrameInactive, 0xFFDEE1E6));
  // A theme's frame picture covers the colour, from the window's corner.
  if (const ui::ThemeSupplier* theme = frame_->GetCustomTheme()) {
    if (const std::optional<int> id = theme->GetFrameImageId(active)) {
      canvas->TileCanvas(*theme->GetImageNamed(*id), GetLocalBounds());
    }
  }
  if (frame_->IsFullscreen()) {
    return;
  }
  // The window's title, where the frame leaves room above the client and
  // the native window shows it.
  const int top = GetTopInset(/*restored=*/false);
  // The constructor accepts any widget, but this cast requires `frame_` to be a BrowserFrame.
  auto* browser_frame = static_cast<BrowserFrame*>(frame_);
  // An empty visibility counts as hidden, so no title is drawn until one has been sent to the
  // native window. The base class's inset of 0 also rules it out.
  if (top > 0 && browser_frame->native_window_host()->window_title_visible().value_or(false)) {
    const SkColor title_color = browser_frame->native_window_host()->window_title_color().value_or(
        GetColor(active ? kColorFrameCaptionActive : kColorFrameCaptionInactive, SK_ColorBLACK));
    // A page without a title yet goes by its host.
    std::u16string title = browser_view_->browser()->GetWindowTitleForMaxWidth(80);
    // From here to the end of the block `active` is the page and hides the window's flag. The
    // title colour above was chosen with the flag, and the controls below use the flag again.
    content::WebContents* active = browser_view_->browser()->tab_strip_model()->GetActiveWebContents();
    if (title.empty() && active) {
      title = base::UTF8ToUTF16(active->GetVisibleURL().host());
    }
    // Room for the controls is kept free on both sides, which keeps the title centred in the
    // window: at width 1000 it runs from 78 to 922.
    canvas->DrawStringRect(title, gfx::FontList(),
                           title_color, {kWindowControlsWidth, 0, width() - 2 * kWindowControlsWidth, top},
                           gfx::Canvas::TEXT_ALIGN_CENTER);
  }
  // The window controls: close, minimise, zoom.
  const int y = 20;
  const ui::ColorId controls[] = {kColorWindowControlClose, kColorWindowControlMinimize,
                                  kColorWindowControlMaximize};
  for (int i = 0; i < 3; ++i) {
    // Centres lie at 20, 40 and 60 from the leading edge, mirrored for right-to-left. With radius
    // 6 the last circle ends at 66, inside kWindowControlsWidth.
    const int x = GetMirroredXInView(20 + i * 20);
    canvas->FillCircle({x, y}, 6, active ? GetColor(controls[i]) : 0xFFC8CACD);
  }
}

BEGIN_METADATA(BrowserNonClientFrameView, "redoze/browser/ui/views/frame/browser_non_client_frame_view")

namespace {

// The frame's close requests go to the browser view, which may refuse them
// (a close still under way, a question to the user).
class BrowserFrameDelegate : public views::WidgetDelegate {
 public:
  explicit BrowserFrameDelegate(BrowserView* browser_view) : browser_view_(browser_view) {}
  std::u16string GetWindowTitle() const override {
    return browser_view_->browser()->GetWindowTitleForMaxWidth(80);
  }
  bool OnCloseRequested() override { return browser_view_->CanClose(); }

 private:
  BrowserView* const browser_view_;
};

}  // namespace

BrowserFrame::BrowserFrame(BrowserView* browser_view) : browser_view_(browser_view) {}

BrowserFrame::~BrowserFrame() {
  // Pairs with AddObserver in InitBrowserFrame. The frame observes itself, so it leaves the list
  // before its Widget base is torn down.
  RemoveObserver(this);
}

// Kept apart from the constructor because the factory operations are virtual: called during
// construction, they would not reach a subclass's overrides.
void BrowserFrame::InitBrowserFrame() {
  views::Widget::InitParams params;
  params.name = "BrowserFrame";
  params.bounds = gfx::Rect(0, 0, BrowserView::kDefaultWidth, BrowserView::kDefaultHeight);
  params.custom_theme = GetCustomTheme();
  params.kind_color_mixers.push_back(&AddRedozeColorMixers);
  params.delegate = std::make_unique<BrowserFrameDelegate>(browser_view_);
  // ForCurrentProcess needs an initialised command line, hence the test before it. Only the exact
  // value "rtl" turns the direction.
  params.rtl = base::CommandLine::InitializedForCurrentProcess() &&
               base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII("force-ui-direction") ==
                   "rtl";
  Init(std::move(params));
  std::unique_ptr<BrowserNonClientFrameView> frame_view = CreateBrowserNonClientFrameView();
  // The raw pointer is taken before the move; the widget owns the view from the next line on.
  frame_view_ = frame_view.get();
  SetContentsView(std::move(frame_view));
  native_browser_frame_ = CreateNativeBrowserFrame();
  AddObserver(this);
}

std::unique_ptr<BrowserFrameMac> BrowserFrame::CreateNativeBrowserFrame() {
  return std::make_unique<BrowserFrameMac>(this, browser_view_);
}

std::unique_ptr<BrowserRootView> BrowserFrame::CreateBrowserRootView() {
  return std::make_unique<BrowserRootView>(browser_view_, this);
}

std::unique_ptr<BrowserNonClientFrameView> BrowserFrame::CreateBrowserNonClientFrameView() {
  return std::make_unique<BrowserNonClientFrameView>(this, browser_view_);
}

// The widget's own hook only forwards, so a subclass replaces the root view through the typed
// CreateBrowserRootView.
std::unique_ptr<views::internal::RootView> BrowserFrame::CreateRootView() {
  return CreateBrowserRootView();
}

void BrowserFrame::OnWidgetActivationChanged(views::Widget* widget, bool active) {
  if (frame_view_) {
    // The base UpdateFrameColor does nothing, so the repaint is requested separately; OnPaint then
    // reads the new activation itself.
    frame_view_->UpdateFrameColor();
    frame_view_->SchedulePaint();
  }
}

// Null means no custom theme, and OnPaint then draws no picture. InitBrowserFrame calls this
// before Init, so an override cannot count on a finished widget.
scoped_refptr<ui::ThemeSupplier> BrowserFrame::GetCustomTheme() const {
  Profile* profile = browser_view_ ? browser_view_->browser()->profile() : nullptr;
  if (!profile || profile->IsOffTheRecord()) {
    return nullptr;
  }
  ThemeService* themes = ThemeServiceFactory::GetForProfile(profile);
  return themes ? themes->GetThemeSupplier() : nullptr;
}
