/*
 * Checks which command lines ask for the demo, then runs it whole against a loopback server with a
 * small filter list and searches the printed report.
 */
#include "browser/adblock_demo/adblock_demo.h"

#include <sstream>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace talvex_demo {
namespace {

TEST(AdBlockDemoTest, ArgumentsChooseTheDemo) {
  EXPECT_FALSE(AdBlockDemoOptionsFromArgs({}));
  EXPECT_FALSE(AdBlockDemoOptionsFromArgs({"--other"}));
  auto options = AdBlockDemoOptionsFromArgs(
      {"--filter-list=/tmp/a.txt", "--filter-list=/tmp/b.txt", "http://127.0.0.1:1/"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->filter_lists.size(), 2u);
  EXPECT_EQ(options->url, "http://127.0.0.1:1/");
}

TEST(AdBlockDemoTest, BundledPageWithAUserList) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath list = dir.GetPath().Append("list.txt");
  // The first rule matches cdn.ad-network.test and frames.ad-network.test, the second
  // /pixel.gif?event=pageview: the 3 blocked out of the page's 9 subresources expected below. A
  // list given here also keeps the test independent of the installed package.
  ASSERT_TRUE(base::WriteFile(list, "||ad-network.test^\n/pixel.gif?\n"));
  AdBlockDemoOptions options;
  options.filter_lists.push_back(list);
  std::ostringstream out;
  ASSERT_EQ(RunAdBlockDemo(options, out), 0) << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("blocked\tscript\thttp://cdn.ad-network.test"), std::string::npos) << text;
  EXPECT_NE(text.find("rule: ||ad-network.test^"), std::string::npos) << text;
  EXPECT_NE(text.find("allowed\tscript\thttp://www.talvex-demo.test"), std::string::npos) << text;
  EXPECT_NE(text.find("blocked 3 of 9 requests"), std::string::npos) << text;
}

}  // namespace
}  // namespace talvex_demo
