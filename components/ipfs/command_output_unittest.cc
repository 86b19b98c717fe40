/*
 * Runs real shell commands, so pipe, launch, deadline and exit code are exercised together.
 */
#include "components/ipfs/command_output.h"

#include <string>
#include <vector>

#include "base/time/time.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

// The script stays one argument after -c, so its spaces and quotes reach the shell unchanged.
std::vector<std::string> Shell(const std::string& script) {
  return {"/bin/sh", "-c", script};
}

// A silent success expects an empty string, which is distinct from the nullopt of a failure.
TEST(CommandOutputTest, OnlyACommandThatSucceedsGivesItsOutput) {
  struct Case {
    const char* script;
    std::optional<std::string> output;
  } cases[] = {
      {"printf 'peer id\\n'", "peer id\n"},
      // Both streams, in the order they were written.
      {"printf one; printf two >&2; printf three", "onetwothree"},
      {"printf 'only errors' >&2", "only errors"},
      {"printf 'half done'; exit 1", std::nullopt},
      {"exit 0", ""},
      // The repository path reaches the command.
      {"printf \"$IPFS_PATH\"", "/tmp/repo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    base::LaunchOptions options;
    options.environment["IPFS_PATH"] = "/tmp/repo";
    EXPECT_EQ(c.output, GetCommandOutputWithTimeout(Shell(c.script), options, 10));
  }
}

TEST(CommandOutputTest, ACommandPastItsTimeIsEndedAndGivesNothing) {
  const base::TimeTicks start = base::TimeTicks::Now();
  // Still running, and still holding the output open through a child.
  EXPECT_EQ(std::nullopt,
            GetCommandOutputWithTimeout(Shell("printf started; sleep 30"), {}, 1));
  // The shell itself exits at once; the background sleep keeps the write end, so the read runs
  // into the deadline.
  EXPECT_EQ(std::nullopt,
            GetCommandOutputWithTimeout(Shell("(sleep 30 &) ; printf gone"), {}, 1));
  // Waiting out even one sleep would take 30 seconds.
  EXPECT_LT(base::TimeTicks::Now() - start, base::Seconds(20));
}

TEST(CommandOutputTest, AProgramThatCannotStartGivesNothing) {
  EXPECT_EQ(std::nullopt,
            GetCommandOutputWithTimeout({"/nonexistent/ipfs", "id"}, {}, 5));
  // An empty command line names no program at all.
  EXPECT_EQ(std::nullopt, GetCommandOutputWithTimeout({}, {}, 5));
}

TEST(CommandOutputTest, OutputPastTheLimitGivesNothing) {
  // 9000000 bytes exceed the limit of 8 * 1024 * 1024 = 8388608.
  EXPECT_EQ(std::nullopt,
            GetCommandOutputWithTimeout(Shell("head -c 9000000 /dev/zero"), {}, 20));
}

}  // namespace
}  // namespace ipfs
