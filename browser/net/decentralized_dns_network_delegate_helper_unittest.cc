/*
 * Feeds resolver answers straight into OnDecentralizedNameResolved, without a wallet or a hook
 * chain, and checks two things for each: the continuation runs exactly once, and new_url_spec is
 * filled only for http, https, ipfs and ipns records that came without an error.
 */
#include "browser/net/decentralized_dns_network_delegate_helper.h"

#include <memory>
#include <optional>

#include "base/functional/bind.h"
#include "browser/net/zelko_request_info.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace zelko {
namespace {

TEST(DecentralizedDnsNetworkDelegateHelperTest, OnlyWebAndContentAddressesOfANameAreFollowed) {
  const struct {
    const char* record;
    int error;
    bool followed;
  } kCases[] = {
      {"https://example.com/", 0, true},
      {"http://example.com/page", 0, true},
      {"ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/", 0, true},
      {"ipns://example.eth/", 0, true},
      {"javascript:alert(document.cookie)", 0, false},
      {"file:///etc/passwd", 0, false},
      {"data:text/html,<script>alert(1)</script>", 0, false},
      {"redoze://settings/", 0, false},
      {"https://example.com/", -32603, false},
  };
  for (const auto& c : kCases) {
    auto ctx = std::make_shared<ZelkoRequestInfo>();
    int resumed = 0;
    OnDecentralizedNameResolved(base::BindRepeating([](int* count) { ++*count; }, &resumed), ctx,
                                GURL(c.record), c.error);
    // A refused record must still resume the chain, or the request would wait forever; a second
    // run would continue it twice.
    EXPECT_EQ(resumed, 1) << c.record;
    EXPECT_EQ(!ctx->new_url_spec.empty(), c.followed) << c.record;
  }
  // An answer with neither a URL nor an error also resumes once and redirects nowhere.
  auto ctx = std::make_shared<ZelkoRequestInfo>();
  int resumed = 0;
  OnDecentralizedNameResolved(base::BindRepeating([](int* count) { ++*count; }, &resumed), ctx,
                              std::nullopt, 0);
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(ctx->new_url_spec.empty());
}

}  // namespace
}  // namespace zelko
