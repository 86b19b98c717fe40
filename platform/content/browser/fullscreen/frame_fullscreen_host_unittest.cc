// The browser's end of a page's full-screen requests, with the test
// speaking for the renderer as a compromised one could: a request without
// the user's act the browser saw takes no screen, whatever the renderer
// claims; the act is used up by the request it allows; and the page hears
// when its tab leaves full screen.
#include "content/browser/fullscreen/frame_fullscreen_host.h"

#include <memory>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/common/content_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace content {
namespace {

class CountingDelegate : public WebContentsDelegate {
 public:
  bool EnterFullscreenModeForTab(RenderFrameHost* frame) override {
    ++enters;
    if (grants) {
      frame->GetWebContents()->EnterFullscreenMode(true);
    }
    return grants;
  }
  void ExitFullscreenModeForTab(WebContents* contents) override {
    ++exits;
    WebContentsDelegate::ExitFullscreenModeForTab(contents);
  }
  bool grants = true;
  int enters = 0;
  int exits = 0;
};

class Client : public mojom::FullscreenClient {
 public:
  void ExitedByBrowser() override { ++exited; }
  mojo::Receiver<mojom::FullscreenClient> receiver{this};
  int exited = 0;
};

class FrameFullscreenHostTest : public testing::Test {
 protected:
  FrameFullscreenHostTest() {
    SetContentClient(&content_client_);
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    tab_->SetDelegate(&delegate_);
    frame()->DidCommitNavigation(GURL("http://127.0.0.1/page"));
    host_ = frame()->GetOrCreateFullscreenHost();
  }
  ~FrameFullscreenHostTest() override {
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
  bool Enter() {
    client_.receiver.reset();
    bool granted = false;
    host_->EnterFullscreen(client_.receiver.BindNewPipeAndPassRemote(),
                           base::BindOnce([](bool* out, bool value) { *out = value; }, &granted));
    return granted;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ContentClient content_client_;
  TestBrowserContext context_;
  CountingDelegate delegate_;
  Client client_;
  std::unique_ptr<WebContents> tab_;
  FrameFullscreenHost* host_ = nullptr;
};

TEST_F(FrameFullscreenHostTest, OnlyTheUsersActTakesTheScreenAndThePageHearsItEnd) {
  // The renderer's word alone.
  EXPECT_FALSE(Enter());
  EXPECT_EQ(delegate_.enters, 0);
  EXPECT_FALSE(tab_->IsFullscreen());
  // After the user's act: granted, once.
  Click();
  EXPECT_TRUE(Enter());
  EXPECT_TRUE(tab_->IsFullscreen());
  EXPECT_TRUE(host_->has_fullscreen());
  EXPECT_FALSE(frame()->HasTransientUserActivation()) << "the request used the act up";
  // The tab leaves full screen (a tab switch, the window): the page hears.
  tab_->ExitFullscreen(true);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(client_.exited, 1);
  EXPECT_FALSE(host_->has_fullscreen());
  // The page's own exit goes through the window.
  Click();
  EXPECT_TRUE(Enter());
  host_->ExitFullscreen();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(delegate_.exits, 1);
  EXPECT_FALSE(tab_->IsFullscreen());
  EXPECT_EQ(client_.exited, 2);
  // A window that refuses refuses the page.
  delegate_.grants = false;
  Click();
  EXPECT_FALSE(Enter());
  EXPECT_FALSE(tab_->IsFullscreen());
  EXPECT_EQ(delegate_.enters, 3);
}

// The page's document going (its pipe closed) gives the screen back.
TEST_F(FrameFullscreenHostTest, TheDocumentGoingEndsFullScreen) {
  Click();
  ASSERT_TRUE(Enter());
  client_.receiver.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(tab_->IsFullscreen());
  EXPECT_EQ(delegate_.exits, 1);
}

}  // namespace
}  // namespace content
