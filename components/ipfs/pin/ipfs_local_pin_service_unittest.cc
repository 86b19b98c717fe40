// The local pin service and its job queue against the test node program,
// run as a real child process through the profile's IPFS service.
#include "components/ipfs/pin/ipfs_local_pin_service.h"

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/strings/string_split.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/test/ipfs_service_test_environment.h"
#include "components/ipfs/test/test_node_program.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

// The lists are compared in order, so a case also fixes where each target first appears. For
// cid1/x and cid1/y the shared directory cid1 comes once, ahead of both targets.
TEST(PinPrefixListTest, DirectoriesOnTheWayAloneTheTargetRecursively) {
  using P = std::vector<PinPrefix>;
  struct Case {
    std::vector<std::string> urls;
    // Nothing here means the whole list was refused, which is a different result from the empty
    // list that no URLs at all give.
    std::optional<P> prefixes;
  } cases[] = {
      {{"ipfs://cid1/a/b"}, P{{"/ipfs/cid1", false}, {"/ipfs/cid1/a", false},
                             {"/ipfs/cid1/a/b", true}}},
      {{"ipfs://cid1/x", "ipfs://cid1/y"},
       P{{"/ipfs/cid1", false}, {"/ipfs/cid1/x", true}, {"/ipfs/cid1/y", true}}},
      // The same path with both flags is two targets.
      {{"ipfs://cid1", "ipfs://cid1/a"},
       P{{"/ipfs/cid1", true}, {"/ipfs/cid1", false}, {"/ipfs/cid1/a", true}}},
      {{"ipfs://cid1", "ipfs://cid1"}, P{{"/ipfs/cid1", true}}},
      {{"ipfs://cid1//a/"}, P{{"/ipfs/cid1", false}, {"/ipfs/cid1/a", true}}},
      {{}, P{}},
      // One URL that is not ipfs:// spoils the whole list.
      {{"ipfs://cid1", "https://ipfs.io/ipfs/cid1"}, std::nullopt},
      {{"ipns://name"}, std::nullopt},
      {{"ipfs://"}, std::nullopt},
      {{"not a url"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The message names the first URL of the failing case; the empty case has no urls[0] to read,
    // hence the condition.
    EXPECT_EQ(c.prefixes, BuildPinPrefixList(c.urls)) << (c.urls.empty() ? "" : c.urls[0]);
  }
}

class IpfsLocalPinServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(base::FilePath("/usr/bin/python3"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
    }
    ASSERT_TRUE(program_.IsValid());
    // Set before any job can launch the node, and unset in TearDown because the environment
    // belongs to the whole test process, not to this fixture.
    setenv("TEST_NODE_START_DELAY_MS", "300", 1);
    profile_ = std::make_unique<test::IpfsServiceTestEnvironment>(program_, "Default");
    pins_ = std::make_unique<IpfsLocalPinService>(&profile_->prefs(), &profile_->service());
    // Collection comes 50 ms after a removal instead of 60 seconds, so a test can wait for it in
    // real time.
    pins_->SetDelaysForTesting(base::Milliseconds(20), base::Milliseconds(50));
  }
  void TearDown() override {
    // The pin service holds plain pointers to the preferences and the IPFS service inside
    // profile_, so it has to go first.
    pins_.reset();
    profile_.reset();
    unsetenv("TEST_NODE_START_DELAY_MS");
  }

  IpfsService& service() { return profile_->service(); }

  // Stores `text` in the node without pinning it; its CID.
  std::string AddContent(const std::string& name, const std::string& text) {
    const base::FilePath file = program_.root().Append(name);
    EXPECT_TRUE(base::WriteFile(file, text));
    base::test::TestFuture<std::optional<std::string>> added;
    // Left unpinned so that whatever NodePins() reports later was pinned by the service under
    // test.
    service().ExecuteNodeCommand({"add", "--pin=false", file.value()}, added.GetCallback());
    if (!added.Get()) return "";
    std::vector<std::string> words = base::SplitString(*added.Get(), " ", base::TRIM_WHITESPACE,
                                                       base::SPLIT_WANT_NONEMPTY);
    // Only an output of exactly three words is accepted, with the CID in the middle; any other
    // output gives the empty string, like a failed command.
    return words.size() == 3 ? words[1] : "";
  }

  bool Add(const std::string& key, const std::vector<std::string>& urls) {
    base::test::TestFuture<bool> done;
    pins_->AddPins(key, urls, done.GetCallback());
    return done.Get();
  }
  std::optional<bool> Validate(const std::vector<std::string>& urls) {
    base::test::TestFuture<std::optional<bool>> done;
    // No test records a key named "any", so a true answer shows that validation does not depend on
    // who owns the pins.
    pins_->ValidatePins("any", urls, done.GetCallback());
    return done.Get();
  }
  // Asks the node itself rather than the preference, so tests can compare the two. A failed
  // request becomes a made-up entry, because an empty result could pass for a node without pins.
  GetPinsResult NodePins() {
    base::test::TestFuture<std::optional<GetPinsResult>> pins;
    service().GetPins(std::nullopt, "all", true, pins.GetCallback());
    return pins.Get().value_or(GetPinsResult{{"failed", "failed"}});
  }
  const base::Value::Dict& Record() {
    return profile_->prefs().GetDict(kIpfsLocalPinnedCidsPref);
  }
  // Lists compare element by element, so the order of the keys given here matters.
  base::Value::List Keys(std::initializer_list<const char*> keys) {
    base::Value::List list;
    for (const char* key : keys) list.Append(key);
    return list;
  }

  // Declared first so that it outlives the other members, whose callbacks need its message loop;
  // program_ likewise outlives the profile that runs from its directory.
  base::test::TaskEnvironment task_environment_;
  test::TestNodeProgram program_;
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile_;
  std::unique_ptr<IpfsLocalPinService> pins_;
};

TEST_F(IpfsLocalPinServiceTest, KeysShareCidsAndCollectionUnpinsWhatNoKeyWants) {
  // The first job launches the node and waits until it answers.
  base::test::TestFuture<bool> first;
  // An empty URL list still makes a full job: it launches the node, succeeds, and leaves both
  // dictionaries in the record with no CID in them.
  pins_->AddPins("k1", {}, first.GetCallback());
  EXPECT_TRUE(first.Get());
  ASSERT_TRUE(service().IsDaemonLaunched());
  EXPECT_TRUE(Record().FindDict("recursive") && Record().FindDict("direct"));

  const std::string a = AddContent("a.html", "<p>a</p>");
  const std::string b = AddContent("b.html", "<p>b</p>");
  ASSERT_FALSE(a.empty() || b.empty());
  ASSERT_TRUE(Add("k1", {"ipfs://" + a}));
  ASSERT_TRUE(Add("k2", {"ipfs://" + a, "ipfs://" + b}));
  ASSERT_TRUE(Add("k1", {"ipfs://" + a}));  // Moves k1 to the end.
  // The list for a goes from [k1] to [k1, k2], and adding k1 again takes it out and appends it,
  // giving [k2, k1] without a duplicate.
  EXPECT_EQ(*Record().FindListByDottedPath("recursive." + a), Keys({"k2", "k1"}));
  EXPECT_EQ(*Record().FindListByDottedPath("recursive." + b), Keys({"k2"}));
  EXPECT_EQ(NodePins(), (GetPinsResult{{a, "recursive"}, {b, "recursive"}}));

  EXPECT_EQ(std::optional<bool>(true), Validate({"ipfs://" + a, "ipfs://" + b}));
  // Content the node does not hold.
  EXPECT_EQ(std::optional<bool>(false),
            Validate({"ipfs://bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq"}));
  // A URL of the wrong scheme gives no answer at all, as opposed to the false for content that is
  // merely not pinned.
  EXPECT_EQ(std::nullopt, Validate({"https://" + a}));
  // A content the node does not hold cannot be pinned; nothing is recorded.
  EXPECT_FALSE(Add("k3", {"ipfs://bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq"}));
  EXPECT_FALSE(Add("k3", {"https://ipfs.io/ipfs/" + a}));

  // k2 goes: b has no key left and is unpinned by the collection that
  // follows; a stays for k1.
  base::test::TestFuture<bool> removed;
  pins_->RemovePins("k2", removed.GetCallback());
  EXPECT_TRUE(removed.Get());
  EXPECT_EQ(*Record().FindListByDottedPath("recursive." + a), Keys({"k1"}));
  // Once its last key is gone the CID's entry disappears from the record, rather than staying with
  // an empty list.
  EXPECT_FALSE(Record().FindListByDottedPath("recursive." + b));
  // Removal changes only the record; the node still has both pins until the delayed collection
  // runs.
  EXPECT_EQ(2u, NodePins().size());
  // Covers the 50 ms delay and the time the collection job itself takes on the node.
  test::RunLoopFor(base::Milliseconds(400));
  EXPECT_EQ(NodePins(), (GetPinsResult{{a, "recursive"}}));
}

TEST_F(IpfsLocalPinServiceTest, JobsAnswerInTheOrderTheyCameAndResetClearsEverything) {
  // A repository with content, and the node down.
  ASSERT_TRUE(profile_->LaunchAndWaitUntilItAnswers());
  base::test::TestFuture<bool> down;
  // Stopping the node makes the first job below launch it again, so the later ones pile up behind
  // it in the queue.
  service().ShutdownDaemon(down.GetCallback());
  ASSERT_TRUE(down.Get());
  const std::string a = AddContent("a.html", "<p>a</p>");
  ASSERT_FALSE(a.empty());
  std::vector<std::string> answers;
  base::test::TestFuture<bool> last;
  // Queued while the node starts; answered one after another once it does.
  pins_->AddPins("k1", {"ipfs://" + a},
                 base::BindOnce([](std::vector<std::string>* answers,
                                   bool ok) { answers->push_back(ok ? "add" : "add failed"); },
                                &answers));
  pins_->ValidatePins("k1", {"ipfs://" + a},
                      base::BindOnce(
                          [](std::vector<std::string>* answers, std::optional<bool> ok) {
                            // No answer and a false answer both count as not pinned; only a
                            // definite true passes.
                            answers->push_back(ok && *ok ? "pinned" : "not pinned");
                          },
                          &answers));
  pins_->RemovePins("k1", base::BindOnce(
                              [](std::vector<std::string>* answers, bool ok) {
                                answers->push_back(ok ? "removed" : "remove failed");
                              },
                              &answers));
  // The answer is ignored because k1 has already been removed, and whether the node still has the
  // pin depends on whether the collection has run.
  pins_->ValidatePins("k1", {"ipfs://" + a}, base::BindOnce([](std::optional<bool>) {}));
  // Removing a key that is already gone still succeeds. As the last job queued, its answer means
  // that the ones before it have been answered, so answers is complete and no longer written to.
  pins_->RemovePins("k1", last.GetCallback());
  EXPECT_TRUE(last.Get());
  EXPECT_EQ((std::vector<std::string>{"add", "pinned", "removed"}), answers);

  ASSERT_TRUE(Add("k1", {"ipfs://" + a}));
  ASSERT_TRUE(Add("k2", {"ipfs://" + AddContent("b.html", "<p>b</p>")}));
  // The node program works on the repository only while the node is down.
  base::test::TestFuture<bool> stopped;
  service().ShutdownDaemon(stopped.GetCallback());
  ASSERT_TRUE(stopped.Get());
  base::test::TestFuture<bool> reset;
  pins_->Reset(reset.GetCallback());
  EXPECT_TRUE(reset.Get());
  // Reset drops the two dictionaries as well, unlike an AddPins without URLs, which creates them.
  EXPECT_TRUE(Record().empty());
  base::test::TestFuture<std::optional<std::string>> listed;
  service().ListRecursivePinsByCommand(listed.GetCallback());
  // A failed command gives no value, so this has to hold before the empty output can be read as no
  // recursive pins left.
  ASSERT_TRUE(listed.Get().has_value());
  EXPECT_EQ("", *listed.Get());
  // The queue is fresh: the next job launches the node again.
  EXPECT_TRUE(Add("k1", {"ipfs://" + a}));
  EXPECT_EQ(*Record().FindListByDottedPath("recursive." + a), Keys({"k1"}));
}

TEST_F(IpfsLocalPinServiceTest, AFailedLaunchKeepsTheJobsAndTheNextJobRetriesOldestFirst) {
  // A node program the service refuses to run: the launch fails.
  profile_->prefs().SetFilePath(kIpfsBinaryPathPref, base::FilePath("/bin/sh"));
  std::vector<std::string> answers;
  pins_->AddPins("k1", {}, base::BindOnce([](std::vector<std::string>* answers, bool ok) {
                   answers->push_back(ok ? "add" : "add failed");
                 }, &answers));
  test::RunLoopFor(base::Milliseconds(300));
  // A failed launch does not answer the job with false; the callback stays unanswered and the job
  // stays in the queue.
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(service().IsDaemonLaunched());

  profile_->prefs().SetFilePath(kIpfsBinaryPathPref, program_.path());
  base::test::TestFuture<bool> removed;
  // Nothing retries on its own here: queueing this second job sets off the new launch, now with a
  // program that runs.
  pins_->RemovePins("k1", removed.GetCallback());
  EXPECT_TRUE(removed.Get());
  // The older add was answered before the removal, which shows that the kept job ran first.
  EXPECT_EQ(std::vector<std::string>{"add"}, answers);
}

}  // namespace
}  // namespace ipfs
