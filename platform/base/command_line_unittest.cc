/*
 * Pins down how a vector of arguments is split into program, switches and plain arguments, and how
 * argv() writes the line back. The expected vectors show the written order: program, switches with
 * lower-case names, a "--" when some argument would otherwise read as a switch, then the
 * arguments. Two tests parse argv() a second time, because that is what a child process would do
 * with it. The process-wide line is shared state, so its test resets it before and after use.
 */
#include "base/command_line.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

using StringVector = CommandLine::StringVector;

// One or two leading dashes both make a switch, and names match in any case. Switches and
// arguments may be mixed on input; each group keeps its own order.
TEST(CommandLineTest, SplitsSwitchesValuesAndArguments) {
  CommandLine line(StringVector{"/bin/prog", "first", "--Flag", "-short=1",
                                "--key=a=b", "second", "--empty=", "-",
                                "--=value"});
  EXPECT_EQ(FilePath("/bin/prog"), line.GetProgram());
  EXPECT_TRUE(line.HasSwitch("flag"));
  EXPECT_TRUE(line.HasSwitch("FLAG"));
  EXPECT_EQ("", line.GetSwitchValueASCII("flag"));
  EXPECT_EQ("1", line.GetSwitchValueASCII("short"));
  // Only the first '=' splits name from value, so "--key=a=b" gives the name "key" and the value
  // "a=b".
  EXPECT_EQ("a=b", line.GetSwitchValueASCII("key"));
  EXPECT_TRUE(line.HasSwitch("empty"));
  EXPECT_FALSE(line.HasSwitch("missing"));
  // An absent switch and one with an empty value both read as "", so only HasSwitch tells them
  // apart.
  EXPECT_EQ("", line.GetSwitchValueASCII("missing"));
  // "-" and "--=value" name no switch.
  EXPECT_EQ((StringVector{"first", "second", "-", "--=value"}), line.GetArgs());
  // The four are flag, short, key and empty.
  EXPECT_EQ(4u, line.GetSwitches().size());
  // Switches first, written in one form; no terminator is needed since no
  // argument reads as a switch.
  EXPECT_EQ((StringVector{"/bin/prog", "--flag", "--short=1", "--key=a=b",
                          "--empty", "first", "second", "-", "--=value"}),
            line.argv());
}

// Only the first "--" ends the switches and is dropped from the arguments. A second one is an
// ordinary argument, so it has to survive in GetArgs().
TEST(CommandLineTest, TerminatorEndsSwitches) {
  CommandLine line(StringVector{"prog", "--a", "--", "--b=1", "-c", "--",
                                "x"});
  EXPECT_TRUE(line.HasSwitch("a"));
  EXPECT_FALSE(line.HasSwitch("b"));
  EXPECT_FALSE(line.HasSwitch("c"));
  EXPECT_EQ((StringVector{"--b=1", "-c", "--", "x"}), line.GetArgs());
  EXPECT_EQ((StringVector{"prog", "--a", "--", "--b=1", "-c", "--", "x"}),
            line.argv());

  // A switch added later still goes before the terminator.
  line.AppendSwitchASCII("late", "v");
  EXPECT_EQ((StringVector{"prog", "--a", "--late=v", "--", "--b=1", "-c", "--",
                          "x"}),
            line.argv());
}

// Lookup keeps one value for each name, but argv() keeps each occurrence in order, so removal has
// to clear both.
TEST(CommandLineTest, LastValueWinsAndRemoveDropsEveryCopy) {
  CommandLine line(StringVector{"prog", "--v=1", "--other", "--V=2", "arg"});
  EXPECT_EQ("2", line.GetSwitchValueASCII("v"));
  EXPECT_EQ((StringVector{"prog", "--v=1", "--other", "--v=2", "arg"}),
            line.argv());
  // The name is matched without regard to case: "V" removes both --v=1 and --v=2. Removing an
  // unknown name changes nothing.
  line.RemoveSwitch("V");
  EXPECT_FALSE(line.HasSwitch("v"));
  EXPECT_EQ((StringVector{"prog", "--other", "arg"}), line.argv());
  line.RemoveSwitch("not-there");
  EXPECT_EQ((StringVector{"prog", "--other", "arg"}), line.argv());
}

// Switches appended after an argument are still written before it, and leading dashes in the given
// name are dropped.
TEST(CommandLineTest, AppendedSwitchesGoBeforeArguments) {
  CommandLine line(CommandLine::NO_PROGRAM);
  // The program slot exists even when no program is set, so argv() holds one empty string rather
  // than nothing.
  EXPECT_EQ((StringVector{""}), line.argv());
  line.SetProgram(FilePath("/usr/bin/thing"));
  line.AppendArg("url");
  line.AppendSwitch("--Enable-Thing");
  line.AppendSwitchASCII("type", "renderer");
  line.AppendSwitchASCII("type", "utility");
  EXPECT_EQ("utility", line.GetSwitchValueASCII("type"));
  EXPECT_TRUE(line.HasSwitch("enable-thing"));
  EXPECT_EQ((StringVector{"/usr/bin/thing", "--enable-thing", "--type=renderer",
                          "--type=utility", "url"}),
            line.argv());
  // The string form is the argv() elements joined with single spaces.
  EXPECT_EQ("/usr/bin/thing --enable-thing --type=renderer --type=utility url",
            line.GetCommandLineString());
}

