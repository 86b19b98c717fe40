// The profile's IPFS service with an outside node implementation as its
// node program: the JavaScript IPFS node (npm "ipfs", test/js), started by
// the utility-side launcher as a real child process and kept to the
// loopback interface (no bootstrap peers, no local discovery, no preload).
// Where that node answers differently from the node the browser ships with,
// the difference is written down here as what the browser sees.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/process/process.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/test/required_tool.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "components/ipfs/import/ipfs_import_worker.h"
#include "components/ipfs/ipfs_cid.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "components/ipfs/test/ipfs_service_test_environment.h"
#include "components/ipfs/test/test_node_program.h"
#include "gtest/gtest.h"
#include "url/origin.h"

namespace ipfs {
namespace {

// Starting the JavaScript node (loading its modules, opening its
// repository) takes seconds, more on a loaded machine.
constexpr base::TimeDelta kNodeStartBound = base::Seconds(90);

class IpfsServiceJsNodeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(base::FilePath("/usr/bin/node"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("node (the JavaScript IPFS node) is missing");
    }
    if (!base::PathExists(test::JavaScriptNodeModules().Append("ipfs/src/cli.js"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("npm package ipfs: run `npm ci` in components/ipfs/test/js");
    }
    ASSERT_TRUE(program_.IsValid());
    profile_ = std::make_unique<test::IpfsServiceTestEnvironment>(program_, "Default");
  }

  IpfsService& service() { return profile_->service(); }

  // Launches the node and waits (bounded) until its API answers.
  bool LaunchAndWait() {
    base::test::TestFuture<bool> launched;
    service().LaunchDaemon(launched.GetCallback());
    if (!launched.Get()) {
      return false;
    }
    const GURL api = service().api_server();
    return test::WaitForLoopbackPort(api.EffectiveIntPort(), kNodeStartBound);
  }

  // The node program's own output for a command (it talks to the running
  // daemon through the repository's "api" file).
  std::string Command(const std::vector<std::string>& args) {
    base::test::TestFuture<std::optional<std::string>> output;
    service().ExecuteNodeCommand(args, output.GetCallback());
    return output.Get().value_or("<failed>");
  }

  static std::vector<std::string> Lines(const std::string& text) {
    return base::SplitString(text, "\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  }

  std::pair<ImportedData, ImportState> ImportText(const std::string& text) {
    base::test::TestFuture<const ImportedData&, ImportState> imported;
    service().ImportTextToIpfs(text, "site.test", imported.GetCallback());
    return {imported.Get<0>(), imported.Get<1>()};
  }

  base::test::TaskEnvironment task_environment_;
  test::TestNodeProgram program_{test::kJavaScriptNodeFileName,
                                 test::TestNodeProgram::Kind::kJavaScriptNode};
  std::unique_ptr<test::IpfsServiceTestEnvironment> profile_;
};

TEST_F(IpfsServiceJsNodeTest, TheServiceRunsTheNodeOnItsPortsAndImportsIntoItsFiles) {
  ASSERT_TRUE(LaunchAndWait());
  ASSERT_TRUE(service().IsDaemonLaunched());

  // The node runs on the configuration exactly as the browser wrote it (the
  // launcher edits nothing before the daemon starts): the API and gateway on
  // the service's loopback ports, the swarm list, the local gateway's form
  // and the origins the browser allows; the node's own "init" gave no
  // bootstrap peers.
  const std::string api_port = base::NumberToString(service().api_server().EffectiveIntPort());
  const std::string gateway_port = base::NumberToString(service().gateway().EffectiveIntPort());
  std::optional<base::Value> config =
      base::JSONReader::Read(test::ReadTextFile(profile_->data_root().Append("config")));
  ASSERT_TRUE(config && config->is_dict());
  const base::Value::Dict& dict = config->GetDict();
  EXPECT_EQ(*dict.FindStringByDottedPath("Addresses.API"), "/ip4/127.0.0.1/tcp/" + api_port);
  EXPECT_EQ(*dict.FindStringByDottedPath("Addresses.Gateway"),
            "/ip4/127.0.0.1/tcp/" + gateway_port);
  ASSERT_TRUE(dict.FindListByDottedPath("Addresses.Swarm"));
  EXPECT_EQ(6u, dict.FindListByDottedPath("Addresses.Swarm")->size());
  EXPECT_TRUE(dict.FindDictByDottedPath("Gateway.PublicGateways.localhost"));
  EXPECT_EQ("1h", *dict.FindStringByDottedPath("Datastore.GCPeriod"));
  const base::Value::List* origins =
      dict.FindListByDottedPath("API.HTTPHeaders.Access-Control-Allow-Origin");
  ASSERT_TRUE(origins);
  ASSERT_FALSE(origins->empty());
  EXPECT_EQ("redoze-extension://fpeoodllldobpkbkabpblcfaogecpndd", (*origins)[0].GetString());
  EXPECT_EQ(url::Origin::Create(service().api_server()).Serialize(),
            origins->back().GetString());
  EXPECT_TRUE(dict.FindList("Bootstrap")->empty());

  // The node's own view of those addresses and of its repository, through
  // the browser's calls (each carrying the API's origin, which the node
  // accepts because the browser listed it).
  base::test::TestFuture<bool, const AddressesConfig&> addresses;
  service().GetAddressesConfig(addresses.GetCallback());
  ASSERT_TRUE(addresses.Get<0>());
  EXPECT_EQ("/ip4/127.0.0.1/tcp/" + api_port, addresses.Get<1>().api);
  EXPECT_EQ("/ip4/127.0.0.1/tcp/" + gateway_port, addresses.Get<1>().gateway);
  EXPECT_EQ(6u, addresses.Get<1>().swarm.size());
  // This node answers the repository's counts as decimal texts where the
  // browser's node answers numbers: both are read.
  base::test::TestFuture<bool, const RepoStats&> stats;
  service().GetRepoStats(stats.GetCallback());
  ASSERT_TRUE(stats.Get<0>());
  EXPECT_FALSE(stats.Get<1>().path.empty());
  EXPECT_FALSE(stats.Get<1>().version.empty());
  EXPECT_GT(stats.Get<1>().storage_max, 0u);

  base::test::TestFuture<bool, const std::vector<std::string>&> peers;
  service().GetConnectedPeers(peers.GetCallback());
  ASSERT_TRUE(peers.Get<0>());
  EXPECT_TRUE(peers.Get<1>().empty());
  base::test::TestFuture<std::optional<NodeInfo>> info;
  service().GetNodeInfo(info.GetCallback());
  ASSERT_TRUE(info.Get());
  EXPECT_TRUE(base::StartsWith(info.Get()->version, "js-ipfs/")) << info.Get()->version;
  EXPECT_FALSE(info.Get()->id.empty());

  // A selected text: added, copied into the dated folder of the node's
  // files, and served back byte for byte.
  const std::string text = "words selected on a page\nwith a second line";
  auto [data, state] = ImportText(text);
  ASSERT_EQ(state, ImportState::kSuccess);
  EXPECT_TRUE(IsValidCID(data.hash)) << data.hash;
  EXPECT_EQ(Command({"cat", data.hash}), text);
  EXPECT_FALSE(data.directory.empty());
  EXPECT_NE(Command({"files", "ls", data.directory}).find(data.filename), std::string::npos);

  // A folder: the multipart body's directory parts make one tree whose
  // files read back under their relative paths.
  const base::FilePath folder = program_.root().Append("site");
  ASSERT_TRUE(base::CreateDirectory(folder.Append("img")));
  ASSERT_TRUE(base::WriteFile(folder.Append("index.html"), "<p>index</p>"));
  ASSERT_TRUE(base::WriteFile(folder.Append("img").Append("a.svg"), "<svg/>"));
  base::test::TestFuture<const ImportedData&, ImportState> tree;
  service().ImportDirectoryToIpfs(folder, "", tree.GetCallback());
  ASSERT_EQ(tree.Get<1>(), ImportState::kSuccess);
  const std::string root = tree.Get<0>().hash;
  EXPECT_EQ(Command({"cat", "/ipfs/" + root + "/index.html"}), "<p>index</p>");
  EXPECT_EQ(Command({"cat", "/ipfs/" + root + "/img/a.svg"}), "<svg/>");
}

// Each test starts a node of its own, which takes long: as suites of their
// own they can run side by side (the test command runs suites in shards).
class IpfsServiceJsNodePinsTest : public IpfsServiceJsNodeTest {};
class IpfsServiceJsNodeKeysTest : public IpfsServiceJsNodeTest {};

TEST_F(IpfsServiceJsNodePinsTest, PinsKeepTheirKindAndGarbageCollectionRemovesTheRest) {
  ASSERT_TRUE(LaunchAndWait());
  auto [kept, kept_state] = ImportText("kept by a pin");
  ASSERT_EQ(kept_state, ImportState::kSuccess);
  // The node's own add without a pin: collected later.
  const base::FilePath loose = program_.root().Append("loose.txt");
  ASSERT_TRUE(base::WriteFile(loose, "not pinned"));
  const std::string loose_cid(base::TrimWhitespaceASCII(
      Command({"add", "--quiet", "--pin=false", loose.value()}), base::TRIM_ALL));
  ASSERT_TRUE(IsValidCID(loose_cid)) << loose_cid;

  struct Case {
    bool recursive;
    const char* type;
  } cases[] = {{false, "direct"}, {true, "recursive"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    base::test::TestFuture<std::optional<AddPinResult>> pinned;
    service().AddPin({kept.hash}, c.recursive, pinned.GetCallback());
    ASSERT_TRUE(pinned.Get().has_value());
    EXPECT_EQ(pinned.Get()->recursive, c.recursive);
    EXPECT_EQ(pinned.Get()->pins, std::vector<std::string>{kept.hash});
    base::test::TestFuture<std::optional<GetPinsResult>> pins;
    service().GetPins(std::vector<std::string>{kept.hash}, "all", true, pins.GetCallback());
    ASSERT_TRUE(pins.Get().has_value());
    EXPECT_EQ(pins.Get()->at(kept.hash), c.type);
  }
  const size_t blocks_before = Lines(Command({"refs", "local"})).size();
  base::test::TestFuture<bool, const std::string&> collected;
  service().RunGarbageCollection(collected.GetCallback());
  ASSERT_TRUE(collected.Get<0>()) << collected.Get<1>();
  // The loose block went; the pinned text is still there.
  EXPECT_LT(Lines(Command({"refs", "local"})).size(), blocks_before);
  EXPECT_EQ(Command({"cat", kept.hash}), "kept by a pin");

  base::test::TestFuture<std::optional<RemovePinResult>> removed;
  service().RemovePin({kept.hash}, removed.GetCallback());
  ASSERT_TRUE(removed.Get().has_value());
  EXPECT_EQ(*removed.Get(), RemovePinResult{kept.hash});
  base::test::TestFuture<std::optional<GetPinsResult>> recursive;
  service().GetPins(std::nullopt, "recursive", true, recursive.GetCallback());
  ASSERT_TRUE(recursive.Get().has_value());
  EXPECT_EQ(recursive.Get()->count(kept.hash), 0u);
}

TEST_F(IpfsServiceJsNodeKeysTest, IpnsKeysAreMadeListedAndRemovedAndTheNodeEndsAlone) {
  ASSERT_TRUE(LaunchAndWait());
  IpnsKeysManager* keys = service().GetIpnsKeysManager();
  ASSERT_TRUE(keys);
  base::test::TestFuture<bool> loaded;
  keys->LoadKeys(loaded.GetCallback());
  ASSERT_TRUE(loaded.Get());
  // This node lists every key twice; the browser's map has each once.
  EXPECT_EQ(keys->GetKeys().size(), 1u);
  EXPECT_EQ(keys->GetKeys().count("self"), 1u);

  base::test::TestFuture<bool, const std::string&, const std::string&> made;
  keys->GenerateKey("pages", made.GetCallback());
  ASSERT_TRUE(made.Get<0>());
  EXPECT_EQ(made.Get<1>(), "pages");
  EXPECT_EQ(keys->GetKeys().at("pages"), made.Get<2>());
  // Asked again for a name it has, the browser answers the key it knows.
  base::test::TestFuture<bool, const std::string&, const std::string&> again;
  keys->GenerateKey("pages", again.GetCallback());
  EXPECT_TRUE(again.Get<0>());
  EXPECT_EQ(again.Get<2>(), made.Get<2>());

  base::test::TestFuture<const std::string&, bool> removed;
  keys->RemoveKey("pages", removed.GetCallback());
  EXPECT_TRUE(removed.Get<1>());
  EXPECT_EQ(keys->GetKeys().count("pages"), 0u);
  base::test::TestFuture<bool> reloaded;
  keys->LoadKeys(reloaded.GetCallback());
  ASSERT_TRUE(reloaded.Get());
  EXPECT_EQ(keys->GetKeys().count("pages"), 0u);

  // Shutdown ends this node and frees its ports.
  const base::ProcessId pid = static_cast<base::ProcessId>(service().daemon_pid());
  ASSERT_GT(pid, 0);
  base::test::TestFuture<bool> down;
  service().ShutdownDaemon(down.GetCallback());
  ASSERT_TRUE(down.Get());
  EXPECT_FALSE(service().IsDaemonLaunched());
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return !test::IsLoopbackPortOpen(service().api_server().EffectiveIntPort()); },
      base::Seconds(30)));

  // This node's command line has no "key rotate": the bare command ends
  // well having done nothing (the identity stays), and the switch that
  // keeps the old key is refused.
  const std::string identity = test::ReadTextFile(profile_->data_root().Append("config"));
  base::test::TestFuture<bool> rotated;
  service().RotateKey(rotated.GetCallback());
  EXPECT_TRUE(rotated.Get());
  std::optional<base::Value> before = base::JSONReader::Read(identity);
  std::optional<base::Value> after =
      base::JSONReader::Read(test::ReadTextFile(profile_->data_root().Append("config")));
  ASSERT_TRUE(before && after);
  EXPECT_EQ(*before->GetDict().FindStringByDottedPath("Identity.PeerID"),
            *after->GetDict().FindStringByDottedPath("Identity.PeerID"));
  base::test::TestFuture<bool> rotated_keeping;
  service().RotateKey("previous", rotated_keeping.GetCallback());
  EXPECT_FALSE(rotated_keeping.Get());
}

}  // namespace
}  // namespace ipfs
