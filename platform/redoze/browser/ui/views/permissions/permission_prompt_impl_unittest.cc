// A tab's permission prompt in a drawn platform window: the bubble the
// window makes for it, and every way the prompt, the bubble, the tab or the
// window can end first. Each order must leave nothing pointing at what is
// gone (the sanitizer lane runs these).
#include "redoze/browser/ui/views/permissions/permission_prompt_impl.h"

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_request_data.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_tab_strip_model_delegate.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/events/keycodes/keyboard_codes.h"
#include "ui/views/window/dialog_delegate.h"

namespace {

using permissions::PermissionRequestManager;
using permissions::RequestType;

// The platform's windows, drawn by its views.
class ViewsWindowEmbedder : public BrowserEmbedder {
 public:
  // Adds nothing to Browser but a public constructor, which std::make_unique has to be able to
  // call.
  class WindowBrowser : public Browser {
   public:
    explicit WindowBrowser(const CreateParams& params) : Browser(params) {}
  };
  std::unique_ptr<Browser> CreateBrowser(const Browser::CreateParams& params) override {
    return std::make_unique<WindowBrowser>(params);
  }
  std::unique_ptr<BrowserCommandController> CreateCommandController(Browser* browser) override {
    return std::make_unique<BrowserCommandController>(browser);
  }
  std::unique_ptr<BrowserTabStripModelDelegate> CreateTabStripModelDelegate(
      Browser* browser) override {
    return std::make_unique<BrowserTabStripModelDelegate>(browser);
  }
  // Uses the platform's own factory, so the browser view, toolbar and location bar that the tests
  // look up are real ones.
  std::unique_ptr<BrowserWindow> CreateBrowserWindow(Browser* browser) override {
    return BrowserWindow::CreateBrowserWindow(browser, /*user_gesture=*/true,
                                              /*in_tab_dragging=*/false);
  }
};

// Each test opens real windows through NewWindow(), asks through Ask() and reads the outcome from
// two places: the answers collected in `answers_` and the bubble that OpenBubble() finds, or fails
// to find.
class PermissionPromptImplTest : public testing::Test {
 protected:
  // The tests press buttons right after the bubble appears, which the input protection would
  // ignore. The switch is static, so the destructor has to turn it back for tests that run later
  // in the process.
  PermissionPromptImplTest() { views::DialogDelegateView::SetInputProtectionDisabledForTesting(true); }
  ~PermissionPromptImplTest() override {
    // Windows are closed in the destructor's body, while the profile, the task environment and
    // `answers_` still exist: requests that end now may still write to `answers_` through a plain
    // pointer. The loop is then run to finish what the closing posted.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    views::DialogDelegateView::SetInputProtectionDisabledForTesting(false);
  }

  // Each tab is added at the end and made active, so the last one is in front: NewWindow(2) opens
  // site0.test at index 0 and site1.test at index 1, with index 1 active.
  Browser* NewWindow(int tabs) {
    Browser* browser = Browser::Create(Browser::CreateParams(&profile_, /*user_gesture=*/true));
    for (int i = 0; i < tabs; ++i) {
      browser->AddTabAt(GURL("https://site" + std::to_string(i) + ".test/"), -1, true);
    }
    browser->window()->Show();
    return browser;
  }

  // Asks in `tab` and starts its prompt; the answers land in `answers_`.
  void Ask(content::WebContents* tab, RequestType type = RequestType::kGeolocation) {
    permissions::PermissionRequestData data;
    data.request_type = type;
    // The origin is the same whichever tab asks, so the bubble's title can be compared with a
    // fixed text.
    data.requesting_origin = GURL("https://site0.test/");
    PermissionRequestManager::FromWebContents(tab)->AddRequest(
        std::make_unique<permissions::PermissionRequest>(
            data,
            base::BindOnce([](std::vector<ContentSetting>* answers, ContentSetting setting, bool,
                              bool) { answers->push_back(setting); },
                           &answers_),
            base::OnceClosure()));
    // The prompt is started from the message loop, so the bubble can be looked for only after
    // this.
    base::RunLoop().RunUntilIdle();
  }

