// The macOS frame of real product windows: the title bar's height and the
// top inset with and without vertical tabs and the title, what the frame
// sends the native window (title visibility once per change, the controls'
// layout after it, the title colour), the minimum size, hit testing, the
// Tor window's picture, the mute item's check mark through the
// application's menu validation, and the update dialog's restart.
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/run_loop.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_frame_mac.h"
#include "browser/ui/views/frame/zelko_browser_non_client_frame_view_mac.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/views/zelko_footnote_styled_label.h"
#include "browser/ui/views/zelko_update_recommended_dialog.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "mac/menu.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "redoze/browser/ui/cocoa/app_controller_mac.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/browser_frame.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

namespace {

base::FilePath FramePngPath(const std::string& name) {
  return base::FilePath(TALVEX_TEST_OUTPUT_DIR).Append(name);
}

// Starts with both vertical-tab preferences off, so a test that needs vertical tabs turns them on
// itself, before or after it opens its window.
class ZelkoBrowserFrameMacTest : public ZelkoBrowserTestBase {
 protected:
  ZelkoBrowserFrameMacTest() {
    // Tests here append switches to the process's command line, which has to exist first. The flag
    // records who made it, so that the destructor resets just a command line this fixture created.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
      owns_command_line_ = true;
    }
    SetVerticalTabs(false, false);
  }
  ~ZelkoBrowserFrameMacTest() override {
    if (owns_command_line_) {
      base::CommandLine::Reset();
    }
  }
  bool owns_command_line_ = false;

  // Two separate writes, the layout first and the title second; a window that watches the
  // preferences reacts to each real change on its own.
  void SetVerticalTabs(bool enabled, bool title) {
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", enabled);
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_show_title_on_window", title);
  }
  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static BrowserFrame* FrameOf(Browser* browser) { return ViewOf(browser)->frame(); }
  static ZelkoBrowserNonClientFrameViewMac* FrameViewOf(Browser* browser) {
    // An unchecked cast; the first test asserts the view's class before it relies on it.
    return static_cast<ZelkoBrowserNonClientFrameViewMac*>(FrameOf(browser)->GetFrameView());
  }
};

TEST_F(ZelkoBrowserFrameMacTest, TitleBarAndTopInsetFollowVerticalTabsAndTheTitle) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  BrowserFrame* frame = FrameOf(browser);
  ASSERT_TRUE(frame->native_browser_frame());
  ASSERT_TRUE(FrameViewOf(browser)->IsViewClass<ZelkoBrowserNonClientFrameViewMac>());
  NativeWidgetMacNSWindowHost* host = frame->native_window_host();
  const int toolbar_height = ViewOf(browser)->toolbar()->GetPreferredSize().height();
  // The hidden-title case expects this height. The frame answers 0 when there is no toolbar, so a
  // zero here would let that case pass without showing anything.
  ASSERT_GT(toolbar_height, 0);
  struct Case {
    const char* name;
    bool vertical;
    bool title;
    float titlebar;
    int top_inset;
    bool title_visible;
  };
  // The title inset of 30 applies only with vertical tabs and a shown title; with the title hidden
  // the browser view starts at 0 and the title bar is as tall as the toolbar.
  const Case cases[] = {
      {"horizontal tabs", false, false, BrowserFrameMac::kSystemTitlebarHeight, 0, false},
      {"vertical, title shown", true, true, BrowserFrameMac::kSystemTitlebarHeight, 30, true},
      {"vertical, title hidden", true, false, static_cast<float>(toolbar_height), 0, false},
  };
  // The baseline for the count after the loop. The first case writes the values already set, the
  // second turns vertical tabs on, and the third changes the title alone, which does not lay out
  // the controls: one more layout in all.
  int controls_layouts = host->window_controls_layouts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetVerticalTabs(c.vertical, c.title);
    // The controls are laid out in a posted task, so the loop has to run before they are counted.
    base::RunLoop().RunUntilIdle();
    EXPECT_FLOAT_EQ(c.titlebar, frame->native_browser_frame()->GetTitlebarHeight());
    EXPECT_EQ(c.top_inset, FrameViewOf(browser)->GetTopInset(false));
    // No value means that no visibility has been sent to the native window yet, which counts as
    // hidden here.
    EXPECT_EQ(c.title_visible, host->window_title_visible().value_or(false));
    // The preference change just invalidates the layout; without this the browser view's y would
    // still be that of the case before.
    frame->LayoutRootViewIfNecessary();
    EXPECT_EQ(c.top_inset, ViewOf(browser)->y());
  }
  // Each change of the vertical-tabs preference laid the controls out again
  // (the first case changed nothing).
  EXPECT_EQ(controls_layouts + 1, host->window_controls_layouts());

  // The title preference set twice to what it already shows sends once.
  SetVerticalTabs(true, false);
  // The preferences already hold these values after the loop, so the count starts with the title
  // hidden.
  const int sends = host->title_visibility_sends();
  profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_show_title_on_window", true);
  profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_show_title_on_window", false);
  profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_show_title_on_window", true);
  // Shown, hidden and shown again are three changes from the hidden start, hence three sends.
  EXPECT_EQ(sends + 3, host->title_visibility_sends());
  // Vertical tabs are on already, so writing the same value leads to no further send.
  profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", true);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(sends + 3, host->title_visibility_sends());

  // Drawn with vertical tabs and the title in the frame.
  ASSERT_TRUE(DrawWindowWithChildren(frame)->WriteToPng(FramePngPath("window_vertical_tabs_title.png")));
}

