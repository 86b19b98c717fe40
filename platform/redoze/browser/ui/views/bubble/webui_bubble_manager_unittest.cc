// An internal page in a bubble: one bubble at a time, the page's wrapper
// made once and reused by every showing, the bubble as the page's host
// (show, close, a file chooser that picks nothing unless a bubble runs
// one), and the page's new windows blocked unless a window takes them.
#include "redoze/browser/ui/views/bubble/webui_bubble_manager.h"

#include <memory>

#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "redoze/browser/ui/views/bubble/webui_contents_wrapper_service.h"
#include "base/test/task_environment.h"
#include "content/public/browser/file_select_listener.h"
#include "content/public/browser/new_window_request.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "ui/views/view.h"

namespace {

class PlainPageUI : public content::WebUIController {
 public:
  static constexpr char kWebUIName[] = "PlainPage";
  static constexpr gfx::Size kBubbleSize{200, 100};
  using content::WebUIController::WebUIController;
  WEB_UI_CONTROLLER_TYPE_DECL();
};

class Listener : public content::FileSelectListener {
 public:
  void FileSelected(std::vector<base::FilePath>, content::mojom::FileChooserMode) override {
    ++picked;
  }
  void FileSelectionCanceled() override { ++cancelled; }
  int picked = 0;
  int cancelled = 0;

 private:
  ~Listener() override = default;
};

class WebUIBubbleManagerTest : public testing::Test {
 protected:
  WebUIBubbleManagerTest() {
    window_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params(views::Widget::InitParams::Type::kWindow);
    params.bounds = gfx::Rect(0, 0, 800, 600);
    window_->Init(std::move(params));
    anchor_ = window_->SetContentsView(std::make_unique<views::View>());
    manager_ = std::make_unique<WebUIBubbleManagerImpl<PlainPageUI>>(
        anchor_, &profile_, GURL("redoze://plain/"), u"Plain page", false);
  }

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  std::unique_ptr<views::Widget> window_;
  views::View* anchor_ = nullptr;
  std::unique_ptr<WebUIBubbleManagerImpl<PlainPageUI>> manager_;
};

TEST_F(WebUIBubbleManagerTest, OneBubbleAtATimeOverOnePageThatItHosts) {
  EXPECT_FALSE(manager_->cached_contents_wrapper()) << "made with the first showing";
  ASSERT_TRUE(manager_->ShowBubble());
  views::Widget* first = manager_->GetBubbleWidget();
  ASSERT_TRUE(first);
  WebUIContentsWrapper* wrapper = manager_->cached_contents_wrapper();
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->webui_name(), "PlainPage");
  EXPECT_EQ(manager_->bubble_view()->web_view()->web_contents(), wrapper->web_contents());
  EXPECT_EQ(wrapper->host(), manager_->bubble_view().get());
  // Showing again while it shows makes no second bubble.
  EXPECT_TRUE(manager_->ShowBubble());
  EXPECT_EQ(manager_->GetBubbleWidget(), first);

  // The page's file chooser picks nothing in the standard bubble.
  auto listener = base::MakeRefCounted<Listener>();
  wrapper->RunFileChooser(wrapper->web_contents()->GetPrimaryMainFrame(), listener,
                          content::mojom::FileChooserParams());
  EXPECT_EQ(listener->cancelled, 1);
  // The page's new windows are blocked without a window to take them.
  bool blocked = false;
  wrapper->AddNewContents(wrapper->web_contents(),
                          content::WebContents::Create(content::WebContents::CreateParams(&profile_)),
                          GURL("https://example.test/"), WindowOpenDisposition::NEW_POPUP,
                          content::NewWindowRequest(), &blocked);
  EXPECT_TRUE(blocked);
  EXPECT_TRUE(wrapper->GetPopups().empty());

  // The page closes its host; the next showing reuses the page.
  wrapper->host()->CloseUI();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(manager_->GetBubbleWidget());
  EXPECT_FALSE(manager_->bubble_view());
  ASSERT_TRUE(manager_->ShowBubble());
  EXPECT_EQ(manager_->cached_contents_wrapper(), wrapper);
  EXPECT_EQ(wrapper->host(), manager_->bubble_view().get());
  manager_->CloseBubble();
  EXPECT_FALSE(manager_->GetBubbleWidget());
}

// With the profile keeping the page, every manager of the page in the
// profile shows the one wrapper, which outlives them; another page, or
// another profile, has its own. Without the feature each manager keeps its
// own and it goes with the manager.
TEST_F(WebUIBubbleManagerTest, TheProfileKeepsOnePagePerURLWhilePersistenceIsOn) {
  struct Case {
    const char* name;
    bool persistence;
  } cases[] = {{"persistence on", true}, {"persistence off (the default)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::ScopedFeatureList feature_list;
    if (c.persistence) {
      feature_list.InitAndEnableFeature(features::kWebUIBubblePerProfilePersistence);
    }
    TestingProfile profile;
    TestingProfile other_profile;
    const GURL url("redoze://plain/");
    auto make = [&](Profile* p, const GURL& page) {
      return std::make_unique<WebUIBubbleManagerImpl<PlainPageUI>>(anchor_, p, page, u"Plain page",
                                                                   false);
    };
    auto first = make(&profile, url);
    ASSERT_TRUE(first->ShowBubble());
    WebUIContentsWrapper* wrapper = first->cached_contents_wrapper();
    ASSERT_TRUE(wrapper);
    first->CloseBubble();
    base::WeakPtr<WebUIContentsWrapper> kept = wrapper->GetWeakPtr();
    first.reset();
    EXPECT_EQ(c.persistence, static_cast<bool>(kept));

    auto second = make(&profile, url);
    ASSERT_TRUE(second->ShowBubble());
    EXPECT_EQ(c.persistence, second->cached_contents_wrapper() == kept.get());
    EXPECT_EQ(second->cached_contents_wrapper()->host(), second->bubble_view().get());
    second->CloseBubble();
    auto other_page = make(&profile, GURL("redoze://other/"));
    ASSERT_TRUE(other_page->ShowBubble());
    EXPECT_NE(other_page->cached_contents_wrapper(), second->cached_contents_wrapper());
    other_page->CloseBubble();
    auto other_profile_manager = make(&other_profile, url);
    ASSERT_TRUE(other_profile_manager->ShowBubble());
    EXPECT_NE(other_profile_manager->cached_contents_wrapper(), second->cached_contents_wrapper());
    other_profile_manager->CloseBubble();
    WebUIContentsWrapperService* service =
        WebUIContentsWrapperServiceFactory::GetForProfile(&profile, false);
    EXPECT_EQ(c.persistence ? 2u : 0u, service ? service->size() : 0u);
  }
}

}  // namespace
