/*
 * Runs real agents in a renderer on its own thread and checks their answers to rules sent over
 * mojo, as a browser would send them. SetUp loads a main frame and a cross-site subframe and then
 * connects the rules receiver. A test sends rules or once-allowed origins, flushes the pipe so
 * that they are in force, and then uses Ask to run a question on the renderer's thread. The flush
 * has to come before the question, because the two travel by different routes.
 */
#include "components/talvex_shields/renderer/shield_settings_agent.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/synchronization/lock.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace talvex_shields {
namespace {

using zelko_shields::mojom::ContentSettingRule;
using zelko_shields::mojom::ContentSettingRulePtr;
using zelko_shields::mojom::ShieldSettingsRules;

// Gives every frame its agent, as the product's renderer client does, and
// keeps the frames by routing id for the test to ask on their thread.
class AgentClient : public content::ContentRendererClient {
 public:
  void RenderFrameCreated(content::RenderFrame* frame) override {
    // The pointer is dropped on purpose: the agent registers itself for ShieldSettingsAgent::Get
    // and deletes itself when its frame goes.
    new ShieldSettingsAgent(frame);
    // Frames are added on the renderer's thread while the test looks them up from its own, so both
    // sides take the lock.
    base::AutoLock hold(lock_);
    frames_[frame->routing_id()] = frame;
  }
  content::RenderFrame* frame(int32_t routing_id) {
    base::AutoLock hold(lock_);
    auto it = frames_.find(routing_id);
    // Null for a frame that was not created. Commit waits for the load to finish, so ids 1 and 2
    // are known once SetUp is done.
    return it == frames_.end() ? nullptr : it->second;
  }

 private:
  base::Lock lock_;
  std::map<int32_t, content::RenderFrame*> frames_;
};

ContentSettingRulePtr Rule(const char* primary, const char* secondary, int32_t value) {
  return ContentSettingRule::New(primary, secondary, value);
}

// A renderer on its own thread with a page of https://site.test/ (routing
// id 1) and a frame of https://cdn.test/ inside it (routing id 2).
class ShieldSettingsAgentTest : public testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<content::InProcessRendererThread>(
        &client_, 3, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), script::ScriptBudget());
    ASSERT_TRUE(renderer_->Start());
    // The main frame goes first, with -1 for no parent, because the subframe names routing id 1 as
    // its parent.
    Commit(1, -1, main_frame_, "https://site.test/", true);
    Commit(2, 1, sub_frame_, "https://cdn.test/frame", false);
    // Connected only after both loads, so the frames start without rules. The first expectation of
    // the level test relies on that.
    renderer_remote_->GetAssociatedInterface(
        zelko_shields::mojom::ShieldSettingsRulesReceiver::Name_,
        rules_receiver_.BindNewPipeAndPassReceiver().PassPipe());
  }

  void Commit(int32_t routing_id, int32_t parent, mojo::Remote<content::mojom::Frame>& frame,
              const std::string& url, bool main) {
    mojo::PendingRemote<content::mojom::FrameHost> host;
    // The receiving end is stored unbound, only to keep the pipe open. Letting it go here would
    // disconnect the frame from its host.
    hosts_.push_back(host.InitWithNewPipeAndPassReceiver());
    renderer_remote_->CreateFrame(routing_id, parent, base::UnguessableToken::Create(), 0,
                                  frame.BindNewPipeAndPassReceiver(), std::move(host));
    auto params = content::mojom::CommitNavigationParams::New();
    params->url = url;
    params->origin = url::Origin::Create(GURL(url)).Serialize();
    params->html = "<html><body></body></html>";
    params->is_main_frame = main;
    params->top_origin = "https://site.test";
    base::test::TestFuture<content::mojom::FrameLoadReportPtr> loaded;
    frame->CommitNavigation(std::move(params), loaded.GetCallback());
    // Take waits for the load report, so the document is committed when this returns. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(loaded.Take());
  }

  void SendRules(std::vector<ContentSettingRulePtr> fingerprinting,
                 std::vector<ContentSettingRulePtr> shields = {},
                 std::vector<ContentSettingRulePtr> autoplay = {}) {
    // The script and cosmetic lists stay empty. Since SetRules replaces the whole set, nothing
    // from an earlier call carries over to the next.
    auto rules = ShieldSettingsRules::New();
    rules->fingerprinting = std::move(fingerprinting);
    rules->shields = std::move(shields);
    rules->autoplay = std::move(autoplay);
    rules_receiver_->SetRules(std::move(rules));
    // Waits until the renderer has handled SetRules. Without it, a question posted next could
    // still be answered from the old rules.
    rules_receiver_.FlushForTesting();
  }

  // `ask` of frame `routing_id`'s agent, on the renderer's thread.
  template <typename Answer>
  Answer Ask(int32_t routing_id, base::OnceCallback<Answer(ShieldSettingsAgent&)> ask) {
    base::test::TestFuture<Answer> answer;
    // The agent registry is thread_local, so Get would find nothing on the test's thread. The
    // frame pointer is looked up here, but it is used only in the posted task.
    renderer_->task_runner()->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(
            [](content::RenderFrame* frame, base::OnceCallback<Answer(ShieldSettingsAgent&)> ask) {
              // Get's result is used without a null check, so the routing id must belong to a live
              // frame with an agent.
              return std::move(ask).Run(*ShieldSettingsAgent::Get(frame));
            },
            client_.frame(routing_id), std::move(ask)),
        answer.GetCallback());
    return answer.Take();
  }
  FarblingLevel Level(int32_t routing_id) {
    return Ask<FarblingLevel>(routing_id, base::BindOnce([](ShieldSettingsAgent& agent) {
                                return agent.GetZelkoFarblingLevel();
                              }));
  }

  // Members are destroyed in reverse order. renderer_ stands last so that it goes first, while
  // client_, whose address it holds, still exists.
  base::test::TaskEnvironment env_;
  AgentClient client_;
  mojo::Remote<content::mojom::Renderer> renderer_remote_;
  mojo::Remote<content::mojom::Frame> main_frame_;
  mojo::Remote<content::mojom::Frame> sub_frame_;
  std::vector<mojo::PendingReceiver<content::mojom::FrameHost>> hosts_;
  mojo::Remote<zelko_shields::mojom::ShieldSettingsRulesReceiver> rules_receiver_;
  std::unique_ptr<content::InProcessRendererThread> renderer_;
};

