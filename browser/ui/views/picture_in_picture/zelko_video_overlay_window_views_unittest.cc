// The picture-in-picture window over a real browser window, driven by its
// controller as the media element reports play state, position and
// duration: the timestamp and seek bar, the 350 ms refresh, the arrow keys,
// the drag that pauses, the layout of the buttons, the seek bar's paint and
// hit area. Draws picture_in_picture_window.png.
#include "browser/ui/views/picture_in_picture/zelko_video_overlay_window_views.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "content/public/browser/picture_in_picture_window_controller.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/label.h"
#include "base/strings/utf_string_conversions.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/strings/escape.h"
#include "content/browser/picture_in_picture/picture_in_picture_host.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/load_stop_waiter.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/sidebar/sidebar_container_view.h"
#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/views/controls/image_view.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "redoze/browser/ui/exclusive_access/exclusive_access_manager.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "content/public/browser/render_process_host.h"

namespace {

using media_session::MediaPosition;
using State = content::VideoOverlayWindow::PlaybackState;

// The page's video: what the window asked of it.
class RecordingPlayer : public content::PictureInPictureMediaPlayer {
 public:
  void Play() override { calls.push_back("play"); }
  void Pause() override { calls.push_back("pause"); }
  void SeekTo(base::TimeDelta time) override {
    calls.push_back("seek " + std::to_string(time.InSeconds()));
  }
  void RequestFullscreen() override { calls.push_back("fullscreen"); }
  void FocusTab() override { calls.push_back("focus"); }
  void PerformMediaSessionAction(media_session::MediaSessionAction action) override {
    calls.push_back("action " + std::to_string(static_cast<int>(action)));
  }
  std::vector<std::string> calls;
};

class PictureInPictureWindowTest : public ZelkoBrowserTestBase {
 protected:
  PictureInPictureWindowTest()
      : ZelkoBrowserTestBase(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {}

  ZelkoVideoOverlayWindowViews* OpenWindow(Browser* browser) {
    auto window = std::make_unique<ZelkoVideoOverlayWindowViews>(&controller_);
    ZelkoVideoOverlayWindowViews* raw = window.get();
    raw->Init(browser->window()->GetWidget());
    controller_.SetWindow(std::move(window));
    controller_.SetMediaPlayer(&player_);
    raw->ShowInactive();
    raw->GetWidget()->LayoutRootViewIfNecessary();
    return raw;
  }
  static void Layout(ZelkoVideoOverlayWindowViews* window) {
    window->contents_view()->InvalidateLayout();
    window->GetWidget()->LayoutRootViewIfNecessary();
  }

  RecordingPlayer player_;
  content::PictureInPictureWindowController controller_;
};

TEST_F(PictureInPictureWindowTest, TimestampAndSeekBarFollowTheVideo) {
  EXPECT_EQ(ZelkoVideoOverlayWindowViews::GetTimeText(base::Seconds(59 * 60 + 59)), u"59:59");
  EXPECT_EQ(ZelkoVideoOverlayWindowViews::GetTimeText(base::Hours(1)), u"01:00:00");
  EXPECT_EQ(ZelkoVideoOverlayWindowViews::GetTimeText(base::Seconds(5)), u"00:05");

  ZelkoBrowser* browser = Open(profile(), {"https://video.test/"});
  ZelkoVideoOverlayWindowViews* window = OpenWindow(browser);
  EXPECT_FALSE(window->timestamp()->GetVisible());
  EXPECT_FALSE(window->seeker()->GetVisible());
  // The product's back-to-tab button: its text became its tooltip.
  ASSERT_TRUE(window->back_to_tab_button());
  EXPECT_TRUE(window->back_to_tab_button()->IsViewClass<ZelkoBackToTabLabelButton>());
  EXPECT_EQ(window->back_to_tab_button()->GetText(), u"");
  EXPECT_EQ(window->back_to_tab_button()->GetTooltipText(), u"Back to tab");

  struct Case {
    const char* name;
    base::TimeDelta duration;
    base::TimeDelta position;
    const char16_t* text;
    double value;
    bool seeker;
  } cases[] = {
      {"90 s at 30 s", base::Seconds(90), base::Seconds(30), u"00:30 / 01:30", 1.0 / 3, true},
      {"2 h at 1 h", base::Hours(2), base::Hours(1), u"01:00:00 / 02:00:00", 0.5, true},
      {"live stream", base::TimeDelta::Max(), base::Seconds(30), u"", 0, false},
      {"shorter than a second", base::Milliseconds(900), base::Milliseconds(100), u"", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller_.SetPlaybackState(State::kPlaying);
    controller_.MediaSessionPositionChanged(MediaPosition(0, c.duration, c.position, false));
    Layout(window);
    EXPECT_EQ(window->timestamp()->GetText(), c.text);
    EXPECT_TRUE(window->timestamp()->GetVisible());
    EXPECT_EQ(window->seeker()->GetVisible(), c.seeker);
    EXPECT_DOUBLE_EQ(window->seeker()->GetValue(), c.value);
    // Playing with a known position: the refresh timer runs.
    EXPECT_TRUE(window->timestamp_timer_running());
    // Seek bar changes made by the refresh never seek.
    EXPECT_TRUE(player_.calls.empty());
  }

  // Playing at rate 1: the text moves on with the 350 ms refresh.
  controller_.MediaSessionPositionChanged(
      MediaPosition(1, base::Seconds(90), base::Seconds(30), false));
  task_environment_.FastForwardBy(base::Milliseconds(2100));
  EXPECT_EQ(window->timestamp()->GetText(), u"00:32 / 01:30");
  controller_.SetPlaybackState(State::kPaused);
  EXPECT_FALSE(window->timestamp_timer_running());
  // The timestamp sits on the seek bar, 8 px from the left.
  Layout(window);
  EXPECT_EQ(window->timestamp()->x(), 8);
  EXPECT_EQ(window->timestamp()->bounds().bottom(), window->seeker()->y());
  EXPECT_EQ(window->seeker()->bounds().bottom(), window->height());

  // No position: hidden timestamp, no timer.
  controller_.SetPlaybackState(State::kPlaying);
  controller_.MediaSessionPositionChanged(std::nullopt);
  EXPECT_FALSE(window->timestamp_timer_running());
  Layout(window);
  EXPECT_FALSE(window->timestamp()->GetVisible());
}

TEST_F(PictureInPictureWindowTest, KeysSeekAndDraggingPausesTheVideo) {
  ZelkoBrowser* browser = Open(profile(), {"https://video.test/"});
  ZelkoVideoOverlayWindowViews* window = OpenWindow(browser);
  const ui::KeyEvent space(ui::EventType::kKeyPressed, ui::VKEY_SPACE, 0);
  // Without a position, space is the platform's play/pause.
  controller_.SetPlaybackState(State::kPaused);
  EXPECT_TRUE(window->OnKeyEvent(space));
  EXPECT_EQ(player_.calls, std::vector<std::string>{"play"});
  player_.calls.clear();
  controller_.MediaSessionPositionChanged(
      MediaPosition(0, base::Seconds(100), base::Seconds(95), false));
  EXPECT_TRUE(window->OnKeyEvent(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_RIGHT, 0)));
  EXPECT_TRUE(window->OnKeyEvent(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_LEFT, 0)));
  EXPECT_TRUE(window->OnKeyEvent(space));  // taken, does nothing
  // Not clamped to the duration: 95 + 10 goes past the end.
  EXPECT_EQ(player_.calls, (std::vector<std::string>{"seek 105", "seek 85"}));
  player_.calls.clear();

