#include "components/de_amp/browser/de_amp_body_handler.h"

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "services/network/test/test_url_loader_factory.h"

namespace de_amp {
namespace {

TEST(DeAmpBodyHandlerTest, TheAmpMarkerIsFoundOnlyOnTheHtmlTag) {
  struct Case {
    const char* body;
    bool amp;
  } const kCases[] = {
      {"<html amp><head>", true},
      {"<html \xE2\x9A\xA1 lang=en>", true},
      {"<html amp=\"true\">", true},
      {"<html AMP>", true},
      {"<!doctype html>\n<HTML\n  amp  >", true},
      {"<html lang=\"en\">", false},
      {"<html>", false},
      {"<head><p amp>not the html tag</p>", false},
      {"<htm", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.amp, CheckIfAmpPage(c.body)) << c.body;
  }
}

TEST(DeAmpBodyHandlerTest, TheCanonicalLinkIsFoundQuotedOrNot) {
  struct Case {
    const char* body;
    const char* url;  // "" for none.
  } const kCases[] = {
      {"<link rel=\"canonical\" href=\"https://a.example/x\">", "https://a.example/x"},
      {"<link rel=canonical href=https://a.example/y>", "https://a.example/y"},
      {"<link href='https://a.example/z' rel='canonical' />", "https://a.example/z"},
      {"<link rel='canonical' href='/article'>", "/article"},
      {"<link rel=\"stylesheet\" href=\"s.css\">", ""},
  };
  for (const Case& c : kCases) {
    base::expected<std::string, std::string> url = FindCanonicalAmpUrl(c.body);
    EXPECT_EQ(c.url, url.has_value() ? url.value() : std::string()) << c.body;
  }
}

}  // namespace
}  // namespace de_amp

namespace de_amp {
namespace {

// The chain of pages already left travels in the request header: a page is
// handled only while the chain is shorter than the limit, a header that is
// no list starts a fresh chain, and the header never leaves the browser.
TEST(DeAmpBodyHandlerTest, TheChainLimitDecidesAndTheHeaderStaysInTheBrowser) {
  auto chain_of = [](size_t length) {
    std::string header = "[";
    for (size_t i = 0; i < length; ++i) {
      header += (i ? "," : "") + std::string("\"https://amp") + std::to_string(i) + ".test/\"";
    }
    return header + "]";
  };
  struct Case {
    std::optional<std::string> header;
    bool handled;
  } const kCases[] = {
      {std::nullopt, true},
      {chain_of(1), true},
      {chain_of(DeAmpBodyHandler::kMaxChainLength - 1), true},
      {chain_of(DeAmpBodyHandler::kMaxChainLength), false},
      {chain_of(DeAmpBodyHandler::kMaxChainLength + 5), false},
      // Not a list: a fresh chain (this page alone).
      {std::string("{\"a\": 1}"), true},
      {std::string("not json"), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.header.value_or("(none)"));
    network::ResourceRequest request;
    request.url = GURL("https://amp.site.test/article");
    if (c.header) {
      request.headers.SetHeader(kDeAmpHeaderName, *c.header);
    }
    DeAmpBodyHandler handler(request, base::BindRepeating([]() -> content::WebContents* {
                               return nullptr;
                             }));
    network::ResourceRequest outgoing = request;
    EXPECT_TRUE(handler.OnRequest(&outgoing));
    EXPECT_FALSE(outgoing.headers.HasHeader(kDeAmpHeaderName));
    auto head = network::CreateURLResponseHead(net::HTTP_OK);
    head->mime_type = "text/html";
    bool defer = false;
    EXPECT_EQ(handler.ShouldProcess(request.url, head.get(), &defer), c.handled);
    // Other bodies than HTML are never looked at.
    head->mime_type = "application/json";
    EXPECT_FALSE(handler.ShouldProcess(request.url, head.get(), &defer));
  }
}

// A page whose canonical link is itself, or that has no tab to open the
// canonical page in, is left to load as it is.
TEST(DeAmpBodyHandlerTest, AnAmpPageThatCannotBeLeftLoadsAsItIs) {
  network::ResourceRequest request;
  request.url = GURL("https://amp.site.test/article");
  struct Case {
    const char* body;
  } const kCases[] = {
      {"<html amp><head><link rel=\"canonical\" href=\"https://amp.site.test/article\">"},
      {"<html amp><head><link rel=\"canonical\" href=\"/relative\">"},
      {"<html amp><head><link rel=\"canonical\" href=\"https://site.test/article\">"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.body);
    DeAmpBodyHandler handler(request, base::BindRepeating([]() -> content::WebContents* {
                               return nullptr;
                             }));
    auto head = network::CreateURLResponseHead(net::HTTP_OK);
    head->mime_type = "text/html";
    bool defer = false;
    ASSERT_TRUE(handler.ShouldProcess(request.url, head.get(), &defer));
    EXPECT_EQ(handler.OnBodyUpdated(c.body, /*is_complete=*/true),
              body_sniffer::BodyHandler::Action::kComplete);
  }
}

}  // namespace
}  // namespace de_amp
