#include "content/common/content_security_policy.h"

#include "gtest/gtest.h"
#include "url/url_util.h"

namespace content {
namespace {

class ContentSecurityPolicyTest : public testing::Test {
 protected:
  void SetUp() override {
    // As the browser's page factory makes it; false when already added.
    (void)url::AddStandardScheme("redoze");
    (void)url::AddStandardScheme("redoze-untrusted");
  }
};

TEST_F(ContentSecurityPolicyTest, ScriptSourcesByTheDocumentsPolicy) {
  const url::Origin wallet = url::Origin::Create(GURL("redoze://wallet/"));
  const struct {
    const char* policy;
    const char* script;
    bool allowed;
  } kCases[] = {
      // No policy, or no directive for scripts: everything.
      {"", "https://evil.test/x.js", true},
      {"img-src 'self'", "https://evil.test/x.js", true},
      // The internal pages' list.
      {"script-src redoze://resources redoze://webui-test 'self';", "redoze://wallet/a.js", true},
      {"script-src redoze://resources redoze://webui-test 'self';", "redoze://resources/js/b.js", true},
      {"script-src redoze://resources 'self';", "redoze://settings/a.js", false},
      {"script-src redoze://resources 'self';", "https://127.0.0.1/a.js", false},
      {"script-src redoze://resources 'self';", "data:text/javascript,1", false},
      {"script-src redoze://resources 'self';", "redoze-untrusted://wallet/a.js", false},
      // The first occurrence of a directive counts.
      {"script-src 'none'; script-src 'self'", "redoze://wallet/a.js", false},
      // default-src stands in for a missing script-src, not over one.
      {"default-src 'self'", "https://127.0.0.1/a.js", false},
      {"default-src 'self'; script-src https:", "https://127.0.0.1/a.js", true},
      // Schemes, hosts, ports and paths.
      {"script-src https:", "http://127.0.0.1/a.js", false},
      {"script-src https://cdn.test", "https://cdn.test/lib/x.js", true},
      {"script-src https://cdn.test", "https://CDN.test:443/x.js", true},
      {"script-src https://cdn.test", "https://cdn.test:8443/x.js", false},
      {"script-src https://cdn.test/lib/", "https://cdn.test/lib/x.js", true},
      {"script-src https://cdn.test/lib/", "https://cdn.test/other/x.js", false},
      {"script-src https://cdn.test/lib/x.js", "https://cdn.test/lib/x.js", true},
      {"script-src https://cdn.test/lib/x.js", "https://cdn.test/lib/y.js", false},
      // "*" is the network, never the browser's own pages.
      {"script-src *", "https://any.test/x.js", true},
      {"script-src *", "redoze://settings/x.js", false},
      {"script-src 'none'", "redoze://wallet/a.js", false},
      {"SCRIPT-SRC 'SELF'", "redoze://wallet/a.js", true},
  };
  for (const auto& each : kCases) {
    const ContentSecurityPolicy policy = ContentSecurityPolicy::Parse(each.policy);
    EXPECT_EQ(each.allowed, policy.AllowsScript(GURL(each.script), wallet))
        << each.policy << " / " << each.script;
  }
  // 'self' means nothing to a document of an opaque origin.
  EXPECT_FALSE(ContentSecurityPolicy::Parse("script-src 'self'")
                   .AllowsScript(GURL("redoze://wallet/a.js"), url::Origin()));
}

TEST_F(ContentSecurityPolicyTest, InlineScriptsAndFrames) {
  const url::Origin wallet = url::Origin::Create(GURL("redoze://wallet/"));
  EXPECT_TRUE(ContentSecurityPolicy::Parse("").AllowsInlineScript());
  EXPECT_TRUE(ContentSecurityPolicy::Parse("frame-src 'none'").AllowsInlineScript());
  EXPECT_FALSE(ContentSecurityPolicy::Parse("script-src 'self'").AllowsInlineScript());
  EXPECT_FALSE(ContentSecurityPolicy::Parse("default-src 'self'").AllowsInlineScript());
  EXPECT_TRUE(ContentSecurityPolicy::Parse("script-src 'self' 'unsafe-inline'").AllowsInlineScript());

  const char kWalletFrames[] =
      "frame-src redoze-untrusted://nft-display/ redoze-untrusted://line-chart-display/;";
  const struct {
    const char* policy;
    const char* frame;
    bool allowed;
  } kCases[] = {
      {kWalletFrames, "redoze-untrusted://nft-display/", true},
      {kWalletFrames, "redoze-untrusted://nft-display/index.html?x=1", true},
      {kWalletFrames, "redoze-untrusted://market-display/", false},
      {kWalletFrames, "https://127.0.0.1/", false},
      {kWalletFrames, "redoze://wallet/", false},
      // Nothing loaded: allowed whatever the policy.
      {kWalletFrames, "about:blank", true},
      {kWalletFrames, "", true},
      // child-src, then default-src, stand in for frame-src.
      {"child-src 'none'", "https://127.0.0.1/", false},
      {"default-src 'none'", "https://127.0.0.1/", false},
      {"default-src 'none'; frame-src https:", "https://127.0.0.1/", true},
      {"script-src 'none'", "https://127.0.0.1/", true},
  };
  for (const auto& each : kCases) {
    EXPECT_EQ(each.allowed,
              ContentSecurityPolicy::Parse(each.policy).AllowsFrame(GURL(each.frame), wallet))
        << each.policy << " / " << each.frame;
  }
}

// A hostile header is bounded in what the renderer keeps, and odd text
// parses to nothing rather than failing.
// Images and connections: their own directive, else default-src; the
// refusal names the directive as the document wrote it.
TEST_F(ContentSecurityPolicyTest, ImagesAndConnectionsNameTheirRefusingDirective) {
  using Kind = ContentSecurityPolicy::LoadKind;
  const url::Origin wallet = url::Origin::Create(GURL("redoze://wallet/"));
  const struct {
    const char* policy;
    Kind kind;
    const char* url;
    const char* refusing;  // empty: allowed
  } kCases[] = {
      {"", Kind::kImage, "http://127.0.0.1/a.png", ""},
      {"script-src 'self'", Kind::kConnect, "http://127.0.0.1/", ""},
      {"img-src 'self' data:", Kind::kImage, "redoze://wallet/a.png", ""},
      {"img-src 'self' data:", Kind::kImage, "data:image/png;base64,AA==", ""},
      {"img-src 'self' data:", Kind::kImage, "http://127.0.0.1/a.png", "img-src 'self' data:"},
      // img-src says nothing of connections, nor connect-src of images.
      {"img-src 'none'", Kind::kConnect, "http://127.0.0.1/", ""},
      {"connect-src 'self'", Kind::kImage, "http://127.0.0.1/a.png", ""},
      {"connect-src 'self'", Kind::kConnect, "redoze://wallet/data.json", ""},
      {"connect-src 'self'", Kind::kConnect, "ws://127.0.0.1:9/", "connect-src 'self'"},
      {"connect-src 'self' https://node.test", Kind::kConnect, "https://node.test/rpc", ""},
      {"connect-src 'self' https://node.test", Kind::kConnect, "http://node.test/rpc",
       "connect-src 'self' https://node.test"},
      {"connect-src *", Kind::kConnect, "wss://any.test/", ""},
      {"connect-src *", Kind::kConnect, "redoze://settings/", "connect-src *"},
      // default-src stands in for either, never over its own directive.
      {"default-src 'self'", Kind::kImage, "http://127.0.0.1/a.png", "default-src 'self'"},
      {"default-src 'self'", Kind::kConnect, "http://127.0.0.1/", "default-src 'self'"},
      {"default-src 'none'; img-src http:", Kind::kImage, "http://127.0.0.1/a.png", ""},
      {"default-src 'self'", Kind::kConnect, "not a url", "default-src 'self'"},
  };
  for (const auto& each : kCases) {
    const ContentSecurityPolicy policy = ContentSecurityPolicy::Parse(each.policy);
    EXPECT_EQ(each.refusing, policy.RefusingDirective(each.kind, GURL(each.url), wallet))
        << each.policy << " / " << each.url;
  }
}

TEST_F(ContentSecurityPolicyTest, OddAndHugeHeadersAreBounded) {
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "x-" + std::to_string(i) + " a b c;";
  many += "script-src 'none'";
  const ContentSecurityPolicy policy = ContentSecurityPolicy::Parse(many);
  // Past the directive bound: the late script-src is not kept.
  EXPECT_FALSE(policy.Sources("script-src"));
  std::string sources = "script-src";
  for (int i = 0; i < 10000; ++i) sources += " https://h" + std::to_string(i) + ".test";
  EXPECT_EQ(256u, ContentSecurityPolicy::Parse(sources).Sources("script-src")->size());
  for (const char* odd : {";;;", " ; ", "\t", "script-src", "'self'"}) {
    const ContentSecurityPolicy parsed = ContentSecurityPolicy::Parse(odd);
    EXPECT_TRUE(parsed.AllowsFrame(GURL("https://a.test/"), url::Origin())) << odd;
  }
  // A directive with no sources allows nothing.
  EXPECT_FALSE(ContentSecurityPolicy::Parse("script-src").AllowsScript(
      GURL("https://a.test/x.js"), url::Origin()));
}

}  // namespace
}  // namespace content