  // Dragging the seek bar while playing pauses, and resumes at the end.
  Layout(window);
  Seeker* seeker = window->seeker();
  ASSERT_TRUE(seeker->GetVisible());
  const int y = seeker->height() / 2 - 2;
  seeker->OnMouseEntered(ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(50, y), 0));
  EXPECT_TRUE(seeker->OnMousePressed(ui::MouseEvent(
      ui::EventType::kMousePressed, gfx::Point(seeker->width() / 4, y), ui::EF_LEFT_MOUSE_BUTTON)));
  seeker->OnMouseDragged(ui::MouseEvent(ui::EventType::kMouseDragged,
                                        gfx::Point(seeker->width() / 2, y),
                                        ui::EF_LEFT_MOUSE_BUTTON));
  EXPECT_FALSE(window->timestamp_timer_running());
  seeker->OnMouseReleased(ui::MouseEvent(ui::EventType::kMouseReleased,
                                         gfx::Point(seeker->width() / 2, y),
                                         ui::EF_LEFT_MOUSE_BUTTON));
  EXPECT_EQ(player_.calls, (std::vector<std::string>{"pause", "seek 25", "seek 50", "play"}));
  // Paused before the drag: stays paused.
  player_.calls.clear();
  controller_.SetPlaybackState(State::kPaused);
  seeker->OnMousePressed(ui::MouseEvent(ui::EventType::kMousePressed, gfx::Point(20, y),
                                        ui::EF_LEFT_MOUSE_BUTTON));
  seeker->OnMouseReleased(
      ui::MouseEvent(ui::EventType::kMouseReleased, gfx::Point(20, y), ui::EF_LEFT_MOUSE_BUTTON));
  ASSERT_EQ(player_.calls.size(), 1u);
  EXPECT_EQ(player_.calls[0].rfind("seek", 0), 0u);
  // Fullscreen brings the tab forward.
  player_.calls.clear();
  window->fullscreen_button()->OnMousePressed(
      ui::MouseEvent(ui::EventType::kMousePressed, gfx::Point(5, 5), ui::EF_LEFT_MOUSE_BUTTON));
  window->fullscreen_button()->OnMouseReleased(
      ui::MouseEvent(ui::EventType::kMouseReleased, gfx::Point(5, 5), ui::EF_LEFT_MOUSE_BUTTON));
  EXPECT_EQ(player_.calls, (std::vector<std::string>{"focus", "fullscreen"}));
}