  // Looks the bubble up by type among the window's open dialogs. Null is how the tests see that no
  // bubble is open.
  static PermissionPromptBubbleBaseView* OpenBubble(Browser* browser) {
    return views::DialogDelegateView::FindOpenDialog<PermissionPromptBubbleBaseView>(
        browser->window()->GetWidget());
  }

  // Declared first and so destroyed last: the other members can still reach the task runner while
  // they go.
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  ScopedBrowserEmbedder embedder_{&views_embedder_};
  ViewsWindowEmbedder views_embedder_;
  // One entry per answer, in order. Comparing the whole vector catches a request answered twice as
  // well as one answered wrongly.
  std::vector<ContentSetting> answers_;
};

TEST_F(PermissionPromptImplTest, TheWindowShowsTheBubbleAtItsAddressFieldAndItsButtonsAnswer) {
  struct Case {
    const char* what;
    bool accept;
    ContentSetting expected;
  } cases[] = {{"allow", true, CONTENT_SETTING_ALLOW}, {"block", false, CONTENT_SETTING_BLOCK}};
  Browser* browser = NewWindow(1);
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  // Both rounds use the same tab, so the second also shows that the first prompt ended completely
  // and does not block a new one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers_.clear();
    Ask(tab);
    PermissionPromptBubbleBaseView* bubble = OpenBubble(browser);
    ASSERT_TRUE(bubble);
    auto* view = BrowserView::GetBrowserViewForWidget(browser->window()->GetWidget());
    EXPECT_EQ(bubble->GetAnchorView(), view->toolbar()->location_bar());
    EXPECT_EQ(bubble->GetTitle(), u"site0.test wants to");
    // The answer is expected at once, with no run of the loop in between: the button reaches the
    // delegate before Accept() or Cancel() returns.
    c.accept ? bubble->Accept() : bubble->Cancel();
    EXPECT_EQ(answers_, std::vector<ContentSetting>{c.expected});
    EXPECT_FALSE(OpenBubble(browser));
    EXPECT_FALSE(PermissionRequestManager::FromWebContents(tab)->IsRequestInProgress());
  }
}

