#include "components/de_amp/browser/de_amp_body_handler.h"

#include <string>

#include "gtest/gtest.h"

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