TEST_F(PictureInPictureWindowTest, ButtonsAndSeekBarArePlacedAndPainted) {
  ZelkoBrowser* browser = Open(profile(), {"https://video.test/"});
  ZelkoVideoOverlayWindowViews* window = OpenWindow(browser);
  window->GetWidget()->SetSize(gfx::Size(300, 200));
  Layout(window);
  EXPECT_EQ(window->play_pause_button()->bounds(), gfx::Rect(126, 76, 48, 48));
  window->previous_track_button()->SetVisible(true);
  window->next_track_button()->SetVisible(true);
  Layout(window);
  EXPECT_EQ(window->previous_track_button()->x(), 70);
  EXPECT_EQ(window->play_pause_button()->x(), 126);
  EXPECT_EQ(window->next_track_button()->x(), 182);
  // Close's icon ends 16 px from the right edge; fullscreen 16 px before it.
  EXPECT_EQ(window->close_button()->bounds().right(), 300 - 16);
  EXPECT_EQ(window->close_button()->y(), 16);
  EXPECT_EQ(window->fullscreen_button()->bounds().right(), window->close_button()->x() - 16);

  // The seek bar: a 12 px bar paints its track from y 4 to 8; the played
  // part in colour; no thumb while the mouse is away.
  controller_.SetPlaybackState(State::kPaused);
  controller_.MediaSessionPositionChanged(
      MediaPosition(0, base::Seconds(90), base::Seconds(30), false));
  Layout(window);
  Seeker* seeker = window->seeker();
  ASSERT_EQ(seeker->height(), 12);
  gfx::Canvas canvas(seeker->bounds().size());
  seeker->Paint(&canvas);
  EXPECT_EQ(canvas.GetPixel(10, 2), SK_ColorTRANSPARENT);
  EXPECT_EQ(canvas.GetPixel(10, 5), Seeker::kProgressColor);
  EXPECT_EQ(canvas.GetPixel(10, 8), SK_ColorTRANSPARENT);
  EXPECT_NE(canvas.GetPixel(seeker->width() - 10, 5), Seeker::kProgressColor);
  // Hit area: not the 8 px ends nor the bottom 4 px.
  EXPECT_FALSE(seeker->HitTestPoint(gfx::Point(3, 4)));
  EXPECT_FALSE(seeker->HitTestPoint(gfx::Point(100, 9)));
  EXPECT_TRUE(seeker->HitTestPoint(gfx::Point(100, 4)));
  EXPECT_TRUE(window->ControlsHitTestContainsPoint(gfx::Point(100, window->height() - 8)));
  seeker->SetEnabled(false);
  EXPECT_FALSE(seeker->HitTestPoint(gfx::Point(100, 4)));
  seeker->SetEnabled(true);

  // As a person sees it: the video's window over the browser window.
  window->GetWidget()->SetSize(gfx::Size(400, 225));
  window->previous_track_button()->SetVisible(false);
  window->next_track_button()->SetVisible(false);
  controller_.MediaSessionPositionChanged(
      MediaPosition(0, base::Seconds(754), base::Seconds(251), false));
  seeker->OnMouseEntered(ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(50, 4), 0));
  task_environment_.FastForwardBy(base::Milliseconds(200));
  Layout(window);
  std::unique_ptr<gfx::Canvas> drawn = window->GetWidget()->Paint();
  ASSERT_TRUE(drawn);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  EXPECT_TRUE(drawn->WriteToPng(dir.AppendASCII("picture_in_picture_window.png")));
}

// The window's views, each on its named layer, in the order they are made;
// the media-session controls show for the actions the page handles and
// their presses, through the window's own event path, reach the page.
TEST_F(PictureInPictureWindowTest, ControlsAreNamedLayersAndShowThePagesActions) {
  using media_session::MediaSessionAction;
  ZelkoBrowser* browser = Open(profile(), {"https://video.test/"});
  ZelkoVideoOverlayWindowViews* window = OpenWindow(browser);
  auto layer_names = [](views::View* parent) {
    std::vector<std::string> names;
    for (views::View* child : parent->children()) {
      names.push_back(child->layer() ? child->layer()->name() : "<no layer>");
    }
    return names;
  };
  EXPECT_EQ(layer_names(window->contents_view()),
            (std::vector<std::string>{"WindowBackgroundView", "VideoView", "ControlsScrimView",
                                      "ControlsContainerView"}));
  EXPECT_EQ(layer_names(window->controls_container_view()),
            (std::vector<std::string>{
                "CloseControlsView", "BackToTabControlsView", "PreviousTrackControlsView",
                "PlayPauseControlsView", "NextTrackControlsView", "SkipAdControlsView",
                "ToggleMicrophoneButton", "ToggleCameraButton", "HangUpButton",
                "PreviousSlideButton", "NextSlideButton", "FullscreenButton", "Timestamp",
                "Seeker"}));
  EXPECT_TRUE(window->controls_container_view()->children()[1]->IsViewClass<ZelkoBackToTabLabelButton>());
  // The product's icons, in the window's foreground colour at 20 px.
  struct IconCase {
    const ui::ImageModel* image;
    const gfx::VectorIcon* icon;
  } icons[] = {
      {&window->close_button()->image_model(), &sidebar_icons::kMirvelCloseIcon},
      {&window->fullscreen_button()->image_model(), &sidebar_icons::kMirvelFullscreenOnIcon},
      {&window->back_to_tab_button()->image()->GetImageModel(),
       &sidebar_icons::kMirvelPictureInPictureReturnIcon},
      {&window->previous_track_button()->image_model(), &sidebar_icons::kMirvelPreviousOutlineIcon},
      {&window->next_track_button()->image_model(), &sidebar_icons::kMirvelNextOutlineIcon},
  };
  for (const IconCase& c : icons) {
    SCOPED_TRACE(c.icon->name);
    EXPECT_EQ(c.image->vector_icon(), c.icon);
    EXPECT_EQ(c.image->color_id(), kColorPipWindowForeground);
    EXPECT_EQ(c.image->size(), 20);
  }

  struct Control {
    views::View* view;
    MediaSessionAction action;
  } controls[] = {
      {window->previous_track_button(), MediaSessionAction::kPreviousTrack},
      {window->next_track_button(), MediaSessionAction::kNextTrack},
      {window->skip_ad_button(), MediaSessionAction::kSkipAd},
      {window->toggle_microphone_button(), MediaSessionAction::kToggleMicrophone},
      {window->toggle_camera_button(), MediaSessionAction::kToggleCamera},
      {window->hang_up_button(), MediaSessionAction::kHangUp},
      {window->previous_slide_button(), MediaSessionAction::kPreviousSlide},
      {window->next_slide_button(), MediaSessionAction::kNextSlide},
  };
  // None without the page's handlers; a press the page does not handle
  // reaches nothing.
  for (const Control& c : controls) {
    EXPECT_FALSE(c.view->GetVisible());
  }
  controller_.PerformMediaSessionAction(MediaSessionAction::kSkipAd);
  EXPECT_TRUE(player_.calls.empty());

  // A page in a call: microphone, camera and hang up; then every action.
  controller_.MediaSessionActionsChanged({MediaSessionAction::kToggleMicrophone,
                                          MediaSessionAction::kToggleCamera,
                                          MediaSessionAction::kHangUp});
  controller_.MediaSessionMicrophoneChanged(true);
  controller_.MediaSessionCameraChanged(true);
  Layout(window);
  EXPECT_TRUE(window->toggle_microphone_button()->GetVisible());
  EXPECT_TRUE(window->toggle_microphone_button()->struck());
  EXPECT_FALSE(window->toggle_camera_button()->struck());
  EXPECT_FALSE(window->next_track_button()->GetVisible());
  // Play/pause, microphone, camera, hang up across the middle of 400 px.
  EXPECT_EQ(window->play_pause_button()->x(), (400 - 56 * 4 + 8) / 2);
  EXPECT_EQ(window->toggle_microphone_button()->x(), window->play_pause_button()->x() + 56);
  EXPECT_EQ(window->hang_up_button()->x(), window->play_pause_button()->x() + 3 * 56);
  std::unique_ptr<gfx::Canvas> call = window->GetWidget()->Paint();
  ASSERT_TRUE(call);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  EXPECT_TRUE(call->WriteToPng(dir.AppendASCII("picture_in_picture_call_controls.png")));

  std::set<MediaSessionAction> all;
  for (const Control& c : controls) {
    all.insert(c.action);
  }
  controller_.MediaSessionActionsChanged(all);
  window->GetWidget()->SetSize(gfx::Size(600, 300));
  Layout(window);
  for (const Control& c : controls) {
    SCOPED_TRACE(static_cast<int>(c.action));
    ASSERT_TRUE(c.view->GetVisible());
    player_.calls.clear();
    // Through the window, as the window system hands it the click.
    const gfx::Point at = c.view->GetBoundsInRootView().CenterPoint();
    EXPECT_EQ(window->GetWidget()->GetNonClientComponent(at), HTCLIENT);
    ui::MouseEvent press(ui::EventType::kMousePressed, at, ui::EF_LEFT_MOUSE_BUTTON);
    window->GetWidget()->OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, at, ui::EF_LEFT_MOUSE_BUTTON);
    window->GetWidget()->OnMouseEvent(&release);
    EXPECT_EQ(player_.calls,
              std::vector<std::string>{"action " + std::to_string(static_cast<int>(c.action))});
  }
  // The eight in one row, in their order.
  int x = (600 - 56 * 8 + 8) / 2;
  for (views::View* view : {window->previous_track_button(), window->play_pause_button(),
                            window->next_track_button(), window->previous_slide_button(),
                            window->next_slide_button(), window->toggle_microphone_button(),
                            window->toggle_camera_button(), window->hang_up_button()}) {
    EXPECT_EQ(view->x(), x);
    x += 56;
  }
  std::unique_ptr<gfx::Canvas> drawn = window->GetWidget()->Paint();
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(drawn->WriteToPng(dir.AppendASCII("picture_in_picture_all_controls.png")));
  // The page drops its handlers: the buttons go.
  controller_.MediaSessionActionsChanged({});
  for (const Control& c : controls) {
    EXPECT_FALSE(c.view->GetVisible());
  }
}

