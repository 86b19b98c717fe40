/*
 * Drives the manager of a test tab and compares what its requests heard with the expected order.
 * The fixture's requests write their name and each event into one shared log, so a test reads
 * answers, clean-ups and destructions as a list of strings. Prompts are mostly started by asking
 * for the requests or by answering, which needs no task to run; the view test runs the posted task
 * instead. The embedder's rule is process-wide, so the fixture takes it away after each test.
 */
#include "components/permissions/permission_request_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace permissions {
namespace {

// A request that writes what it heard into a shared log.
class LoggingRequest : public PermissionRequest {
 public:
  LoggingRequest(std::string name, RequestType type, const char* origin,
                 std::vector<std::string>* log)
      : PermissionRequest(type, GURL(origin)), name_(std::move(name)), log_(log) {}
  // Destruction is logged too, which shows that the manager keeps a request until after its
  // RequestFinished.
  ~LoggingRequest() override { log_->push_back(name_ + " destroyed"); }
  void PermissionGranted() override { log_->push_back(name_ + " granted"); }
  void PermissionDenied() override { log_->push_back(name_ + " denied"); }
  // The flag is left out of the log, so these tests do not tell a final cancellation from another.
  void Cancelled(bool) override { log_->push_back(name_ + " cancelled"); }
  void RequestFinished() override { log_->push_back(name_ + " finished"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class PermissionRequestManagerTest : public testing::Test {
 protected:
  PermissionRequestManagerTest() {
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(&context_));
    // Attaches the manager to the tab; FromWebContents finds it only after this.
    PermissionRequestManager::CreateForWebContents(tab_.get());
  }
  ~PermissionRequestManagerTest() override {
    // Runs even when an assertion failed, so that a rule set by one test cannot change the
    // grouping in the next.
    PermissionRequestManager::SetEmbedderGroupingRule(nullptr);
  }

  // Looks the manager up through the tab, so it must not be called once a test has reset tab_.
  PermissionRequestManager* manager() { return PermissionRequestManager::FromWebContents(tab_.get()); }
  void Add(const std::string& name, RequestType type, const char* origin) {
    manager()->AddRequest(std::make_unique<LoggingRequest>(name, type, origin, &log_));
  }
  // The types of the prompt showing, in order.
  std::vector<RequestType> ShownTypes() {
    std::vector<RequestType> types;
    // Requests() starts a waiting prompt, so calling this after an answer also moves the test on
    // to the next prompt without running the posted task.
    for (PermissionRequest* request : manager()->Requests()) {
      types.push_back(request->request_type());
    }
    return types;
  }

  // Comes first because AddRequest posts to the current task runner, which this sets up; as the
  // first member it is also destroyed last.
  base::test::TaskEnvironment task_environment_;
  content::TestBrowserContext context_;
  // Outlives the tabs: their requests write to it as they go.
  std::vector<std::string> log_;
  // Declared last and so destroyed first, while the browser context it was created with still
  // exists.
  std::unique_ptr<content::WebContents> tab_;
};

// Covers both families of the platform's rule, then one case that fails on the origin and two that
// fail on the types.
TEST_F(PermissionRequestManagerTest, RequestsThatBelongTogetherShareOnePrompt) {
  struct Case {
    const char* what;
    RequestType first;
    const char* first_origin;
    RequestType second;
    const char* second_origin;
    bool grouped;
  } cases[] = {
      {"camera and microphone", RequestType::kCameraStream, "https://a.test/",
       RequestType::kMicStream, "https://a.test/", true},
      {"keyboard and pointer lock", RequestType::kKeyboardLock, "https://a.test/",
       RequestType::kPointerLock, "https://a.test/", true},
      {"camera and microphone of two sites", RequestType::kCameraStream, "https://a.test/",
       RequestType::kMicStream, "https://b.test/", false},
      {"geolocation and notifications", RequestType::kGeolocation, "https://a.test/",
       RequestType::kNotifications, "https://a.test/", false},
      {"camera and pointer lock", RequestType::kCameraStream, "https://a.test/",
       RequestType::kPointerLock, "https://a.test/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A tab for each case, since the prompt is left unanswered and would keep the next case's
    // requests waiting.
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(&context_));
    PermissionRequestManager::CreateForWebContents(tab.get());
    auto* prompts = PermissionRequestManager::FromWebContents(tab.get());
    prompts->AddRequest(std::make_unique<LoggingRequest>("1", c.first, c.first_origin, &log_));
    prompts->AddRequest(std::make_unique<LoggingRequest>("2", c.second, c.second_origin, &log_));
    EXPECT_EQ(prompts->Requests().size(), c.grouped ? 2u : 1u);
    // The second request is either in the prompt or behind it: grouped means two shown and none
    // waiting, otherwise one shown and one waiting.
    EXPECT_EQ(prompts->has_pending_requests(), !c.grouped);
  }
}

TEST_F(PermissionRequestManagerTest, AnswersReachEveryRequestBeforeAnyIsFinishedThenTheNextShows) {
  Add("camera", RequestType::kCameraStream, "https://a.test/");
  Add("location", RequestType::kGeolocation, "https://a.test/");
  Add("mic", RequestType::kMicStream, "https://a.test/");
  // The microphone joins the camera's prompt although the location request
  // came between them.
  EXPECT_EQ(ShownTypes(), (std::vector<RequestType>{RequestType::kCameraStream,
                                                    RequestType::kMicStream}));
  manager()->Accept();
  // "mic granted" before "camera finished" is the point here: no clean-up runs until the whole
  // prompt has its answers.
  EXPECT_EQ(log_, (std::vector<std::string>{"camera granted", "mic granted", "camera finished",
                                            "mic finished", "camera destroyed",
                                            "mic destroyed"}));
  EXPECT_EQ(manager()->last_outcome(), PermissionRequestManager::Outcome::kGranted);
  // The location request, passed over when the first prompt was formed, now starts its own.
  EXPECT_EQ(ShownTypes(), std::vector<RequestType>{RequestType::kGeolocation});
  log_.clear();
  manager()->Deny();
  EXPECT_EQ(log_, (std::vector<std::string>{"location denied", "location finished",
                                            "location destroyed"}));
  EXPECT_EQ(manager()->last_outcome(), PermissionRequestManager::Outcome::kDenied);
  // Neither a shown nor a waiting request is left after the second answer.
  EXPECT_FALSE(manager()->IsRequestInProgress());
}

TEST_F(PermissionRequestManagerTest, AcceptDenyCancelAnswersEachRequestByItsList) {
  Add("camera", RequestType::kCameraStream, "https://a.test/");
  Add("mic", RequestType::kMicStream, "https://a.test/");
  Add("ptz", RequestType::kCameraPanTiltZoom, "https://a.test/");
  // A copy, because Requests() returns a reference to the list that the answer empties. The
  // pointers in it are good only until the answer, which destroys the requests.
  std::vector<PermissionRequest*> shown = manager()->Requests();
  ASSERT_EQ(shown.size(), 3u);
  // shown[2], the "ptz" request, is in no list and falls to dismissed. The single denial among the
  // three answers makes the outcome kDenied.
  manager()->AcceptDenyCancel({}, {shown[1]}, {shown[0]});
  // Only the first three entries are the answers; the clean-ups and destructions come after them.
  EXPECT_EQ(std::vector<std::string>(log_.begin(), log_.begin() + 3),
            (std::vector<std::string>{"camera cancelled", "mic denied", "ptz cancelled"}));
  EXPECT_EQ(manager()->last_outcome(), PermissionRequestManager::Outcome::kDenied);

  // The first prompt has ended, so this request waits for a new one, which AcceptDenyCancel starts
  // itself before it answers. With all lists empty the request is dismissed.
  Add("camera", RequestType::kCameraStream, "https://a.test/");
  manager()->AcceptDenyCancel({}, {}, {});
  EXPECT_EQ(manager()->last_outcome(), PermissionRequestManager::Outcome::kDismissed);
}

TEST_F(PermissionRequestManagerTest, TheEmbeddersRuleComesBeforeThePlatformsRule) {
  // Groups notifications of any site with the first one; keeps camera and
  // microphone apart; says nothing of the rest.
  PermissionRequestManager::SetEmbedderGroupingRule(
      [](const PermissionRequest& first, const PermissionRequest& candidate) -> std::optional<bool> {
        // Decides for each candidate, whatever its origin, so n2 of b.test joins n1 of a.test and
        // the camera request does not.
        if (first.request_type() == RequestType::kNotifications) {
          return candidate.request_type() == RequestType::kNotifications;
        }
        if (first.request_type() == RequestType::kCameraStream) {
          return false;
        }
        // Reached when the microphone or the keyboard lock comes first; the platform's rule then
        // decides.
        return std::nullopt;
      });
  Add("n1", RequestType::kNotifications, "https://a.test/");
  Add("n2", RequestType::kNotifications, "https://b.test/");
  Add("camera", RequestType::kCameraStream, "https://a.test/");
  Add("mic", RequestType::kMicStream, "https://a.test/");
  Add("keyboard", RequestType::kKeyboardLock, "https://a.test/");
  Add("pointer", RequestType::kPointerLock, "https://a.test/");
  // n1 and n2 share the prompt although their sites differ; four requests stay behind.
  EXPECT_EQ(manager()->Requests().size(), 2u);
  manager()->Accept();
  // The platform's rule alone would have put the microphone in this prompt.
  EXPECT_EQ(ShownTypes(), std::vector<RequestType>{RequestType::kCameraStream});
  manager()->Accept();
  // Keyboard lock is of another family than the microphone, so the platform's rule leaves the
  // microphone alone here.
  EXPECT_EQ(ShownTypes(), std::vector<RequestType>{RequestType::kMicStream});
  manager()->Accept();
  EXPECT_EQ(ShownTypes(), (std::vector<RequestType>{RequestType::kKeyboardLock,
                                                    RequestType::kPointerLock}));
}

TEST_F(PermissionRequestManagerTest, ARequestMadeWhileAnswersAreHandedOutWaitsForTheNextPrompt) {
  // A request whose answer makes a new request of the same site.
  class Chaining : public PermissionRequest {
   public:
    Chaining(PermissionRequestManager* manager, std::vector<std::string>* log)
        : PermissionRequest(RequestType::kCameraStream, GURL("https://a.test/")),
          manager_(manager),
          log_(log) {}
    // Called from within FinalizePrompt, after shown_ was emptied and while finalizing_ is set.
    // Requests() therefore cannot start a prompt for the new request and returns an empty list.
    void PermissionGranted() override {
      manager_->AddRequest(
          std::make_unique<LoggingRequest>("mic", RequestType::kMicStream, "https://a.test/", log_));
      log_->push_back("shown during answer: " +
                      std::to_string(manager_->Requests().size()));
    }

   private:
    PermissionRequestManager* manager_;
    std::vector<std::string>* log_;
  };
  manager()->AddRequest(std::make_unique<Chaining>(manager(), &log_));
  manager()->Accept();
  EXPECT_EQ(log_.front(), "shown during answer: 0");
  // Camera and microphone of one site would normally share a prompt, but the camera's had already
  // ended when the microphone was asked for.
  EXPECT_EQ(ShownTypes(), std::vector<RequestType>{RequestType::kMicStream});
}

TEST_F(PermissionRequestManagerTest, ClosingTheTabCancelsEveryOpenRequest) {
  Add("location", RequestType::kGeolocation, "https://a.test/");
  Add("notifications", RequestType::kNotifications, "https://a.test/");
  // No posted task has run, so no prompt has started and the manager's destructor finds both
  // requests in the queue.
  tab_.reset();
  // Closing keeps the order of a normal answer: both hear the cancellation before either is
  // finished.
  EXPECT_EQ(log_, (std::vector<std::string>{"location cancelled", "notifications cancelled",
                                            "location finished", "notifications finished",
                                            "location destroyed", "notifications destroyed"}));
}

TEST_F(PermissionRequestManagerTest, EachPromptGetsAViewFromTheFactoryForAsLongAsItShows) {
  struct View : PermissionPrompt {
    View(int* alive, size_t* requests, PermissionPrompt::Delegate* delegate) : alive_(alive) {
      // The view is made inside MaybeShowPrompt with shown_ already filled, so the Requests() call
      // on the next line returns the group and does not start another prompt.
      ++*alive_;
      *requests = delegate->Requests().size();
    }
    ~View() override { --*alive_; }
    int* alive_;
  };
  // The factory keeps pointers to these locals, so the view has to be gone before the test
  // returns; Dismiss() below sees to that.
  int alive = 0;
  size_t requests = 0;
  manager()->set_prompt_factory(base::BindRepeating(
      [](int* alive, size_t* requests, content::WebContents*,
         PermissionPrompt::Delegate* delegate) -> std::unique_ptr<PermissionPrompt> {
        return std::make_unique<View>(alive, requests, delegate);
      },
      &alive, &requests));
  // Made in one task, the two requests share the prompt that starts after it.
  Add("camera", RequestType::kCameraStream, "https://a.test/");
  Add("mic", RequestType::kMicStream, "https://a.test/");
  // AddRequest has only posted its task so far, so there is no view yet.
  EXPECT_EQ(alive, 0);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(requests, 2u);
  manager()->Dismiss();
  // The view goes during Dismiss() itself, without another run of the task loop.
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace permissions