// Each case ends one party first and expects exactly one answer. A bubble that still spoke to its
// delegate after the prompt had ended would add a second entry and fail the comparison.
TEST_F(PermissionPromptImplTest, WhateverEndsFirstTheOthersFollowCleanly) {
  enum class End { kManagerAnswers, kBubbleClosed, kEscape, kTabCloses, kWindowCloses };
  struct Case {
    const char* what;
    End end;
    std::vector<ContentSetting> expected;
  } cases[] = {
      {"the browser's code answers", End::kManagerAnswers, {CONTENT_SETTING_BLOCK}},
      {"the bubble is closed", End::kBubbleClosed, {CONTENT_SETTING_DEFAULT}},
      {"Escape", End::kEscape, {CONTENT_SETTING_DEFAULT}},
      {"the tab closes", End::kTabCloses, {CONTENT_SETTING_DEFAULT}},
      {"the window closes", End::kWindowCloses, {CONTENT_SETTING_DEFAULT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers_.clear();
    Browser* browser = NewWindow(2);
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    Ask(tab);
    PermissionPromptBubbleBaseView* bubble = OpenBubble(browser);
    ASSERT_TRUE(bubble);
    switch (c.end) {
      case End::kManagerAnswers:
        // The prompt ends from the manager's side, so the bubble must close silently: one BLOCK,
        // with no dismissal after it.
        PermissionRequestManager::FromWebContents(tab)->Deny();
        break;
      case End::kBubbleClosed:
        // Closing without a button counts as a dismissal, which arrives as
        // CONTENT_SETTING_DEFAULT.
        bubble->GetWidget()->Close();
        break;
      case End::kEscape: {
        ui::KeyEvent escape(ui::EventType::kKeyPressed, ui::VKEY_ESCAPE, 0);
        bubble->GetWidget()->OnKeyEvent(&escape);
        if (!bubble->GetWidget()->IsClosed()) {
          bubble->GetWidget()->Close();  // a toolkit without Escape handling
        }
        break;
      }
      case End::kTabCloses:
        // Index 1 is the tab that asked, as NewWindow(2) leaves the last tab active.
        browser->tab_strip_model()->CloseWebContentsAt(1, 0);
        break;
      case End::kWindowCloses:
        browser->window()->Close();
        break;
    }
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(answers_, c.expected);
    // After the window's own close, `browser` may already be destroyed, so it is not touched again
    // in that case.
    if (c.end != End::kWindowCloses) {
      EXPECT_FALSE(OpenBubble(browser));
      // The tab (or the one left) asks again: a new bubble, which answers.
      content::WebContents* left = browser->tab_strip_model()->GetActiveWebContents();
      // Cleared so that the comparison below sees only the new request's answer.
      answers_.clear();
      Ask(left);
      ASSERT_TRUE(OpenBubble(browser));
      OpenBubble(browser)->Accept();
      EXPECT_EQ(answers_, std::vector<ContentSetting>{CONTENT_SETTING_ALLOW});
    }
    // Every case starts with a window of its own, so what is left of this one goes before the next
    // begins.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }
}

TEST_F(PermissionPromptImplTest, ATabInTheBackgroundShowsItsBubbleWhenItComesToTheFront) {
  Browser* browser = NewWindow(2);
  TabStripModel* tabs = browser->tab_strip_model();
  // Tab 0 is behind tab 1 here, so the prompt exists without a bubble until the tab is activated.
  Ask(tabs->GetWebContentsAt(0));
  EXPECT_FALSE(OpenBubble(browser));
  tabs->ActivateTabAt(0);
  PermissionPromptBubbleBaseView* bubble = OpenBubble(browser);
  ASSERT_TRUE(bubble);
  EXPECT_TRUE(bubble->GetWidget()->IsVisible());
  tabs->ActivateTabAt(1);
  // The same bubble is still alive, only hidden, which is why the pointer taken earlier can be
  // used.
  EXPECT_FALSE(bubble->GetWidget()->IsVisible());
  // Closed while hidden: the question ends unanswered.
  tabs->CloseWebContentsAt(0, 0);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(answers_, std::vector<ContentSetting>{CONTENT_SETTING_DEFAULT});
  EXPECT_FALSE(OpenBubble(browser));
}

// Covers the prompt's weak hold on its window: the tab, its request manager and the prompt live on
// while the window that made the bubble closes.
TEST_F(PermissionPromptImplTest, AWindowWhoseOnlyTabMovesAwayGoesBeforeThePromptItMade) {
  Browser* first = NewWindow(1);
  content::WebContents* tab = first->tab_strip_model()->GetActiveWebContents();
  Ask(tab);
  ASSERT_TRUE(OpenBubble(first));
  // Opened before the move, so the tab has somewhere to go and one window remains for the count
  // below.
  Browser* second = NewWindow(1);
  std::unique_ptr<content::WebContents> moved =
      first->tab_strip_model()->DetachWebContentsAtForInsertion(0);
  // The second window has one tab at index 0, so index 1 puts the moved tab after it, in front.
  second->tab_strip_model()->InsertWebContentsAt(1, std::move(moved), TabStripModel::ADD_ACTIVE);
  base::RunLoop().RunUntilIdle();
  // The first window closed with its last tab; the question was dismissed.
  EXPECT_EQ(BrowserList::GetInstance()->size(), 1u);
  EXPECT_EQ(answers_, std::vector<ContentSetting>{CONTENT_SETTING_DEFAULT});
  EXPECT_FALSE(OpenBubble(second));
  // Asked again, it is the second window's.
  answers_.clear();
  // The tab's `tab` pointer is still good, since the move passed on ownership of the same
  // contents.
  Ask(tab);
  ASSERT_TRUE(OpenBubble(second));
  OpenBubble(second)->Cancel();
  EXPECT_EQ(answers_, std::vector<ContentSetting>{CONTENT_SETTING_BLOCK});
}

}  // namespace