// The window is dragged by its body; its controls and seek bar take their
// own presses; with moving disabled the body takes nothing.
TEST_F(PictureInPictureWindowTest, TheBodyDragsTheWindowAndTheSeekBarDoesNot) {
  ZelkoBrowser* browser = Open(profile(), {"https://video.test/"});
  ZelkoVideoOverlayWindowViews* window = OpenWindow(browser);
  controller_.SetPlaybackState(State::kPaused);
  controller_.MediaSessionPositionChanged(
      MediaPosition(0, base::Seconds(100), base::Seconds(10), false));
  window->GetWidget()->SetBounds(gfx::Rect(500, 300, 400, 225));
  Layout(window);
  views::Widget* widget = window->GetWidget();
  auto mouse = [widget](ui::EventType type, const gfx::Point& at) {
    ui::MouseEvent event(type, at, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&event);
  };
  const gfx::Point body(60, 60);
  const gfx::Point bar(200, window->height() - 8);
  EXPECT_EQ(widget->GetNonClientComponent(body), HTCAPTION);
  EXPECT_EQ(widget->GetNonClientComponent(bar), HTCLIENT);
  EXPECT_EQ(widget->GetNonClientComponent(window->close_button()->bounds().CenterPoint()),
            HTCLIENT);
  // A drag on the body moves the window (the pointer keeps its place in
  // the moving window); the video is not touched.
  mouse(ui::EventType::kMousePressed, body);
  mouse(ui::EventType::kMouseDragged, gfx::Point(body.x - 40, body.y + 25));
  mouse(ui::EventType::kMouseReleased, body);
  EXPECT_EQ(widget->GetWindowBoundsInScreen(), gfx::Rect(460, 325, 400, 225));
  EXPECT_TRUE(player_.calls.empty());
  // A press on the seek bar seeks instead.
  mouse(ui::EventType::kMousePressed, bar);
  mouse(ui::EventType::kMouseReleased, bar);
  EXPECT_EQ(widget->GetWindowBoundsInScreen(), gfx::Rect(460, 325, 400, 225));
  EXPECT_EQ(player_.calls, std::vector<std::string>{"seek 50"});
  window->SetWindowMovementEnabled(false);
  EXPECT_EQ(widget->GetNonClientComponent(body), HTNOWHERE);
  EXPECT_EQ(widget->GetNonClientComponent(bar), HTCLIENT);
}

