/*
 * Feeds a table of command lines to ReadHeadlessShellOptions and checks either the options read or
 * the exit code of the refusal. LineOf builds each command line the way a process would receive
 * it.
 */
#include "headless/lib/browser/headless_shell_options.h"

#include <string>
#include <vector>

#include "content/public/common/result_codes.h"
#include "gtest/gtest.h"

namespace headless {
namespace {

// The first entry stands for the program's name, which InitFromArgv does not treat as an argument.
// The pointers in argv borrow from args, which outlives the call.
base::CommandLine LineOf(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"shell"};
  for (const std::string& arg : args) {
    argv.push_back(arg.c_str());
  }
  base::CommandLine line(base::CommandLine::NO_PROGRAM);
  line.InitFromArgv(static_cast<int>(argv.size()), argv.data());
  return line;
}

// The last two timeouts probe different limits: 99999999999999999999 does not fit int64_t, while
// 86400001 parses but is one more than a day, 24 * 60 * 60 * 1000 = 86400000.
TEST(HeadlessShellOptionsTest, CommandLinesAndWhatTheyAskFor) {
  struct Case {
    std::vector<std::string> args;
    // Empty when the line is refused.
    std::string url;
    bool dump_dom = false;
    // Zero means that no timeout is expected; it cannot clash with a real one, since --timeout=0
    // is refused.
    int64_t timeout_ms = 0;
    // Compared only for refused lines.
    int exit_code = content::RESULT_CODE_NORMAL_EXIT;
  } cases[] = {
      {{}, "about:blank"},
      {{"--headless=old"}, "about:blank"},
      {{"--headless=old", "--dump-dom", "http://127.0.0.1:8/a"}, "http://127.0.0.1:8/a", true},
      {{"--timeout=250", "https://a.test/"}, "https://a.test/", false, 250},
      {{"https://a.test/", "https://b.test/"}, "", false, 0,
       content::RESULT_CODE_UNSUPPORTED_PARAM},
      {{"--screenshot", "https://a.test/"}, "", false, 0, content::RESULT_CODE_UNSUPPORTED_PARAM},
      {{"--remote-debugging-port=9222"}, "", false, 0, content::RESULT_CODE_UNSUPPORTED_PARAM},
      {{"not a url"}, "", false, 0, content::RESULT_CODE_KILLED},
      {{"--timeout=0"}, "", false, 0, content::RESULT_CODE_KILLED},
      {{"--timeout=-5"}, "", false, 0, content::RESULT_CODE_KILLED},
      {{"--timeout=12ms"}, "", false, 0, content::RESULT_CODE_KILLED},
      {{"--timeout=99999999999999999999"}, "", false, 0, content::RESULT_CODE_KILLED},
      {{"--timeout=86400001"}, "", false, 0, content::RESULT_CODE_KILLED},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    // Names the command line in a failure, as all rows share the same assertions.
    SCOPED_TRACE(shown);
    auto options = ReadHeadlessShellOptions(LineOf(c.args));
    if (c.url.empty()) {
      // ASSERT rather than EXPECT, because error() may only be read when there is no value; a
      // failure here ends the whole test, later rows included.
      ASSERT_FALSE(options.has_value());
      EXPECT_EQ(c.exit_code, options.error().exit_code);
      EXPECT_FALSE(options.error().message.empty());
      continue;
    }
    ASSERT_TRUE(options.has_value()) << options.error().message;
    EXPECT_EQ(c.url, options.value().url.spec());
    EXPECT_EQ(c.dump_dom, options.value().dump_dom);
    if (c.timeout_ms) {
      ASSERT_TRUE(options.value().timeout);
      EXPECT_EQ(c.timeout_ms, options.value().timeout->InMilliseconds());
    } else {
      EXPECT_FALSE(options.value().timeout);
    }
  }
}

}  // namespace
}  // namespace headless
