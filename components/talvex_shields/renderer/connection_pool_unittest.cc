#include "components/talvex_shields/renderer/connection_pool.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace talvex_shields {
namespace {

using content::ConnectionKind;

url::Origin OriginOf(const char* url) {
  return url::Origin::Create(GURL(url));
}

TEST(ConnectionPoolTest, KeysNameTheKindAndTheSite) {
  const struct {
    ConnectionKind kind;
    const char* site;
    const char* key;
  } cases[] = {
      {ConnectionKind::kWebSocket, "https://www.example.com/", "0example.com"},
      {ConnectionKind::kEventSource, "https://a.b.example.com:8443/", "1example.com"},
      // Private registries count as suffixes.
      {ConnectionKind::kWebSocket, "https://alice.github.io/", "0alice.github.io"},
      // No registrable domain: the host.
      {ConnectionKind::kWebSocket, "http://127.0.0.1:9000/", "0127.0.0.1"},
      {ConnectionKind::kEventSource, "http://localhost/", "1localhost"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConnectionPool::KeyFor(c.kind, OriginOf(c.site)), c.key) << c.site;
  }
  // An opaque origin made from a site counts as that site.
  EXPECT_EQ(ConnectionPool::KeyFor(ConnectionKind::kWebSocket,
                                   OriginOf("https://x.example.com/").DeriveNewOpaqueOrigin()),
            "0example.com");
}

TEST(ConnectionPoolTest, EachKindAndSiteHasItsOwnLimitAndAReleasedSlotIsReused) {
  ConnectionPool pool;
  const url::Origin site = OriginOf("https://chat.example.com/");
  std::vector<std::unique_ptr<content::ConnectionSlot>> sockets;
  for (int i = 0; i < ConnectionPool::kWebSocketLimit; ++i) {
    sockets.push_back(pool.Acquire(ConnectionKind::kWebSocket, site));
    ASSERT_TRUE(sockets.back()) << i;
  }
  // The 31st of the site (a sub-domain shares the count) is refused...
  EXPECT_FALSE(pool.Acquire(ConnectionKind::kWebSocket, OriginOf("https://example.com/")));
  // ...while event streams of that site and WebSockets of another are not.
  EXPECT_TRUE(pool.Acquire(ConnectionKind::kEventSource, site));
  EXPECT_TRUE(pool.Acquire(ConnectionKind::kWebSocket, OriginOf("https://other.test/")));
  EXPECT_EQ(pool.CountFor("0example.com"), 30);
  sockets.pop_back();
  EXPECT_EQ(pool.CountFor("0example.com"), 29);
  EXPECT_TRUE(pool.Acquire(ConnectionKind::kWebSocket, site));
  sockets.clear();
  // The entry goes with its last slot.
  EXPECT_EQ(pool.CountFor("0example.com"), 0);

  std::vector<std::unique_ptr<content::ConnectionSlot>> streams;
  for (int i = 0; i < ConnectionPool::kEventSourceLimit; ++i) {
    streams.push_back(pool.Acquire(ConnectionKind::kEventSource, site));
  }
  EXPECT_FALSE(pool.Acquire(ConnectionKind::kEventSource, site));
}

}  // namespace
}  // namespace talvex_shields