// A page's own <video> end to end: the loopback page's script asks for
// picture-in-picture, the real window opens over the browser window, and
// its play and pause button and seeks act on the page's element, which
// tells its listeners (the page sends what it heard to the server).
class PictureInPictureFromAPageTest : public ZelkoBrowserTestBase {
 protected:
  PictureInPictureFromAPageTest() {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](PictureInPictureFromAPageTest* self, const net::test_server::HttpRequest& request) {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          const std::string& url = request.relative_url;
          if (url.rfind("/note?", 0) == 0) {
            base::AutoLock lock(self->lock_);
            self->notes_ += base::UnescapeURLComponent(
                                url.substr(6), base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
                                                   base::UnescapeRule::SPACES) +
                            " ";
          } else if (url == "/fullscreen") {
            response->set_content_type("text/html");
            response->set_content(kFullscreenPage);
          } else if (url == "/session") {
            response->set_content_type("text/html");
            response->set_content(kSessionPage);
          } else if (url.rfind("/command", 0) == 0) {
            // What the page does next, once (empty: nothing).
            base::AutoLock lock(self->lock_);
            response->set_content_type("text/plain");
            response->set_content(self->command_);
            self->command_.clear();
          } else {
            response->set_content_type("text/html");
            response->set_content(kPage);
          }
          return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
        },
        base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
    profile()->GetDefaultStoragePartition()->AddHostResolverRule("video.test", "127.0.0.1");
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }
  ~PictureInPictureFromAPageTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    content::RenderProcessHost::RegisterRendererFactory({});
  }

  std::string Notes() {
    base::AutoLock lock(lock_);
    return notes_;
  }
  void SendCommand(const std::string& command) {
    base::AutoLock lock(lock_);
    command_ = command;
  }
  // A real click in the page: the user's act that lets it open the window.
  static void ClickIn(content::WebContents* tab) {
    content::WebMouseEvent click;
    click.type = content::WebMouseEvent::Type::kMouseDown;
    click.button = content::WebMouseEvent::Button::kLeft;
    ASSERT_TRUE(tab->GetPrimaryMainFrame()->GetRenderWidgetHost()->ForwardMouseEvent(click));
  }
  // Runs the loops until the page sent `text`; false after 5 s.
  bool WaitForNote(const std::string& text) {
    for (int i = 0; i < 1000; ++i) {
      if (Notes().find(text) != std::string::npos) {
        return true;
      }
      base::PlatformThread::Sleep(base::Milliseconds(5));
      base::RunLoop().RunUntilIdle();
    }
    ADD_FAILURE() << "no " << text << " in: " << Notes();
    return false;
  }

  static constexpr char kPage[] = R"(<!doctype html><title>-</title>
<video id=v src="/clip.webm#t=,30"></video><audio id=a></audio>
<script>
const v = document.getElementById('v');
const note = text => fetch('/note?' + encodeURIComponent(text));
for (const type of ['play', 'pause', 'seeked', 'enterpictureinpicture', 'leavepictureinpicture'])
  v.addEventListener(type, () => note(type + '@' + Math.round(v.currentTime)));
note('duration=' + v.duration + ',paused=' + v.paused + ',enabled=' + document.pictureInPictureEnabled);
// Without the user's act, with a bad receiver, without media, and with no
// element to leave: each refused with its error.
v.requestPictureInPicture().catch(e => note('unprompted:' + e.name));
HTMLVideoElement.prototype.requestPictureInPicture.call(document.body).catch(e => note('body:' + e.name));
document.getElementById('a').play().catch(e => note('nosource:' + e.name));
document.exitPictureInPicture().catch(e => note('exit:' + e.name));
try { v.currentTime = NaN; } catch (e) { note('nan:' + e.name); }
// Until the user acts, each try is refused; the first after it opens the
// window, and the video plays.
const tryOpen = () => v.requestPictureInPicture().then(w => {
  note('window=' + w.width + 'x' + w.height + ',element=' + (document.pictureInPictureElement === v));
  v.play();
}, () => setTimeout(tryOpen, 20));
setTimeout(tryOpen, 20);
// The test's commands: open again after the next click, or take the
// video out of the page.
const poll = () => fetch('/command').then(r => r.text()).then(command => {
  if (command === 'reopen') { setTimeout(tryOpen, 20); }
  if (command === 'remove') {
    v.remove();
    note('removed,element=' + (document.pictureInPictureElement === v));
  }
  setTimeout(poll, 20);
});
poll();
</script>)";

  // A page in a call with its media session: handlers for the window's
  // call buttons and the next track; what is refused is refused as Web IDL
  // says.
  static constexpr char kSessionPage[] = R"(<!doctype html><title>-</title>
<video id=v src="/clip.webm#t=,30"></video>
<script>
const v = document.getElementById('v');
const note = text => fetch('/note?' + encodeURIComponent(text));
for (const action of ['nexttrack', 'skipad', 'togglemicrophone', 'togglecamera', 'hangup'])
  navigator.mediaSession.setActionHandler(action, details => note('action:' + details.action));
navigator.mediaSession.setActionHandler('hangup', null);
navigator.mediaSession.setActionHandler('hangup', details => { note('hung up'); throw new Error('x'); });
navigator.mediaSession.setMicrophoneActive(true);
try { navigator.mediaSession.setActionHandler('fly', () => {}); } catch (e) { note('enum:' + e.name); }
try { navigator.mediaSession.setActionHandler('play', 5); } catch (e) { note('callback:' + e.name); }
note('session=' + (navigator.mediaSession instanceof MediaSession));
const tryOpen = () => v.requestPictureInPicture().then(() => note('open'), () => setTimeout(tryOpen, 20));
setTimeout(tryOpen, 20);
</script>)";

  // The Fullscreen API: refusals first, then what the test's commands ask.
  static constexpr char kFullscreenPage[] = R"(<!doctype html><title>-</title>