TEST_F(ZelkoBrowserFrameMacTest, MinimumSizeHitTestAndTitleColour) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  ZelkoBrowserNonClientFrameViewMac* frame_view = FrameViewOf(browser);
  BrowserFrame* frame = FrameOf(browser);
  // With horizontal tabs the frame adds no rule of its own to the minimum size.
  EXPECT_EQ(frame_view->GetMinimumSize(), ViewOf(browser)->GetMinimumSize());

  SetVerticalTabs(true, true);
  frame->LayoutRootViewIfNecessary();
  // Read again, since the browser view's minimum may differ once the tabs are vertical.
  const gfx::Size client = ViewOf(browser)->GetMinimumSize();
  // The height is at least three quarters of the width: a client minimum of 500 by 300 would give
  // 500 by 375. The 1s keep an empty client from giving an empty window.
  EXPECT_EQ(gfx::Size(std::max(client.width(), 1),
                      std::max({client.height(), client.width() * 3 / 4, 1})),
            frame_view->GetMinimumSize());

  // In the title bar: the caption; over the page: the client; outside: nothing.
  EXPECT_EQ(HTCAPTION, frame_view->NonClientHitTest({640, 10}));
  // With the title shown the browser view starts at y 30, so y 10 above it falls through to the
  // caption, y 500 is inside the view, and y 900 is below the window.
  EXPECT_EQ(HTCLIENT, frame_view->NonClientHitTest({640, 500}));
  EXPECT_EQ(HTNOWHERE, frame_view->NonClientHitTest({640, 900}));
  // The toolbar's own answer comes first: a point in its drag area.
  views::View* toolbar_first = ViewOf(browser)->toolbar()->children()[0];
  // Marks one toolbar child as a drag area, so the answer has to come from the toolbar and not
  // from the client view beneath the same point.
  toolbar_first->SetProperty(views::kHitTestComponentKey, static_cast<int>(HTCAPTION));
  // NonClientHitTest takes points in the frame view's coordinates, so the child's centre is
  // converted first.
  const gfx::Point in_toolbar = views::View::ConvertPointToTarget(
      toolbar_first, frame_view, toolbar_first->GetLocalBounds().CenterPoint());
  EXPECT_EQ(HTCAPTION, frame_view->NonClientHitTest(in_toolbar));

  // The native title takes the caption colour of the window's state.
  frame->Activate();
  // The colour is optional until the frame has sent one; the next line dereferences it.
  ASSERT_TRUE(frame->native_window_host()->window_title_color());
  const SkColor active = *frame->native_window_host()->window_title_color();
  EXPECT_EQ(frame_view->GetColor(kColorFrameCaptionActive), active);
  // Losing activation has to send a colour again, this time the one for inactive windows.
  frame->Deactivate();
  EXPECT_EQ(frame_view->GetColor(kColorFrameCaptionInactive),
            *frame->native_window_host()->window_title_color());
}

