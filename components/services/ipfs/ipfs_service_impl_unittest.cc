// The utility-side IPFS service against the test node program, run as a
// real child process on loopback ports.
#include "components/services/ipfs/ipfs_service_impl.h"

#include <signal.h>
#include <stdlib.h>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/test/required_tool.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/services/ipfs/ipfs_service_utils.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace ipfs {
namespace {

using test::IsLoopbackPortOpen;
using test::ReadTextFile;
using test::WaitForLoopbackPort;

// One profile's node: its repository and ports.
struct Profile {
  base::FilePath data_root;
  int api_port = 0;
  int gateway_port = 0;
};

class IpfsServiceImplTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(base::FilePath("/usr/bin/python3"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
    }
    ASSERT_TRUE(program_.IsValid());
    setenv("TEST_NODE_START_DELAY_MS", "400", 1);
  }
  void TearDown() override {
    unsetenv("TEST_NODE_START_DELAY_MS");
    unsetenv("TEST_NODE_INIT_FAILS");
  }

  Profile MakeProfile(const std::string& name) {
    Profile profile;
    profile.data_root = program_.root().Append(name).Append("zelko_ipfs");
    EXPECT_TRUE(base::CreateDirectory(profile.data_root));
    profile.api_port = test::PickFreeLoopbackPort();
    profile.gateway_port = test::PickFreeLoopbackPort();
    return profile;
  }

  mojom::IpfsNodeConfigPtr ConfigFor(const Profile& profile) {
    auto config = mojom::IpfsNodeConfig::New();
    config->node_program_path = program_.path();
    config->config_path = profile.data_root.Append("config");
    config->data_root = profile.data_root;
    config->api_port = base::NumberToString(profile.api_port);
    config->gateway_port = base::NumberToString(profile.gateway_port);
    config->swarm_port = base::NumberToString(test::PickFreeLoopbackPort());
    config->storage_max = "1GB";
    config->allowed_api_origins = std::vector<std::string>{"redoze-extension://companion"};
    return config;
  }

  // Launch through the interface; (result, pid).
  static std::pair<bool, int64_t> Launch(mojo::Remote<mojom::IpfsService>& remote,
                                         mojom::IpfsNodeConfigPtr config) {
    base::test::TestFuture<bool, int64_t> launched;
    remote->StartDaemon(std::move(config), launched.GetCallback());
    return {launched.Get<0>(), launched.Get<1>()};
  }

  base::test::TaskEnvironment task_environment_;
  test::TestNodeProgram program_;
};

TEST_F(IpfsServiceImplTest, FirstLaunchInitialisesPatchesAndStartsTheDaemon) {
  Profile profile = MakeProfile("Default");
  mojo::Remote<mojom::IpfsService> remote;
  IpfsServiceImpl service(remote.BindNewPipeAndPassReceiver());
  auto [launched, pid] = Launch(remote, ConfigFor(profile));
  ASSERT_TRUE(launched);
  ASSERT_GT(pid, 0);
  // The node refuses connections while it starts, then serves both ports.
  EXPECT_FALSE(IsLoopbackPortOpen(profile.api_port));
  ASSERT_TRUE(WaitForLoopbackPort(profile.api_port, base::Seconds(20)));
  ASSERT_TRUE(WaitForLoopbackPort(profile.gateway_port, base::Seconds(5)));

  std::optional<base::Value::Dict> config =
      base::JSONReader::ReadDict(ReadTextFile(profile.data_root.Append("config")));
  ASSERT_TRUE(config);
  EXPECT_EQ(*config->FindStringByDottedPath("Addresses.API"),
            "/ip4/127.0.0.1/tcp/" + base::NumberToString(profile.api_port));
  EXPECT_NE(config->FindStringByDottedPath("Identity.PrivKey"), nullptr);
  std::optional<base::Value> args =
      base::JSONReader::Read(ReadTextFile(profile.data_root.Append("daemon_args.json")));
  ASSERT_TRUE(args && args->is_list());
  EXPECT_EQ(args->GetList(), base::Value::List()
                                 .Append("daemon")
                                 .Append("--migrate=true")
                                 .Append("--enable-gc")
                                 .Append("--agent-version-suffix=zelko"));
  EXPECT_EQ(ReadTextFile(profile.data_root.Append("repo.lock")), base::NumberToString(pid));
  EXPECT_EQ(ReadTextFile(profile.data_root.Append(kDaemonPidFileName)), base::NumberToString(pid));

  // A second launch skips "init" (the identity stays), stops the first
  // daemon and starts another.
  auto [relaunched, second_pid] = Launch(remote, ConfigFor(profile));
  ASSERT_TRUE(relaunched);
  EXPECT_NE(second_pid, pid);
  EXPECT_FALSE(base::IsProcessAlive(static_cast<base::ProcessId>(pid)));
  std::optional<base::Value::Dict> again =
      base::JSONReader::ReadDict(ReadTextFile(profile.data_root.Append("config")));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again->FindStringByDottedPath("Identity.PrivKey"),
            *config->FindStringByDottedPath("Identity.PrivKey"));

  remote->StopDaemon();
  EXPECT_EQ(Launch(remote, ConfigFor(profile)), std::make_pair(false, int64_t{-1}));
  EXPECT_FALSE(base::IsProcessAlive(static_cast<base::ProcessId>(second_pid)));
}