<div id=box>box</div><video id=v src="/clip.webm#t=,30"></video>
<script>
const note = text => fetch('/note?' + encodeURIComponent(text));
const box = document.getElementById('box');
const v = document.getElementById('v');
const nameOf = node => node === document ? 'document' : node.id;
document.addEventListener('fullscreenchange', e => note('change:' + nameOf(e.target) + '>' +
    (document.fullscreenElement ? document.fullscreenElement.id : 'none') + ',' + document.fullscreen));
document.addEventListener('fullscreenerror', e => note('error:' + nameOf(e.target)));
// Without the user's act, with nothing to leave, for an element out of the
// document, with options that are no dictionary, on a receiver that is no
// element: each refused with TypeError.
box.requestFullscreen().catch(e => note('unprompted:' + e.name));
document.exitFullscreen().catch(e => note('exit:' + e.name));
document.createElement('p').requestFullscreen().catch(e => note('detached:' + e.name));
box.requestFullscreen(5).catch(e => note('options:' + e.name));
Element.prototype.requestFullscreen.call(document).catch(e => note('receiver:' + e.name));
note('enabled=' + document.fullscreenEnabled + ',fullscreen=' + document.fullscreen);
const tryBox = () => box.requestFullscreen().then(
    () => note('granted:' + (document.fullscreenElement === box)), () => setTimeout(tryBox, 20));
