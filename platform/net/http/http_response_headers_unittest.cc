/*
 * Checks how HttpResponseHeaders turns a raw header block into a status code and header lines that
 * can be read, changed and written back. The first test reads one block that mixes repeated,
 * folded and colonless lines. The second runs a chain of edits on one object, so its expectations
 * depend on the steps before them. The third feeds malformed blocks to both ways of creating the
 * object.
 */
#include "net/http/http_response_headers.h"

#include "gtest/gtest.h"

namespace net {
namespace {

TEST(HttpResponseHeadersTest, ParsesRawHeaders) {
  auto headers = base::MakeRefCounted<HttpResponseHeaders>(
      "HTTP/1.1 404 Not Found\r\n"
      "Content-Type: Application/JSON; charset=\"UTF-8\"\r\n"
      "X-Multi: a\r\n"
      "x-multi:  b, c \r\n"
      "Folded: first\r\n"
      "  second\r\n"
      "no colon here\r\n"
      "Content-Length: 42\r\n"
      "\r\n"
      "Ignored: body\r\n");
  EXPECT_EQ(404, headers->response_code());
  EXPECT_EQ("HTTP/1.1 404 Not Found", headers->GetStatusLine());
  EXPECT_EQ("Not Found", headers->GetStatusText());
  // The two X-Multi lines differ in case but count as one header: their trimmed values "a" and "b,
  // c" join with a comma and a space.
  EXPECT_EQ("a, b, c", headers->GetNormalizedHeader("X-MULTI"));
  EXPECT_EQ("first second", headers->GetNormalizedHeader("folded"));
  EXPECT_EQ(std::nullopt, headers->GetNormalizedHeader("Ignored"));
  EXPECT_EQ(42, headers->GetContentLength());
  std::string mime_type, charset;
  EXPECT_TRUE(headers->GetMimeTypeAndCharset(&mime_type, &charset));
  EXPECT_EQ("application/json", mime_type);
  EXPECT_EQ("utf-8", charset);
  EXPECT_TRUE(headers->HasHeaderValue("x-multi", "B"));
  EXPECT_FALSE(headers->HasHeaderValue("x-multi", "d"));

  size_t iter = 0;
  std::string name, value;
  std::vector<std::string> names;
  while (headers->EnumerateHeaderLines(&iter, &name, &value)) names.push_back(name);
  // Enumeration keeps repeated headers apart, in input order and with their original case; the
  // colonless line and the text after the blank line are not listed.
  EXPECT_EQ((std::vector<std::string>{"Content-Type", "X-Multi", "x-multi", "Folded",
                                      "Content-Length"}),
            names);
}

TEST(HttpResponseHeadersTest, AddRemoveAndStatus) {
  auto headers = base::MakeRefCounted<HttpResponseHeaders>("HTTP/1.0 200 OK\nA: 1\n");
  EXPECT_TRUE(headers->AddHeader("B", "2"));
  EXPECT_TRUE(headers->AddHeader("a", "3"));
  // The line break in the value would start a second header, D, so the add must fail.
  EXPECT_FALSE(headers->AddHeader("C", "x\r\nD: y"));
  EXPECT_EQ("1, 3", headers->GetNormalizedHeader("A"));
  headers->RemoveHeaderLine("A", "1");
  EXPECT_EQ("3", headers->GetNormalizedHeader("A"));
  headers->RemoveHeader("a");
  EXPECT_FALSE(headers->HasHeader("A"));
  EXPECT_TRUE(headers->SetHeader("B", "9"));
  EXPECT_EQ("9", headers->GetNormalizedHeader("B"));
  headers->ReplaceStatusLine("HTTP/1.1 302 Found");
  EXPECT_EQ(302, headers->response_code());
  // A 302 without a Location is no redirect, and the caller may pass null when it does not want
  // the target.
  EXPECT_FALSE(headers->IsRedirect(nullptr));
  EXPECT_TRUE(headers->AddHeader("Location", "/next"));
  std::string location;
  EXPECT_TRUE(headers->IsRedirect(&location));
  EXPECT_EQ("/next", location);
  EXPECT_EQ("HTTP/1.1 302 Found\r\nB: 9\r\nLocation: /next\r\n\r\n", headers->ToString());
}

TEST(HttpResponseHeadersTest, MalformedInputGetsDefaults) {
  const struct {
    const char* raw;
    int code;
    bool valid;
  } kCases[] = {
      {"", 200, false},
      {"garbage\r\nX: y\r\n", 200, false},
      {"HTTP/1.1\r\n", 200, false},
      {"HTTP/1.1 abc\r\n", 200, false},
      {"HTTP/1.1 2000 Big\r\n", 200, false},
      {"http/1.1 503\r\n", 503, true},
      {"HTTP/2 204 No Content\r\n", 204, true},
  };
  for (const auto& c : kCases) {
    auto headers = base::MakeRefCounted<HttpResponseHeaders>(c.raw);
    // The constructor still yields an object for a malformed status line and falls back to 200,
    // while TryToCreate refuses the same text.
    EXPECT_EQ(c.code, headers->response_code()) << c.raw;
    EXPECT_EQ(c.valid, !!HttpResponseHeaders::TryToCreate(c.raw)) << c.raw;
  }
  auto no_status = base::MakeRefCounted<HttpResponseHeaders>("X: y\r\n");
  EXPECT_EQ("y", no_status->GetNormalizedHeader("x"));
  // One trailing letter spoils the whole number: 1x gives -1, not 1.
  EXPECT_EQ(-1, base::MakeRefCounted<HttpResponseHeaders>("HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n")
                    ->GetContentLength());
  std::string mime_type;
  EXPECT_FALSE(base::MakeRefCounted<HttpResponseHeaders>("HTTP/1.1 200 OK\r\n")->GetMimeType(&mime_type));
}

}  // namespace
}  // namespace net
