/*
 * Drives real permission requests through a context made by CreateContextForProfile and checks
 * both the answer and whether a prompt appears. The fixture's Ask builds a tab, sends one request
 * and records the outcome in an Asked. The tests vary the profile (regular, primary
 * off-the-record, Tor) and the requesting origin (web page, extension page). Each Ask replaces the
 * fixture's context and the caller's tab, so an outcome has to be checked, or its prompt answered,
 * before the next Ask.
 */
#include "browser/geolocation/zelko_geolocation_permission_context_delegate.h"

#include <memory>
#include <optional>

#include "base/test/task_environment.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "extensions/common/extension.h"
#include "url/url_util.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"

namespace {

class ZelkoGeolocationPermissionTest : public testing::Test {
 protected:
  // Asks for the position from a page of a tab of `profile`; what the page
  // heard (nothing yet while a prompt waits) and whether a prompt shows.
  struct Asked {
    // Empty until the callback runs, which keeps "not answered yet" apart from every real setting.
    std::optional<ContentSetting> answer;
    bool prompt_showing = false;
  };
  void Ask(Profile* profile, std::unique_ptr<content::WebContents>& tab, Asked& asked,
           const GURL& origin = GURL("https://maps.test/")) {
    // A fresh tab per request, so a prompt left waiting in an earlier tab can't be mistaken for
    // this one's.
    tab = content::WebContents::Create(content::WebContents::CreateParams(profile));
    // Attached before the request, as the PermissionRequestManager looked up below is found
    // through the tab.
    TabHelpers::AttachTabHelpers(tab.get());
    context_ = ZelkoGeolocationPermissionContextDelegate::CreateContextForProfile(profile);
    content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
    permissions::PermissionRequestData data;
    data.request_type = permissions::RequestType::kGeolocation;
    // The request number can be 1 each time, because each Ask sends a single request from its own
    // new tab.
    data.id = permissions::PermissionRequestID(frame->GetProcessId(),
                                               frame->GetFrameTreeNodeId(), 1);
    data.user_gesture = true;
    data.requesting_origin = origin;
    // Same origin for both: the page asks as the top-level document, not as an embedded frame.
    data.embedding_origin = data.requesting_origin;
    // The callback keeps the address of asked, so asked must still exist whenever the answer
    // arrives, which for a prompt is after Ask has returned.
    context_->RequestPermission(std::move(data),
                                base::BindOnce([](Asked* asked, ContentSetting setting) {
                                  asked->answer = setting;
                                },
                                               &asked));
    // Read straight after the request without running a task loop here, so the tests see what was
    // decided by the time RequestPermission returned.
    asked.prompt_showing =
        permissions::PermissionRequestManager::FromWebContents(tab.get())->IsRequestInProgress();
  }

  base::test::TaskEnvironment task_environment_;
  // Installs the product's preference hooks for the fixture's lifetime. As a member it is in place
  // before a test body builds its profile.
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  std::unique_ptr<permissions::GeolocationPermissionContext> context_;
};

TEST_F(ZelkoGeolocationPermissionTest, ATorWindowIsRefusedAtOnceWithoutAPrompt) {
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  std::unique_ptr<content::WebContents> tab;
  Asked tor;
  // The true argument creates the Tor profile if it does not exist yet.
  Ask(profile->GetOffTheRecordProfile(zelko::GetTorProfileID(), true), tab, tor);
  EXPECT_EQ(std::optional<ContentSetting>(CONTENT_SETTING_BLOCK), tor.answer);
  EXPECT_FALSE(tor.prompt_showing);
}

TEST_F(ZelkoGeolocationPermissionTest, OtherWindowsAskTheUser) {
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  // The cast gives both list elements the type Profile*; with differing pointer types the braced
  // list would not compile.
  for (Profile* window_profile : {static_cast<Profile*>(profile.get()),
                                  profile->GetPrimaryOTRProfile(true)}) {
    std::unique_ptr<content::WebContents> tab;
    Asked asked;
    Ask(window_profile, tab, asked);
    // Tests that the optional is empty, not that the setting has some particular value.
    EXPECT_FALSE(asked.answer);
    EXPECT_TRUE(asked.prompt_showing);
    // Answers the waiting prompt while tab and asked are still alive, then checks that the grant
    // reaches the page's callback.
    permissions::PermissionRequestManager::FromWebContents(tab.get())->FinalizeCurrentRequest(
        /*granted=*/true);
    EXPECT_EQ(std::optional<ContentSetting>(CONTENT_SETTING_ALLOW), asked.answer);
  }
}

// Extension pages: one that holds the permission gets the position without
// a prompt in a regular window, and is refused in a Tor window all the
// same (the Tor rule comes first); one without the permission, or disabled,
// gets no grant from the extension rule and is left to the context (which
// does not give the position to a page of that scheme).
TEST_F(ZelkoGeolocationPermissionTest, ExtensionPagesFollowTheirPermissionExceptInTor) {
  // As the browser registers it at start-up.
  (void)url::AddStandardScheme("redoze-extension");
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(profile.get());
  ASSERT_TRUE(registry);
  const struct {
    const char* id;
    bool permission;
  } kExtensions[] = {{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true},
                     {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", false}};
  // The two extensions differ in id and in the "geolocation" entry alone, so a different outcome
  // comes down to that permission.
  for (const auto& made : kExtensions) {
    base::Value::List permissions;
    if (made.permission) {
      permissions.Append("geolocation");
    }
    std::string error;
    auto extension = extensions::Extension::Create(
        made.id, extensions::Extension::Location::kInternal,
        base::Value::Dict().Set("name", "maps").Set("permissions", std::move(permissions)), &error);
    ASSERT_TRUE(extension) << error;
    registry->AddExtension(extension);
  }
  // The scheme was registered as standard above, so these URLs parse with a host, and that host is
  // the extension's id.
  const GURL with_permission("redoze-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/");
  const GURL without("redoze-extension://bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb/");

  std::unique_ptr<content::WebContents> tab;
  Asked granted;
  Ask(profile.get(), tab, granted, with_permission);
  EXPECT_EQ(std::optional<ContentSetting>(CONTENT_SETTING_ALLOW), granted.answer);
  EXPECT_FALSE(granted.prompt_showing);

  Asked tor;
  // The same origin that was just allowed; what changes is the profile.
  Ask(profile->GetOffTheRecordProfile(zelko::GetTorProfileID(), true), tab, tor, with_permission);
  EXPECT_EQ(std::optional<ContentSetting>(CONTENT_SETTING_BLOCK), tor.answer);
  EXPECT_FALSE(tor.prompt_showing);

  Asked asked;
  Ask(profile.get(), tab, asked, without);
  // Not-equal accepts an empty answer (a prompt waiting) as well as a block; the test rules out
  // just the grant.
  EXPECT_NE(std::optional<ContentSetting>(CONTENT_SETTING_ALLOW), asked.answer);

  // Has to come after the granted case, which needs this extension enabled. The origin is reused,
  // so the lost grant is due to the disabling.
  registry->RemoveEnabled("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  Asked disabled;
  Ask(profile.get(), tab, disabled, with_permission);
  EXPECT_NE(std::optional<ContentSetting>(CONTENT_SETTING_ALLOW), disabled.answer);
}

}  // namespace