const tryPip = () => v.requestPictureInPicture().then(() => note('pip'), () => setTimeout(tryPip, 20));
const poll = () => fetch('/command').then(r => r.text()).then(command => {
  if (command === 'request') { tryBox(); }
  if (command === 'exit') { document.exitFullscreen().then(() => note('exited')); }
  if (command === 'remove') { box.remove(); }
  if (command === 'pip') { tryPip(); }
  setTimeout(poll, 20);
});
poll();
</script>)";

  // How many times the page sent `text`.
  int CountOf(const std::string& text) {
    const std::string notes = Notes();
    int count = 0;
    for (size_t at = notes.find(text); at != std::string::npos; at = notes.find(text, at + 1)) {
      ++count;
    }
    return count;
  }
  // Clicks in the page until it sent `text` `count` times; false after 5 s.
  bool ClickUntil(content::WebContents* tab, const std::string& text, int count = 1) {
    for (int i = 0; i < 250 && CountOf(text) < count; ++i) {
      ClickIn(tab);
      base::PlatformThread::Sleep(base::Milliseconds(20));
      base::RunLoop().RunUntilIdle();
    }
    return CountOf(text) >= count;
  }
  bool WaitForCount(const std::string& text, int count) {
    for (int i = 0; i < 1000 && CountOf(text) < count; ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
      base::RunLoop().RunUntilIdle();
    }
    EXPECT_GE(CountOf(text), count) << text << " in: " << Notes();
    return CountOf(text) >= count;
  }

  ZelkoContentRendererClient renderer_client_;
  base::Lock lock_;
  std::string notes_;
  std::string command_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(PictureInPictureFromAPageTest, APagesVideoOpensTheWindowAndItsButtonsActOnTheElement) {
  ZelkoBrowser* browser = Open(profile());
  content::WebContents* tab = browser->AddTabAt(server_.GetURL("video.test", "/"), -1, true);
  content::LoadStopWaiter(tab).Wait();
  for (const char* expected :
       {"duration=30,paused=true,enabled=true", "unprompted:NotAllowedError", "body:TypeError",
        "nosource:NotSupportedError", "exit:InvalidStateError", "nan:TypeError"}) {
    EXPECT_TRUE(WaitForNote(expected));
  }
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  // Refused in the renderer: the browser never opened a window.
  ASSERT_FALSE(frame->picture_in_picture_host_for_testing() &&
               frame->picture_in_picture_host_for_testing()->controller()->window());

  // The user's click: the window opens and the video plays.
  content::WebMouseEvent click;
  click.type = content::WebMouseEvent::Type::kMouseDown;
  click.button = content::WebMouseEvent::Button::kLeft;
  ASSERT_TRUE(frame->GetRenderWidgetHost()->ForwardMouseEvent(click));
  ASSERT_TRUE(WaitForNote("window=400x225,element=true"));
  ASSERT_TRUE(WaitForNote("enterpictureinpicture@0"));
  ASSERT_TRUE(WaitForNote("play@0"));
  content::PictureInPictureHost* host = frame->picture_in_picture_host_for_testing();
  ASSERT_TRUE(host);
  content::PictureInPictureWindowController* controller = host->controller();
  auto* window = static_cast<ZelkoVideoOverlayWindowViews*>(controller->window());
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->GetWidget()->parent(), browser->window()->GetWidget());
  for (int i = 0; i < 200 && controller->playback_state() != State::kPlaying; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(controller->playback_state(), State::kPlaying);

  // The window's play and pause button pauses the page's element.
  auto press = [](views::View* button) {
    const gfx::Point center(button->width() / 2, button->height() / 2);
    button->OnMousePressed(ui::MouseEvent(ui::EventType::kMousePressed, center,
                                          ui::EF_LEFT_MOUSE_BUTTON));
    button->OnMouseReleased(ui::MouseEvent(ui::EventType::kMouseReleased, center,
                                           ui::EF_LEFT_MOUSE_BUTTON));
  };
  window->GetWidget()->LayoutRootViewIfNecessary();
  ASSERT_FALSE(window->play_pause_button()->bounds().IsEmpty());
  press(window->play_pause_button());
  ASSERT_TRUE(WaitForNote("pause@"));
  EXPECT_EQ(controller->playback_state(), State::kPaused);
  // A seek from the window moves the element; the window hears back.
  controller->SeekTo(base::Seconds(20));
  ASSERT_TRUE(WaitForNote("seeked@20"));
  // Played again from the window, it reports playing.
  press(window->play_pause_button());
  ASSERT_TRUE(WaitForNote("play@20"));
  for (int i = 0; i < 200 && controller->playback_state() != State::kPlaying; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(controller->playback_state(), State::kPlaying);
  window->GetWidget()->LayoutRootViewIfNecessary();
  std::unique_ptr<gfx::Canvas> drawn = window->GetWidget()->Paint();
  ASSERT_TRUE(drawn);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  EXPECT_TRUE(drawn->WriteToPng(dir.AppendASCII("picture_in_picture_from_page.png")));

  // The page leaves picture-in-picture: the window closes.
  press(window->close_button());
  ASSERT_TRUE(WaitForNote("leavepictureinpicture@"));
  EXPECT_FALSE(controller->window());
}

TEST_F(PictureInPictureFromAPageTest, BackToTheTabAndAVideoTakenOutOfThePageLeaveTheWindow) {
  ZelkoBrowser* browser = Open(profile());
  content::WebContents* tab = browser->AddTabAt(server_.GetURL("video.test", "/"), -1, true);
  content::LoadStopWaiter(tab).Wait();
  ASSERT_TRUE(WaitForNote("nan:TypeError"));
  ClickIn(tab);
  ASSERT_TRUE(WaitForNote("play@0"));
  content::PictureInPictureWindowController* controller =
      tab->GetPrimaryMainFrame()->picture_in_picture_host_for_testing()->controller();
  auto* window = static_cast<ZelkoVideoOverlayWindowViews*>(controller->window());
  ASSERT_TRUE(window);
  // Another tab in front (the window's full-screen button is the
  // full-screen test's, below).
  TabStripModel* tabs = browser->tab_strip_model();
  browser->AddTabAt(GURL(), -1, /*foreground=*/true);
  ASSERT_NE(tabs->GetActiveWebContents(), tab);

  // Back to the tab: the tab comes to the front, the window closes and the
  // page leaves picture-in-picture.
  tabs->ActivateTabAt(tabs->count() - 1);
  window->GetWidget()->LayoutRootViewIfNecessary();
  views::LabelButton* back = window->back_to_tab_button();
  ASSERT_TRUE(back);
  const gfx::Point center(back->width() / 2, back->height() / 2);
  back->OnMousePressed(
      ui::MouseEvent(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON));
  back->OnMouseReleased(
      ui::MouseEvent(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON));
  EXPECT_EQ(tabs->GetActiveWebContents(), tab);
  EXPECT_FALSE(controller->window());
  ASSERT_TRUE(WaitForNote("leavepictureinpicture@"));

  // Open again; then the page takes the video out: it pauses and leaves.
  SendCommand("reopen");
  for (int i = 0; i < 100 && Notes().find("window=400x225") == Notes().rfind("window=400x225");
       ++i) {
    ClickIn(tab);
    base::PlatformThread::Sleep(base::Milliseconds(20));
    base::RunLoop().RunUntilIdle();
  }
  ASSERT_NE(Notes().find("window=400x225"), Notes().rfind("window=400x225")) << Notes();
  ASSERT_TRUE(controller->window());
  const size_t leaves_before = Notes().find("leavepictureinpicture@");
  SendCommand("remove");
  ASSERT_TRUE(WaitForNote("removed,element=true"));
  for (int i = 0; i < 200 && controller->window(); ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_FALSE(controller->window());
  for (int i = 0; i < 200 && Notes().rfind("leavepictureinpicture@") == leaves_before; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_NE(Notes().rfind("leavepictureinpicture@"), leaves_before) << Notes();
  // The pause may be told after the leave (a slow build sees it later).
  EXPECT_TRUE(WaitForNote("pause@"));
}

// A page's element full screen, end to end: refused without the user's
// act; granted after a click, the window then shows nothing but the page
// (the sidebar gives up its width); left when the user switches tabs, when
// the page exits, and when the element leaves the document; and the
// picture-in-picture window's full-screen button puts the video full
// screen in its tab.
TEST_F(PictureInPictureFromAPageTest, APagesElementGoesFullScreenAndLeavesIt) {
  profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 0);
  ZelkoBrowser* browser = Open(profile());
  content::WebContents* tab =
      browser->AddTabAt(server_.GetURL("video.test", "/fullscreen"), -1, true);
  content::LoadStopWaiter(tab).Wait();
  for (const char* expected :
       {"unprompted:TypeError", "exit:TypeError", "detached:TypeError", "options:TypeError",
        "receiver:TypeError", "enabled=true,fullscreen=false", "error:box"}) {
    EXPECT_TRUE(WaitForNote(expected));
  }
  BrowserWindow* window = browser->window();
  FullscreenController* fullscreen =
      browser->exclusive_access_manager()->fullscreen_controller();
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(tab->IsFullscreen());
  SidebarContainerView* sidebar = ZelkoBrowserView::From(window)->sidebar_container_view();
  ASSERT_TRUE(sidebar);
  EXPECT_GT(sidebar->GetPreferredSize().width(), 0);

  // The user's click: the box takes the screen.
  SendCommand("request");
  ASSERT_TRUE(ClickUntil(tab, "granted:true"));
  ASSERT_TRUE(WaitForCount("change:box>box,true", 1));
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_TRUE(tab->IsFullscreen());
  EXPECT_TRUE(fullscreen->IsFullscreenForTab(tab));
  EXPECT_EQ(sidebar->GetPreferredSize().width(), 0) << "the page has the whole window";
  window->GetWidget()->LayoutRootViewIfNecessary();
  std::unique_ptr<gfx::Canvas> drawn = DrawWindowWithChildren(window->GetWidget());
  ASSERT_TRUE(drawn);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  EXPECT_TRUE(drawn->WriteToPng(dir.AppendASCII("page_fullscreen.png")));

  // Another tab to the front ends it; the page hears of it.
  TabStripModel* tabs = browser->tab_strip_model();
  browser->AddTabAt(GURL(), -1, /*foreground=*/true);
  ASSERT_TRUE(WaitForCount("change:box>none,false", 1));
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(tab->IsFullscreen());
  EXPECT_FALSE(fullscreen->IsTabFullscreen());
  // A tab in the background cannot take the screen.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(tab));

  // Granted again, then the page leaves full screen itself.
  SendCommand("request");
  ASSERT_TRUE(ClickUntil(tab, "granted:true", 2));
  ASSERT_TRUE(WaitForCount("change:box>box,true", 2));
  EXPECT_TRUE(window->IsFullscreen());
  SendCommand("exit");
  ASSERT_TRUE(WaitForNote("exited"));
  ASSERT_TRUE(WaitForCount("change:box>none,false", 2));
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(tab->IsFullscreen());

  // Once more; then the box leaves the document: the document hears it.
  SendCommand("request");
  ASSERT_TRUE(ClickUntil(tab, "granted:true", 3));
  ASSERT_TRUE(WaitForCount("change:box>box,true", 3));
  SendCommand("remove");
  ASSERT_TRUE(WaitForNote("change:document>none,false"));
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(fullscreen->IsTabFullscreen());

  // The video in picture-in-picture; the window's full-screen button
  // takes it out of the window and full screen in the page.
  SendCommand("pip");
  ASSERT_TRUE(ClickUntil(tab, "pip"));
  content::PictureInPictureWindowController* controller =
      tab->GetPrimaryMainFrame()->picture_in_picture_host_for_testing()->controller();
  ASSERT_TRUE(controller->window());
  browser->AddTabAt(GURL(), -1, /*foreground=*/true);
  controller->RequestFullscreen();
  EXPECT_EQ(tabs->GetActiveWebContents(), tab);
  ASSERT_TRUE(WaitForNote("change:v>v,true"));
  EXPECT_TRUE(window->IsFullscreen());
  for (int i = 0; i < 200 && controller->window(); ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_FALSE(controller->window()) << "the video left the window";
  // Closing the full-screen tab gives the window back.
  tabs->CloseWebContentsAt(tabs->GetIndexOfWebContents(tab), 0);
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(fullscreen->IsTabFullscreen());
}

// The page's media session reaches the window: the buttons for what the
// page handles show, and each press, through the window's own mouse
// events, runs the page's handler; a handler that throws breaks nothing.
TEST_F(PictureInPictureFromAPageTest, APagesMediaSessionHandlersGetTheWindowsButtons) {
  ZelkoBrowser* browser = Open(profile());
  content::WebContents* tab = browser->AddTabAt(server_.GetURL("video.test", "/session"), -1, true);
  content::LoadStopWaiter(tab).Wait();
  for (const char* expected : {"enum:TypeError", "callback:TypeError", "session=true"}) {
    EXPECT_TRUE(WaitForNote(expected));
  }
  ClickIn(tab);
  ASSERT_TRUE(WaitForNote("open"));
  content::PictureInPictureWindowController* controller =
      tab->GetPrimaryMainFrame()->picture_in_picture_host_for_testing()->controller();
  auto* window = static_cast<ZelkoVideoOverlayWindowViews*>(controller->window());
  ASSERT_TRUE(window);
  for (int i = 0; i < 200 && !window->hang_up_button()->GetVisible(); ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_TRUE(window->next_track_button()->GetVisible());
  EXPECT_TRUE(window->skip_ad_button()->GetVisible());
  EXPECT_TRUE(window->toggle_microphone_button()->GetVisible());
  EXPECT_TRUE(window->hang_up_button()->GetVisible());
  EXPECT_FALSE(window->previous_track_button()->GetVisible());
  EXPECT_FALSE(window->next_slide_button()->GetVisible());
  // The page's microphone is on, its camera off.
  EXPECT_FALSE(window->toggle_microphone_button()->struck());
  EXPECT_TRUE(window->toggle_camera_button()->struck());
  window->contents_view()->InvalidateLayout();
  views::Widget* widget = window->GetWidget();
  widget->LayoutRootViewIfNecessary();
  auto click = [widget](views::View* button) {
    const gfx::Point at = button->GetBoundsInRootView().CenterPoint();
    ui::MouseEvent press(ui::EventType::kMousePressed, at, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, at, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&release);
  };
  click(window->next_track_button());
  EXPECT_TRUE(WaitForNote("action:nexttrack"));
  click(window->skip_ad_button());
  EXPECT_TRUE(WaitForNote("action:skipad"));
  click(window->toggle_microphone_button());
  EXPECT_TRUE(WaitForNote("action:togglemicrophone"));
  click(window->hang_up_button());
  EXPECT_TRUE(WaitForNote("hung up"));
  // The page still answers after its handler threw.
  click(window->toggle_camera_button());
  EXPECT_TRUE(WaitForNote("action:togglecamera"));
  std::unique_ptr<gfx::Canvas> drawn = widget->Paint();
  ASSERT_TRUE(drawn);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  EXPECT_TRUE(drawn->WriteToPng(dir.AppendASCII("picture_in_picture_media_session.png")));
}

}  // namespace