TEST_F(ZelkoBrowserFrameMacTest, OnlyNormalWindowsWatchThePreferencesAndTorWindowsShowTheirPicture) {
  struct Case {
    const char* name;
    Profile* profile;
    Browser::Type type;
    bool watches;
    bool tor;
  };
  // Private and Tor windows are normal windows too; a popup is not.
  const Case cases[] = {
      {"normal", profile(), Browser::TYPE_NORMAL, true, false},
      {"private", incognito(), Browser::TYPE_NORMAL, true, false},
      {"tor", tor(), Browser::TYPE_NORMAL, true, true},
      {"popup", profile(), Browser::TYPE_POPUP, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZelkoBrowser* browser = Open(c.profile, {"https://a.test/"}, c.type);
    ZelkoBrowserNonClientFrameViewMac* frame_view = FrameViewOf(browser);
    // Watching depends on the window's type and not on the profile: the private and Tor cases
    // expect it, the popup does not.
    EXPECT_EQ(c.watches, frame_view->watches_vertical_tab_prefs());
    EXPECT_EQ(c.tor, frame_view->is_tor_window());
    std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(FrameOf(browser));
    // The picture's onion, at the top right above the tab strip's controls
    // row, against the frame colour further left.
    const SkColor onion = canvas->GetPixel(1280 - 35 - 12, 4);
    // Both probes are in row 4: the first at x 1280 - 35 - 12 = 1233, inside the picture, this one
    // at 880, left of it. Without the picture the two have the same colour.
    const SkColor plain = canvas->GetPixel(880, 4);
    EXPECT_EQ(c.tor, onion != plain);
    ASSERT_TRUE(canvas->WriteToPng(FramePngPath(std::string("window_frame_") + c.name + ".png")));
  }
  // Vertical tabs turned off for the process: no window watches.
  base::CommandLine::ForCurrentProcess()->AppendSwitch("disable-vertical-tabs");
  // The switch is read when the frame view is constructed, so it takes a window opened after the
  // switch was set to show the effect.
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  EXPECT_FALSE(FrameViewOf(browser)->watches_vertical_tab_prefs());
  // The command line belongs to the whole process; a switch left behind would change the tests
  // that run later.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("disable-vertical-tabs");
}

TEST_F(ZelkoBrowserFrameMacTest, TheMainMenusMuteItemFollowsTheActiveTab) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  // The request goes to the application's controller and not to this window, so the window has to
  // be the active one to answer.
  browser->window()->Activate();
  mac::NSMenuItem mute(u"Mute Tab", "commandDispatch:", "", IDC_TOGGLE_TAB_MUTE);
  AppController* controller = AppController::SharedController();
  // The item's state changes only when it is validated, so each step below validates again before
  // it looks.
  controller->ValidateMenuItem(&mute);
  ASSERT_TRUE(mute.enabled());
  EXPECT_FALSE(mute.state());
  // The second tab, index 1, is in front after opening; it is the one that gets muted.
  browser->tab_strip_model()->GetActiveWebContents()->SetAudioMuted(true);
  controller->ValidateMenuItem(&mute);
  EXPECT_TRUE(mute.state());
  // Another tab in front: its own state.
  browser->tab_strip_model()->ActivateTabAt(0);
  controller->ValidateMenuItem(&mute);
  EXPECT_FALSE(mute.state());
  // Back on the muted tab and unmuted: the mark has to go with the tab's own state and not just
  // with a change of tabs.
  browser->tab_strip_model()->ActivateTabAt(1);
  browser->tab_strip_model()->GetActiveWebContents()->SetAudioMuted(false);
  controller->ValidateMenuItem(&mute);
  EXPECT_FALSE(mute.state());
  // Another item keeps its check mark as it was.
  mac::NSMenuItem other(u"New Tab", "commandDispatch:", "", IDC_NEW_TAB);
  // Set beforehand, so that a validation which wrongly wrote a toggle state for other commands
  // would clear it and be noticed.
  other.set_state(true);
  controller->ValidateMenuItem(&other);
  EXPECT_TRUE(other.enabled());
  EXPECT_TRUE(other.state());
}