TEST_F(IpfsServiceImplTest, ACrashIsReportedOnceAndShutdownEndsOnlyThatNode) {
  Profile first_profile = MakeProfile("Default");
  Profile second_profile = MakeProfile("Profile 1");
  mojo::Remote<mojom::IpfsService> first_remote;
  mojo::Remote<mojom::IpfsService> second_remote;
  IpfsServiceImpl first(first_remote.BindNewPipeAndPassReceiver());
  IpfsServiceImpl second(second_remote.BindNewPipeAndPassReceiver());

  base::test::TestFuture<int64_t> crashed;
  first_remote->NotifyOnDaemonCrash(crashed.GetCallback());
  auto [launched, pid] = Launch(first_remote, ConfigFor(first_profile));
  ASSERT_TRUE(launched);
  auto [second_launched, second_pid] = Launch(second_remote, ConfigFor(second_profile));
  ASSERT_TRUE(second_launched);
  ASSERT_TRUE(WaitForLoopbackPort(second_profile.api_port, base::Seconds(20)));

  ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGKILL), 0);
  EXPECT_EQ(crashed.Get(), pid);
  EXPECT_TRUE(base::IsProcessAlive(static_cast<base::ProcessId>(second_pid)));

  // A relaunch over the lock the killed node left works; its end after
  // Shutdown is not reported to a new handler.
  auto [relaunched, new_pid] = Launch(first_remote, ConfigFor(first_profile));
  ASSERT_TRUE(relaunched);
  ASSERT_TRUE(WaitForLoopbackPort(first_profile.api_port, base::Seconds(20)));
  bool reported_after_shutdown = false;
  first_remote->NotifyOnDaemonCrash(base::BindOnce(
      [](bool* reported, int64_t) { *reported = true; }, &reported_after_shutdown));
  first_remote->StopDaemon();
  test::RunLoopFor(base::Milliseconds(300));
  EXPECT_FALSE(base::IsProcessAlive(static_cast<base::ProcessId>(new_pid)));
  EXPECT_FALSE(reported_after_shutdown);
  // The other profile's node runs on, still answering.
  EXPECT_TRUE(base::IsProcessAlive(static_cast<base::ProcessId>(second_pid)));
  EXPECT_TRUE(IsLoopbackPortOpen(second_profile.api_port));

  // Dropping the connection ends the second node too.
  second_remote.reset();
  test::RunLoopFor(base::Milliseconds(100));
  EXPECT_FALSE(base::IsProcessAlive(static_cast<base::ProcessId>(second_pid)));
}

