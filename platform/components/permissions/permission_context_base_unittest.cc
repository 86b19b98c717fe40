/*
 * Runs a geolocation permission context against a content settings map, a tab with its prompt
 * manager and a test preference store. The tests ask for the permission, then stand in for the
 * user by calling the tab's request manager. They compare what the callback heard with what the
 * map holds afterwards. Answers arrive inside those calls, so the expectations follow directly
 * with no run loop.
 */
#include "components/permissions/permission_context_base.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/test/simple_test_clock.h"
#include "base/test/task_environment.h"
#include "base/time/default_clock.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/permissions/permission_request_manager.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace permissions {
namespace {

// Notes each decision with the setting stored at that moment.
class Recorder : public PermissionDecisionRecorder {
 public:
  explicit Recorder(HostContentSettingsMap* map) : map_(map) {}
  void PermissionDecided(const PermissionRequest& request, const GURL& requesting_origin,
                         const GURL& embedding_origin, ContentSetting setting,
                         bool is_one_time) override {
    decided.push_back(setting);
    // Reads the map during the call, so a context that stored first would show its new value here
    // instead of the old one.
    stored_then.push_back(map_->GetContentSetting(requesting_origin, embedding_origin,
                                                  ContentSettingsType::GEOLOCATION));
  }
  // The two lists grow together: the same index in both belongs to one decision.
  std::vector<ContentSetting> decided;
  std::vector<ContentSetting> stored_then;

 private:
  HostContentSettingsMap* map_;
};

// Lets the tests see how many requests wait, which the base class shows only to its subclasses.
class Context : public PermissionContextBase {
 public:
  using PermissionContextBase::PermissionContextBase;
  size_t pending() { return pending_requests().size(); }
};

class PermissionContextBaseTest : public testing::Test {
 protected:
  PermissionContextBaseTest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    // The map's preferences have to be registered before the map is built on the store.
    HostContentSettingsMap::RegisterProfilePrefs(registry.get());
    prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
    map_ = std::make_unique<HostContentSettingsMap>(prefs_.get(), false, true, false);
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(&browser_context_));
    PermissionRequestManager::CreateForWebContents(tab_.get());
    // The getter is bound to a raw pointer, so the context must be destroyed before the map.
    context_ = std::make_unique<Context>(
        &browser_context_, ContentSettingsType::GEOLOCATION,
        base::BindRepeating([](HostContentSettingsMap* map) { return map; }, map_.get()));
  }
  ~PermissionContextBaseTest() override {
    // The context goes first, taking the callbacks of unanswered prompts with it. Closing the tab
    // first would answer them as dismissed, and those callbacks write to local variables of a test
    // body that has already returned.
    context_.reset();
    tab_.reset();
    map_->ShutdownOnUIThread();
  }

  // Asks for `origin` from the tab's main frame; the answer lands in
  // `answer`.
  void Ask(const char* origin, std::optional<ContentSetting>* answer, int64_t local_id = 1) {
    content::RenderFrameHost* frame = tab_->GetPrimaryMainFrame();
    PermissionRequestData data;
    data.request_type = RequestType::kGeolocation;
    // The identifier is the key of the pending request, so `local_id` must differ between requests
    // of this frame that wait at the same time. The default can be used again once the earlier
    // request is finished.
    data.id = PermissionRequestID(frame->GetProcessId(), frame->GetFrameTreeNodeId(), local_id);
    data.requesting_origin = GURL(origin);
    data.embedding_origin = GURL(origin);
    context_->RequestPermission(
        data, base::BindOnce([](std::optional<ContentSetting>* answer,
                                ContentSetting setting) { *answer = setting; },
                             answer));
  }
  PermissionRequestManager* prompts() {
    return PermissionRequestManager::FromWebContents(tab_.get());
  }
  ContentSetting Stored(const char* origin) {
    return map_->GetContentSetting(GURL(origin), GURL(origin), ContentSettingsType::GEOLOCATION);
  }

  // Members are destroyed in reverse order: the task environment outlives the browser context and
  // the tab, and the preference store outlives the map that points to it.
  base::test::TaskEnvironment task_environment_;
  content::TestBrowserContext browser_context_;
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
  std::unique_ptr<content::WebContents> tab_;
  std::unique_ptr<Context> context_;
};