TEST_F(ShieldSettingsAgentTest, TheFingerprintingLevelComesFromTheTopSitesRules) {
  // Before the browser sent any rules: standard.
  EXPECT_EQ(Level(1), FarblingLevel::kBalanced);
  struct Case {
    const char* name;
    // Each tuple is a primary pattern, a secondary pattern and a value, in the order Rule takes
    // them.
    std::vector<std::tuple<const char*, const char*, int32_t>> fingerprinting;
    std::vector<std::tuple<const char*, const char*, int32_t>> shields;
    FarblingLevel level;
  } cases[] = {
      {"no rule for the site", {}, {}, FarblingLevel::kBalanced},
      {"allow is off", {{"[*.]site.test", "*", 1}}, {}, FarblingLevel::kOff},
      {"block is strict", {{"[*.]site.test", "*", 2}}, {}, FarblingLevel::kMaximum},
      {"another site's rule", {{"[*.]other.test", "*", 2}}, {}, FarblingLevel::kBalanced},
      {"ask is standard", {{"[*.]site.test", "*", 3}}, {}, FarblingLevel::kBalanced},
      {"an unknown value is standard", {{"[*.]site.test", "*", 9}}, {}, FarblingLevel::kBalanced},
      // The standard-mode marker is passed over, whatever its value.
      {"the marker alone", {{"[*.]site.test", "https://balanced", 2}}, {},
       FarblingLevel::kBalanced},
      {"the marker, then a rule",
       {{"[*.]site.test", "https://balanced", 2}, {"*", "*", 1}}, {}, FarblingLevel::kOff},
      {"the first matching rule wins",
       {{"[*.]site.test", "*", 2}, {"*", "*", 1}}, {}, FarblingLevel::kMaximum},
      // Shields down for the site: no protection at all.
      {"shields down", {{"[*.]site.test", "*", 2}}, {{"[*.]site.test", "*", 2}},
       FarblingLevel::kOff},
      {"shields down elsewhere", {{"[*.]site.test", "*", 2}}, {{"[*.]other.test", "*", 2}},
       FarblingLevel::kMaximum},
  };
  // Each row sends a full new set, so rows do not depend on each other. The value 3 passes through
  // and 9 is turned into 0, and both end as kBalanced. In the row with the marker and a "*" rule,
  // the marker's 2 is skipped and the 1 gives kOff.
  for (const Case& c : cases) {
    // All rows share the same expectations, so the name is what tells which row failed.
    SCOPED_TRACE(c.name);
    std::vector<ContentSettingRulePtr> fingerprinting, shields;
    for (const auto& [primary, secondary, value] : c.fingerprinting) {
      fingerprinting.push_back(Rule(primary, secondary, value));
    }
    for (const auto& [primary, secondary, value] : c.shields) {
      shields.push_back(Rule(primary, secondary, value));
    }
    SendRules(std::move(fingerprinting), std::move(shields));
    EXPECT_EQ(Level(1), c.level);
    // A frame of another site decides by its top site's rules.
    if (c.shields.empty()) {
      EXPECT_EQ(Level(2), c.level);
    }
  }
}