TEST_F(IpfsServiceImplTest, AStaleLockEndsOnlyTheDaemonThisServiceRecorded) {
  Profile profile = MakeProfile("Default");
  Profile other = MakeProfile("Profile 1");
  // A node of another profile, started from the same program, and a process
  // whose id is recorded but that is not this program's daemon.
  base::LaunchOptions other_options;
  other_options.environment["IPFS_PATH"] = other.data_root.value();
  other_options.silence_stdout = true;
  ASSERT_TRUE(base::GetAppOutputWithTimeout({program_.path().value(), "init"}, other_options,
                                            base::Seconds(30), 1 << 20));
  // On ports of its own, as that profile's service would have set them.
  const base::FilePath other_config = other.data_root.Append("config");
  std::optional<std::string> patched =
      PatchNodeConfig(ReadTextFile(other_config), *ConfigFor(other));
  ASSERT_TRUE(patched);
  ASSERT_TRUE(base::WriteFile(other_config, *patched));
  base::Process other_node =
      base::LaunchProcess({program_.path().value(), "daemon"}, other_options);
  ASSERT_TRUE(other_node.IsValid());
  base::Process stranger = base::LaunchProcess({"/bin/sleep", "60"}, {});
  ASSERT_TRUE(base::WriteFile(profile.data_root.Append("repo.lock"), "stale"));
  ASSERT_TRUE(base::WriteFile(profile.data_root.Append(kDaemonPidFileName),
                              base::NumberToString(stranger.Pid())));
  {
    mojo::Remote<mojom::IpfsService> remote;
    IpfsServiceImpl service(remote.BindNewPipeAndPassReceiver());
    auto [launched, pid] = Launch(remote, ConfigFor(profile));
    ASSERT_TRUE(launched);
    EXPECT_TRUE(base::IsProcessAlive(stranger.Pid()));
    EXPECT_TRUE(base::IsProcessAlive(other_node.Pid()));
    ASSERT_TRUE(WaitForLoopbackPort(profile.api_port, base::Seconds(20)));
  }
  // This time the recorded daemon is one of ours that outlived its service
  // (its lock is in place): it is ended before the new one starts.
  base::LaunchOptions options;
  options.environment["IPFS_PATH"] = profile.data_root.value();
  options.silence_stdout = true;
  base::Process leftover = base::LaunchProcess({program_.path().value(), "daemon"}, options);
  ASSERT_TRUE(base::WriteFile(profile.data_root.Append(kDaemonPidFileName),
                              base::NumberToString(leftover.Pid())));
  for (int i = 0; i < 200 && !base::PathExists(profile.data_root.Append("repo.lock")); ++i) {
    test::RunLoopFor(base::Milliseconds(10));
  }
  {
    mojo::Remote<mojom::IpfsService> remote;
    IpfsServiceImpl service(remote.BindNewPipeAndPassReceiver());
    auto [launched, pid] = Launch(remote, ConfigFor(profile));
    ASSERT_TRUE(launched);
    EXPECT_FALSE(base::IsProcessAlive(leftover.Pid()));
    EXPECT_TRUE(base::IsProcessAlive(other_node.Pid()));
    ASSERT_TRUE(WaitForLoopbackPort(profile.api_port, base::Seconds(20)));
  }
  EXPECT_TRUE(stranger.Terminate(base::Seconds(5)));
  EXPECT_TRUE(other_node.Terminate(base::Seconds(5)));
}

TEST_F(IpfsServiceImplTest, FailedStepsAnswerMinusOneAndLeaveTheConfigAlone) {
  struct Case {
    const char* name;
    const char* config_text;  // null: no configuration file (init runs)
    bool init_fails;
  } cases[] = {
      {"init fails", nullptr, true},
      {"config is not JSON", "{\"Identity\": {\"PrivKey\": \"secret\"", false},
      {"config is a list", "[]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile profile = MakeProfile(c.name);
    if (c.config_text) {
      ASSERT_TRUE(base::WriteFile(profile.data_root.Append("config"), c.config_text));
    }
    if (c.init_fails) {
      setenv("TEST_NODE_INIT_FAILS", "1", 1);
    }
    mojo::Remote<mojom::IpfsService> remote;
    IpfsServiceImpl service(remote.BindNewPipeAndPassReceiver());
    EXPECT_EQ(Launch(remote, ConfigFor(profile)), std::make_pair(false, int64_t{-1}));
    unsetenv("TEST_NODE_INIT_FAILS");
    if (c.config_text) {
      EXPECT_EQ(ReadTextFile(profile.data_root.Append("config")), c.config_text);
    }
    EXPECT_FALSE(base::PathExists(profile.data_root.Append("repo.lock")));
  }
  // A node program that cannot start: false with 0.
  Profile profile = MakeProfile("broken program");
  ASSERT_TRUE(base::WriteFile(profile.data_root.Append("config"), "{}"));
  mojom::IpfsNodeConfigPtr config = ConfigFor(profile);
  config->node_program_path = program_.root().Append("missing");
  mojo::Remote<mojom::IpfsService> remote;
  IpfsServiceImpl service(remote.BindNewPipeAndPassReceiver());
  // "shutdown" of a missing program does not start: the launch stops there.
  EXPECT_EQ(Launch(remote, std::move(config)), std::make_pair(false, int64_t{-1}));
}

}  // namespace
}  // namespace ipfs