TEST_F(PermissionContextBaseTest, TheUsersAnswerIsStoredAndGivenToTheCaller) {
  struct Case {
    const char* what;
    void (PermissionRequestManager::*answer)();
    ContentSetting heard;
    // Differs from `heard` for a dismissal: the caller hears DEFAULT, but nothing is stored, so
    // the map still says ASK.
    ContentSetting stored;
  } cases[] = {
      {"accepted", &PermissionRequestManager::Accept, CONTENT_SETTING_ALLOW,
       CONTENT_SETTING_ALLOW},
      {"denied", &PermissionRequestManager::Deny, CONTENT_SETTING_BLOCK, CONTENT_SETTING_BLOCK},
      {"dismissed", &PermissionRequestManager::Dismiss, CONTENT_SETTING_DEFAULT,
       CONTENT_SETTING_ASK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the ALLOW stored by the first case would answer the second one and no prompt
    // would show.
    map_->ClearSettingsForOneType(ContentSettingsType::GEOLOCATION);
    std::optional<ContentSetting> answer;
    Ask("https://maps.test/", &answer);
    EXPECT_FALSE(answer);
    EXPECT_EQ(prompts()->Requests().size(), 1u);
    EXPECT_EQ(context_->pending(), 1u);
    (prompts()->*c.answer)();
    // An empty optional equals no setting, so this also proves that the callback ran.
    EXPECT_EQ(answer, c.heard);
    EXPECT_EQ(Stored("https://maps.test/"), c.stored);
    // The request is forgotten once its prompt is done with it.
    EXPECT_EQ(context_->pending(), 0u);
  }
}

TEST_F(PermissionContextBaseTest, AStoredDecisionAnswersWithoutAPrompt) {
  for (ContentSetting stored : {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK}) {
    map_->SetContentSettingDefaultScope(GURL("https://maps.test/"), GURL("https://maps.test/"),
                                        ContentSettingsType::GEOLOCATION, stored);
    std::optional<ContentSetting> answer;
    Ask("https://maps.test/", &answer);
    EXPECT_EQ(answer, stored);
    EXPECT_FALSE(prompts()->IsRequestInProgress());
  }
}

TEST_F(PermissionContextBaseTest, AGrantKeepsWhenTheSiteLastUsedIt) {
  base::SimpleTestClock clock;
  clock.SetNow(base::Time::Now() - base::Days(90));
  map_->SetClockForTesting(&clock);
  // Gives the time kept with the first setting that comes from preferences, passing over other
  // providers such as the defaults. A null time means that there is no such setting or that it has
  // no time.
  const auto last_visited = [this] {
    ContentSettingsForOneType settings =
        map_->GetSettingsForOneType(ContentSettingsType::GEOLOCATION);
    for (const ContentSettingPatternSource& setting : settings) {
      if (setting.source == content_settings::ProviderType::kPrefProvider) {
        return setting.metadata.last_visited;
      }
    }
    return base::Time();
  };
  std::optional<ContentSetting> answer;
  Ask("https://maps.test/", &answer);
  prompts()->Accept();
  const base::Time granted = last_visited();
  EXPECT_FALSE(granted.is_null());
  EXPECT_LE(granted, clock.Now());
  // The site asks again weeks later: the grant answers, and its last use
  // moves on.
  clock.Advance(base::Days(30));
  // Emptied so that the check below can't pass on the first answer.
  answer.reset();
  Ask("https://maps.test/", &answer);
  EXPECT_EQ(CONTENT_SETTING_ALLOW, answer);
  // The bound leaves room for a time that is kept coarsely. The clock moved 30 days, so a new time
  // rounded down by a week is still at least 23 days later than the first.
  EXPECT_GT(last_visited(), granted + base::Days(20));
  // A block keeps no such time.
  map_->ClearSettingsForOneType(ContentSettingsType::GEOLOCATION);
  Ask("https://maps.test/", &answer);
  prompts()->Deny();
  EXPECT_TRUE(last_visited().is_null());
  // The map outlives this test body, so it must not keep a pointer to the local clock.
  map_->SetClockForTesting(base::DefaultClock::GetInstance());
}

TEST_F(PermissionContextBaseTest, AnInsecureOriginIsRefusedWhileTheTypeNeedsASecureOne) {
  std::optional<ContentSetting> answer;
  Ask("http://maps.test/", &answer);
  EXPECT_EQ(answer, CONTENT_SETTING_BLOCK);
  EXPECT_FALSE(prompts()->IsRequestInProgress());
  // Loopback is secure enough.
  std::optional<ContentSetting> local;
  // This prompt is left unanswered, and the fixture's destructor drops it.
  Ask("http://127.0.0.1:8080/", &local);
  EXPECT_FALSE(local);
  EXPECT_TRUE(prompts()->IsRequestInProgress());
}

TEST_F(PermissionContextBaseTest, TheRecorderHearsEachDecisionBeforeItIsStored) {
  Recorder recorder(map_.get());
  context_->set_lifetime_manager_getter(base::BindRepeating(
      [](Recorder* recorder, content::BrowserContext*) -> PermissionDecisionRecorder* {
        return recorder;
      },
      &recorder));
  std::optional<ContentSetting> answer;
  Ask("https://maps.test/", &answer);
  prompts()->Accept();
  // Another origin is needed because the first now has a stored ALLOW, which would answer without
  // a prompt and leave the recorder nothing to hear.
  Ask("https://other.test/", &answer, 2);
  prompts()->Dismiss();
  EXPECT_EQ(recorder.decided,
            (std::vector<ContentSetting>{CONTENT_SETTING_ALLOW, CONTENT_SETTING_DEFAULT}));
  // The first ASK shows the order, since accepting ends with ALLOW in the map. A dismissal stores
  // nothing, so the second is ASK both before and after.
  EXPECT_EQ(recorder.stored_then,
            (std::vector<ContentSetting>{CONTENT_SETTING_ASK, CONTENT_SETTING_ASK}));
}

TEST_F(PermissionContextBaseTest, WithoutATabToAskInTheRequestIsRefused) {
  std::optional<ContentSetting> answer;
  content::RenderFrameHost* frame = tab_->GetPrimaryMainFrame();
  PermissionRequestData data;
  // The frame dies with the tab, so its numbers are read before the tab is closed. Ask() can't be
  // used here because it needs a living tab.
  data.id = PermissionRequestID(frame->GetProcessId(), frame->GetFrameTreeNodeId(), 1);
  data.requesting_origin = GURL("https://maps.test/");
  tab_.reset();
  context_->RequestPermission(data, base::BindOnce([](std::optional<ContentSetting>* answer,
                                                      ContentSetting setting) { *answer = setting; },
                                                   &answer));
  EXPECT_EQ(answer, CONTENT_SETTING_BLOCK);
}

TEST_F(PermissionContextBaseTest, ClosingTheTabAnswersAPendingRequestAsDismissed) {
  std::optional<ContentSetting> answer;
  Ask("https://maps.test/", &answer);
  // The context is still alive here, unlike in the fixture's destructor, so the cancelled prompt
  // reaches the caller before reset() returns.
  tab_.reset();
  EXPECT_EQ(answer, CONTENT_SETTING_DEFAULT);
  EXPECT_EQ(context_->pending(), 0u);
  EXPECT_EQ(Stored("https://maps.test/"), CONTENT_SETTING_ASK);
}

}  // namespace
}  // namespace permissions