TEST_F(ShieldSettingsAgentTest, OneAutoplayRuleDecidesForEverySite) {
  const auto allowed = [&](int32_t routing_id) {
    return Ask<bool>(routing_id, base::BindOnce([](ShieldSettingsAgent& agent) {
                       // With play_requested false this is only a query, so a refusal sends no
                       // blocked-content notice.
                       return agent.AllowAutoplay(/*play_requested=*/false);
                     }));
  };
  std::vector<ContentSettingRulePtr> one;
  one.push_back(Rule("[*.]other.test", "*", 2));
  SendRules({}, {}, std::move(one));
  // The only rule names other.test, yet it blocks site.test, because a list of one is applied
  // without matching patterns.
  EXPECT_FALSE(allowed(1));
  // With several, each site's own rule (none: allowed).
  std::vector<ContentSettingRulePtr> several;
  several.push_back(Rule("[*.]other.test", "*", 2));
  several.push_back(Rule("[*.]cdn.test", "*", 2));
  SendRules({}, {}, std::move(several));
  // Neither of the two rules matches site.test, so the value falls back to 0 and autoplay is
  // allowed.
  EXPECT_TRUE(allowed(1));
  // The subframe is matched by its own origin, cdn.test, not by the top site, so the second rule
  // blocks it.
  EXPECT_FALSE(allowed(2));
}

TEST_F(ShieldSettingsAgentTest, ASubframeSeesTheMainFramesScriptsAllowedOnce) {
  const auto allowed_once = [&](int32_t routing_id, const char* url) {
    return Ask<bool>(routing_id, base::BindOnce(
                                     [](GURL url, ShieldSettingsAgent& agent) {
                                       return agent.IsScriptAllowedOnce(url);
                                     },
                                     GURL(url)));
  };
  // Checked before anything is sent, so that the later true answers can only come from the lists
  // sent below.
  EXPECT_FALSE(allowed_once(2, "https://scripts.test/a.js"));
  mojo::Remote<zelko_shields::mojom::ZelkoShields> shields;
  main_frame_->GetAssociatedInterface(zelko_shields::mojom::ZelkoShields::Name_,
                                      shields.BindNewPipeAndPassReceiver().PassPipe());
  shields->SetScriptOriginsAllowedOnce({"https://scripts.test"});
  // The list comes over a pipe of its own, so it has to be handled before Ask posts its task.
  shields.FlushForTesting();
  EXPECT_TRUE(allowed_once(1, "https://scripts.test/a.js"));
  // The subframe's own set is empty: the main frame's counts for it.
  EXPECT_TRUE(allowed_once(2, "https://scripts.test/b.js"));
  // The main frame's list adds only the origins in it: another origin is still refused in the
  // subframe.
  EXPECT_FALSE(allowed_once(2, "https://other.test/b.js"));
  // The main frame does not take the subframe's.
  mojo::Remote<zelko_shields::mojom::ZelkoShields> sub_shields;
  sub_frame_->GetAssociatedInterface(zelko_shields::mojom::ZelkoShields::Name_,
                                     sub_shields.BindNewPipeAndPassReceiver().PassPipe());
  sub_shields->SetScriptOriginsAllowedOnce({"https://only.test"});
  sub_shields.FlushForTesting();
  // The subframe's own list answers here, before its main frame is consulted.
  EXPECT_TRUE(allowed_once(2, "https://only.test/c.js"));
  // The lookup only climbs. The main frame has no parent to ask and does not look into its
  // subframes.
  EXPECT_FALSE(allowed_once(1, "https://only.test/c.js"));
}

}  // namespace
}  // namespace talvex_shields