TEST(CommandLineTest, ArgumentThatLooksLikeASwitchStaysAnArgument) {
  // A page address or file name handed to a child process must not turn
  // into a switch there.
  CommandLine child(StringVector{"child"});
  child.AppendSwitch("renderer");
  child.AppendArg("plain");
  child.AppendArg("--remote-debugging-port=1");
  // One switch-like argument puts the terminator ahead of all arguments, so "plain" also moves
  // behind it.
  EXPECT_EQ((StringVector{"child", "--renderer", "--", "plain",
                          "--remote-debugging-port=1"}),
            child.argv());
  // Parsing again shows the child's view: the port text must come back as an argument and not as a
  // switch.
  CommandLine reparsed(child.argv());
  EXPECT_FALSE(reparsed.HasSwitch("remote-debugging-port"));
  EXPECT_EQ(child.GetArgs(), reparsed.GetArgs());
  EXPECT_EQ(child.GetSwitches(), reparsed.GetSwitches());
}

// Spaces in a path need no quoting here, because each path stays within one argv element. The
// leading dash of the file name is what brings in the "--".
TEST(CommandLineTest, PathsInSwitchesAndArguments) {
  CommandLine line(FilePath("/opt/Talvex Browser Helper"));
  line.AppendSwitchPath("user-data-dir", FilePath("/home/u/Profile Dir"));
  line.AppendArgPath(FilePath("-starts-with-dash.html"));
  EXPECT_EQ(FilePath("/opt/Talvex Browser Helper"), line.GetProgram());
  EXPECT_EQ(FilePath("/home/u/Profile Dir"),
            line.GetSwitchValuePath("user-data-dir"));
  EXPECT_EQ(FilePath(), line.GetSwitchValuePath("absent"));
  EXPECT_EQ((StringVector{"/opt/Talvex Browser Helper",
                          "--user-data-dir=/home/u/Profile Dir", "--",
                          "-starts-with-dash.html"}),
            line.argv());
}

// The ASCII getter gives "" for a value with any byte outside ASCII, while the native getter
// returns the bytes unchanged.
TEST(CommandLineTest, NonASCIIValueIsEmptyInASCIIForm) {
  CommandLine line(StringVector{"prog", "--name=caf\xc3\xa9"});
  EXPECT_EQ("", line.GetSwitchValueASCII("name"));
  EXPECT_EQ("caf\xc3\xa9", line.GetSwitchValueNative("name"));
}

// "LANG" finds "lang", and "absent" is skipped without leaving an empty switch. Neither the
// unlisted switch nor the parent's argument reaches the child.
TEST(CommandLineTest, CopySwitchesFromTakesOnlyTheNamedOnes) {
  CommandLine parent(StringVector{"browser", "--lang=fr", "--v=2",
                                  "--secret-flag", "http://a.test/"});
  CommandLine child(StringVector{"helper"});
  child.AppendSwitchASCII("type", "renderer");
  static const char* const kForwarded[] = {"LANG", "v", "absent"};
  child.CopySwitchesFrom(parent, kForwarded);
  EXPECT_EQ((StringVector{"helper", "--type=renderer", "--lang=fr", "--v=2"}),
            child.argv());
  EXPECT_TRUE(child.GetArgs().empty());
}

// With include_program set, the other line's program becomes a plain argument ahead of its own
// arguments. Its "--" is not carried over as an argument; the one in argv() is there because of
// "-y".
TEST(CommandLineTest, AppendArgumentsMergesAnotherLine) {
  CommandLine line(StringVector{"prog", "--a=1", "x"});
  CommandLine other(StringVector{"other", "--b", "--", "-y"});
  line.AppendArguments(other, /*include_program=*/true);
  EXPECT_EQ((StringVector{"x", "other", "-y"}), line.GetArgs());
  EXPECT_TRUE(line.HasSwitch("b"));
  EXPECT_EQ((StringVector{"prog", "--a=1", "--b", "--", "x", "other", "-y"}),
            line.argv());
}

TEST(CommandLineTest, ArgcArgvFormAndProcessWideLine) {
  const char* argv[] = {"prog", "--type=gpu-process", "tail"};
  // An earlier user of the process-wide line may have left one set, and Init only takes effect
  // when there is none.
  CommandLine::Reset();
  ASSERT_FALSE(CommandLine::InitializedForCurrentProcess());
  EXPECT_TRUE(CommandLine::Init(3, argv));
  const char* other[] = {"ignored"};
  // The second Init reports false and leaves the first line in place, as the lookups below
  // confirm.
  EXPECT_FALSE(CommandLine::Init(1, other));
  EXPECT_EQ("gpu-process",
            CommandLine::ForCurrentProcess()->GetSwitchValueASCII("type"));
  EXPECT_EQ((StringVector{"tail"}), CommandLine::ForCurrentProcess()->GetArgs());
  CommandLine::Reset();
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());

  // A zero count with a null vector is accepted and gives the same single empty program slot.
  CommandLine empty(0, nullptr);
  EXPECT_EQ((StringVector{""}), empty.argv());
}

// The first parse may rewrite the input, for example "--Z=1" to "--z=1", so the two parsed lines
// are compared with each other and not with the original vector.
TEST(CommandLineTest, ReparsingArgvGivesTheSameLine) {
  const StringVector cases[] = {
      {"p"},
      {"p", "--", "--"},
      {"p", "a", "--B=c", "--", "-d", "e"},
      {"p", "--x=", "--x", "-", "---", "--=", "-=q"},
      {"p", "--Z=1", "--z=2", "--", "--z=3"},
  };
  for (const StringVector& argv : cases) {
    CommandLine first(argv);
    CommandLine second(first.argv());
    EXPECT_EQ(first.GetSwitches(), second.GetSwitches()) << first.GetCommandLineString();
    EXPECT_EQ(first.GetArgs(), second.GetArgs()) << first.GetCommandLineString();
    EXPECT_EQ(first.argv(), second.argv());
  }
}

}  // namespace
}  // namespace base