TEST_F(ZelkoBrowserFrameMacTest, TheUpdateDialogRelaunchesThroughTheUpdaterNotThePlatform) {
  base::CommandLine::ForCurrentProcess()->AppendSwitch("disable-talvex-update");
  // The restart request is a process-wide flag; a request left from an earlier test would fail the
  // checks in the loop.
  durezevi::ResetRestartRequestedForTesting();
  // Lets the buttons answer right after the dialog appears, as the test presses them without
  // waiting.
  views::DialogDelegateView::SetInputProtectionDisabledForTesting(true);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  views::Widget* window = FrameOf(browser);
  struct Case {
    const char* name;
    bool accept;
  };
  // Neither answer may set the platform's restart flag, the relaunch included.
  for (const Case c : {Case{"not now", false}, Case{"relaunch", true}}) {
    SCOPED_TRACE(c.name);
    browser->window()->ShowUpdateRecommendedDialog();
    auto* dialog = views::DialogDelegateView::FindOpenDialog<ZelkoUpdateRecommendedDialog>(window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(u"Relaunch", dialog->GetButtonLabel(views::DialogDelegateView::kOk));
    // Compared as a std::string, because two character pointers would be compared by address.
    if (c.name == std::string("relaunch")) {
      ASSERT_TRUE(DrawWindowWithChildren(window)->WriteToPng(FramePngPath("window_update_dialog.png")));
    }
    c.accept ? dialog->Accept() : dialog->Cancel();
    // Either answer has to close the dialog; the next round would otherwise find the old one.
    EXPECT_FALSE(views::DialogDelegateView::FindOpenDialog<ZelkoUpdateRecommendedDialog>(window));
    EXPECT_FALSE(durezevi::IsRestartRequested());
  }
  // The platform's own dialog restarts the platform's way.
  auto platform_box = std::make_unique<UpdateRecommendedMessageBox>();
  // The box moves into its widget below, and the window owns that widget; the plain pointer is
  // kept to press the button.
  UpdateRecommendedMessageBox* raw = platform_box.get();
  views::Widget* shown = window->AddOwnedChildWidget(
      views::DialogDelegateView::CreateDialogWidget(std::move(platform_box), window));
  shown->Show();
  raw->Accept();
  // The counterpart to the loop: the flag does get set when the platform's dialog is accepted, so
  // its staying false above means something.
  EXPECT_TRUE(durezevi::IsRestartRequested());
  // The flag, the input protection and the switch are process-wide and go back to how later tests
  // expect them.
  durezevi::ResetRestartRequestedForTesting();
  views::DialogDelegateView::SetInputProtectionDisabledForTesting(false);
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("disable-talvex-update");
}

TEST_F(ZelkoBrowserFrameMacTest, FootnoteLinksOpenTheirPagesInNewForegroundTabs) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> replacements;
    std::vector<GURL> pages;
    std::u16string shown;
    std::vector<StyledLabelWithLinks::Range> links;
  };
  // Link ranges are offsets into the shown text, the end excluded. In "See help and terms." the
  // first link covers 4 to 8, five characters of " and " follow, and the second covers 13 to 18. A
  // replacement without a page is plain text, and an empty one with a page still keeps a link of
  // no length, at 6 to 6.
  const Case cases[] = {
      {"no pages", u"Plain $1 text", {u"only"}, {}, u"Plain only text", {}},
      {"two links", u"See $1 and $2.", {u"help", u"terms"},
       {GURL("https://help.test/"), GURL("https://terms.test/")}, u"See help and terms.",
       {{4, 8}, {13, 18}}},
      {"placeholder first", u"$1 explains it", {u"This page"}, {GURL("https://help.test/")},
       u"This page explains it", {{0, 9}}},
      {"an empty replacement", u"Empty $1 here", {u""}, {GURL("https://help.test/")},
       u"Empty  here", {{6, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<StyledLabelWithLinks> label =
        CreateFootnoteStyledLabel(browser, c.text, c.replacements, c.pages);
    EXPECT_EQ(c.shown, label->GetText());
    // Asserted, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(c.links.size(), label->link_ranges().size());
    for (size_t i = 0; i < c.links.size(); ++i) {
      EXPECT_EQ(c.links[i].start, label->link_ranges()[i].start);
      EXPECT_EQ(c.links[i].end, label->link_ranges()[i].end);
    }
    EXPECT_TRUE(label->RangesOf(StyledLabelWithLinks::Style::kEmphasized).empty());
  }
  // Each link opens its own page in a new tab in front.
  std::unique_ptr<StyledLabelWithLinks> label = CreateFootnoteStyledLabel(
      browser, u"See $1 and $2.", {u"help", u"terms"},
      {GURL("https://help.test/"), GURL("https://terms.test/")});
  // The second link is clicked first, so a label that opened its pages in list order, whichever
  // link was clicked, would be caught.
  label->ClickLink(1);
  ASSERT_EQ(2, browser->tab_strip_model()->count());
  EXPECT_EQ(1, browser->tab_strip_model()->active_index());
  EXPECT_EQ(GURL("https://terms.test/"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  // The tab from the first click stays open, and the new one has to come to the front in its
  // place.
  label->ClickLink(0);
  EXPECT_EQ(3, browser->tab_strip_model()->count());
  EXPECT_EQ(GURL("https://help.test/"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
}

}  // namespace
