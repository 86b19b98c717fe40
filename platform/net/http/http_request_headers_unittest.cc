/*
 * Pins down the behavior callers can observe: names match in any case, replacement keeps order and
 * spelling, and refused input leaves the list unchanged. Expected ToString output is compared as
 * exact text, so a change in header order or line endings fails here.
 */
#include "net/http/http_request_headers.h"

#include "gtest/gtest.h"

namespace net {
namespace {

TEST(HttpRequestHeadersTest, SetGetRemoveIgnoreCase) {
  HttpRequestHeaders headers;
  EXPECT_TRUE(headers.IsEmpty());
  EXPECT_TRUE(headers.SetHeader("Accept", "application/json"));
  EXPECT_TRUE(headers.SetHeader("X-Token", "a"));
  EXPECT_TRUE(headers.SetHeader("accept", "text/plain"));
  EXPECT_EQ("text/plain", headers.GetHeader("ACCEPT"));
  EXPECT_EQ(2u, headers.GetHeaderVector().size());
  EXPECT_EQ("Accept", headers.GetHeaderVector()[0].key);
  // True although "b" is not stored, since the header already exists. The next check shows the old
  // value "a".
  EXPECT_TRUE(headers.SetHeaderIfMissing("x-token", "b"));
  EXPECT_EQ("a", headers.GetHeader("X-Token"));
  headers.RemoveHeader("x-TOKEN");
  EXPECT_FALSE(headers.HasHeader("X-Token"));
  EXPECT_EQ(std::nullopt, headers.GetHeader("X-Token"));
  EXPECT_EQ("Accept: text/plain\r\n\r\n", headers.ToString());
}

TEST(HttpRequestHeadersTest, RefusesHeaderInjection) {
  HttpRequestHeaders headers;
  EXPECT_FALSE(headers.SetHeader("X-A", "v\r\nCookie: stolen"));
  // The explicit length of 3 keeps the NUL in the string. Built from the literal alone, it would
  // stop at "v" and be accepted.
  EXPECT_FALSE(headers.SetHeader("X-A", std::string("v\0w", 3)));
  EXPECT_FALSE(headers.SetHeader("Bad Name", "v"));
  EXPECT_FALSE(headers.SetHeader("", "v"));
  EXPECT_FALSE(headers.SetHeader("X:Y", "v"));
  EXPECT_TRUE(headers.IsEmpty());
  // An empty value is allowed, unlike an empty name.
  EXPECT_TRUE(headers.SetHeader("X-Empty", ""));
}

TEST(HttpRequestHeadersTest, MergeFrom) {
  HttpRequestHeaders a;
  HttpRequestHeaders b;
  ASSERT_TRUE(a.SetHeader("A", "1"));
  ASSERT_TRUE(a.SetHeader("B", "1"));
  ASSERT_TRUE(b.SetHeader("b", "2"));
  ASSERT_TRUE(b.SetHeader("C", "2"));
  // B is replaced in its place, under a's spelling, and C is appended.
  a.MergeFrom(b);
  EXPECT_EQ("A: 1\r\nB: 2\r\nC: 2\r\n\r\n", a.ToString());
}

}  // namespace
}  // namespace net
