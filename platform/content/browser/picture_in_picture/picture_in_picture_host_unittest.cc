// The browser's end of a frame's media elements, with the test speaking for
// the renderer as a compromised one could: a request without the user's
// act the browser saw, or with a state no element can have, opens no
// window; a tab whose window makes none refuses too.
#include "content/browser/picture_in_picture/picture_in_picture_host.h"

#include <cmath>
#include <limits>
#include <memory>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/video_overlay_window.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/common/content_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace content {
namespace {

class CountingWindow : public VideoOverlayWindow {
 public:
  void ShowInactive() override { visible_ = true; }
  void Hide() override { visible_ = false; }
  void Close() override { visible_ = false; }
  bool IsVisible() const override { return visible_; }
  void SetPlaybackState(PlaybackState state) override {}
  void SetMediaPosition(const std::optional<media_session::MediaPosition>& position) override {}
  void SetSeekerEnabled(bool enabled) override {}

 private:
  bool visible_ = false;
};

class WindowMakingDelegate : public WebContentsDelegate {
 public:
  std::unique_ptr<VideoOverlayWindow> CreatePictureInPictureWindow(
      WebContents* source, PictureInPictureWindowController* controller) override {
    ++windows;
    return makes_windows ? std::make_unique<CountingWindow>() : nullptr;
  }
  bool makes_windows = true;
  int windows = 0;
};

class PictureInPictureHostTest : public testing::Test {
 protected:
  PictureInPictureHostTest() {
    SetContentClient(&content_client_);
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    tab_->SetDelegate(&delegate_);
    frame()->DidCommitNavigation(GURL("http://127.0.0.1/video"));
    host_ = std::make_unique<PictureInPictureHost>(frame());
  }
  ~PictureInPictureHostTest() override {
    host_.reset();
    tab_.reset();
    SetContentClient(nullptr);
  }

  RenderFrameHost* frame() { return tab_->GetPrimaryMainFrame(); }
  void Click() {
    WebMouseEvent click;
    click.type = WebMouseEvent::Type::kMouseDown;
    click.button = WebMouseEvent::Button::kLeft;
    frame()->GetRenderWidgetHost()->ForwardMouseEvent(click);
  }
  bool Enter(double position, double duration) {
    mojo::PendingRemote<mojom::MediaPlayer> player;
    auto unused = player.InitWithNewPipeAndPassReceiver();
    auto state = mojom::MediaPlaybackState::New();
    state->playing = true;
    state->position = position;
    state->duration = duration;
    bool opened = false;
    host_->EnterPictureInPicture(std::move(player), std::move(state),
                                 base::BindOnce([](bool* out, bool value) { *out = value; },
                                                &opened));
    return opened;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ContentClient content_client_;
  TestBrowserContext context_;
  WindowMakingDelegate delegate_;
  std::unique_ptr<WebContents> tab_;
  std::unique_ptr<PictureInPictureHost> host_;
};

TEST_F(PictureInPictureHostTest, OnlyTheUsersActAndASaneStateOpenTheWindow) {
  // The renderer's word alone.
  EXPECT_FALSE(Enter(0, 30));
  EXPECT_EQ(delegate_.windows, 0);
  // After the user's act, states no element has are refused.
  Click();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double position, duration;
  } kBad[] = {{nan, 30}, {0, nan}, {0, inf}, {-1, 30}, {31, 30}, {0, -5}, {0, 1e12}};
  for (const auto& c : kBad) {
    SCOPED_TRACE(testing::Message() << c.position << " of " << c.duration);
    EXPECT_FALSE(Enter(c.position, c.duration));
  }
  EXPECT_EQ(delegate_.windows, 0);
  // A sane one opens the window; a second element's request replaces it.
  EXPECT_TRUE(Enter(12, 30));
  ASSERT_TRUE(host_->controller()->window());
  EXPECT_TRUE(host_->controller()->window()->IsVisible());
  EXPECT_EQ(host_->controller()->playback_state(), VideoOverlayWindow::kPlaying);
  EXPECT_TRUE(Enter(0, 10));
  EXPECT_EQ(delegate_.windows, 2);
  // The page leaves: the window goes.
  host_->ExitPictureInPicture();
  EXPECT_FALSE(host_->controller()->window());
  // A tab whose window makes none refuses.
  delegate_.makes_windows = false;
  EXPECT_FALSE(Enter(0, 30));
  EXPECT_FALSE(host_->controller()->window());
}

}  // namespace
}  // namespace content
