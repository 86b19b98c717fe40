#include "services/network/public/cpp/is_potentially_trustworthy.h"

#include <gtest/gtest.h>

#include "url/gurl.h"

namespace network {
namespace {

TEST(IsPotentiallyTrustworthyTest, SecureLocalAndNonNetworkURLsOnly) {
  const struct {
    const char* url;
    bool trustworthy;
  } kCases[] = {
      {"https://files.example.com:8443/a/b.zip", true},
      {"wss://example.com/", true},
      {"http://files.example.com/b.zip", false},
      {"ws://example.com/", false},
      {"http://localhost:8080/", true},
      {"http://app.localhost/", true},
      {"http://localhost.example.com/", false},
      {"http://127.0.0.1/", true},
      {"http://127.45.1.2/", true},
      {"http://128.0.0.1/", false},
      {"http://[::1]/", true},
      {"http://[::2]/", false},
      {"file:///tmp/a.txt", true},
      {"data:text/plain,hi", true},
      {"about:blank", true},
      {"about:srcdoc", true},
      {"about:version", false},
      {"ftp://example.com/", false},
      {"not a url", false},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed URL tells which row
  // failed.
  for (const auto& c : kCases) {
    EXPECT_EQ(IsUrlPotentiallyTrustworthy(GURL(c.url)), c.trustworthy) << c.url;
  }
}

}  // namespace
}  // namespace network
