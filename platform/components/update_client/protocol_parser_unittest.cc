/*
 * Checks the parser against literal responses: one mixed response that must be accepted, and a
 * table of texts that must be refused. The first test puts good, failed and unusable apps side by
 * side to show that one does not spoil the next. The second also pins down a minimal response that
 * is still accepted.
 */
#include "components/update_client/protocol_parser.h"

#include "gtest/gtest.h"

namespace update_client {
namespace {

TEST(ProtocolParserTest, ParsesUpdatesAndNoUpdates) {
  ProtocolParser parser;
  ASSERT_TRUE(parser.Parse(R"()]}'
{"response":{"protocol":"3.1","daystart":{"elapsed_seconds":100,"elapsed_days":6000},
 "app":[
  {"appid":"aaaa","status":"ok","updatecheck":{"status":"ok",
    "urls":{"url":[{"codebase":"http://127.0.0.1:1/crx/"},{"codebase":"not a url"}]},
    "manifest":{"version":"1.2.3","packages":{"package":[
      {"name":"a.crx","hash_sha256":"ab","size":42,"fp":"1.ab"}]}}}},
  {"appid":"bbbb","updatecheck":{"status":"noupdate"}},
  {"appid":"cccc","status":"error-unknownApplication"},
  {"appid":"dddd","updatecheck":{"status":"ok","manifest":{"version":"1"}}},
  {"status":"ok"}
 ]}})"));
  const ProtocolParser::Results& results = parser.results();
  EXPECT_EQ(100, results.daystart_elapsed_seconds);
  EXPECT_EQ(6000, results.daystart_elapsed_days);
  // Five apps go in and four come out: the last has no appid and is dropped.
  ASSERT_EQ(4u, results.list.size());
  const ProtocolParser::Result& a = results.list[0];
  EXPECT_EQ("aaaa", a.extension_id);
  EXPECT_EQ("ok", a.status);
  // Of the two codebases, "not a url" is dropped without failing the app.
  ASSERT_EQ(1u, a.crx_urls.size());
  EXPECT_EQ("http://127.0.0.1:1/crx/", a.crx_urls[0].spec());
  EXPECT_EQ("1.2.3", a.manifest.version);
  ASSERT_EQ(1u, a.manifest.packages.size());
  EXPECT_EQ("a.crx", a.manifest.packages[0].name);
  EXPECT_EQ("ab", a.manifest.packages[0].hash_sha256);
  EXPECT_EQ(42, a.manifest.packages[0].size);
  EXPECT_EQ("noupdate", results.list[1].status);
  EXPECT_EQ("error-unknownApplication", results.list[2].status);
  // An update without download locations is an error, not an update.
  EXPECT_EQ("error-internal", results.list[3].status);
}

TEST(ProtocolParserTest, RefusesWhatIsNotAResponse) {
  // The texts stop at different steps: no JSON object, no "response", no protocol or an unknown
  // one. The bare prefix has no newline and so leaves nothing to read.
  const char* cases[] = {
      "", "[]", "{}", R"({"response":{}})", R"({"response":{"protocol":"4.0","app":[]}})",
      ")]}'", "not json",
  };
  for (const char* text : cases) {
    ProtocolParser parser;
    EXPECT_FALSE(parser.Parse(text)) << text;
    EXPECT_FALSE(parser.errors().empty());
  }
  ProtocolParser parser;
  // The protocol alone is enough: without "daystart" the day count is -1, and without "app" the
  // list is empty.
  EXPECT_TRUE(parser.Parse(R"({"response":{"protocol":"3.1"}})"));
  EXPECT_EQ(-1, parser.results().daystart_elapsed_days);
  EXPECT_TRUE(parser.results().list.empty());
}

}  // namespace
}  // namespace update_client
