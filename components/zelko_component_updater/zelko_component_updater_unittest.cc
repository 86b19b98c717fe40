/*
 * Tests the updater from registration to files on disk, against a local update server. The base
 * fixture points the components directory into a temporary folder, then builds the service, the
 * global on-demand updater and the delegate; destroying and creating them again stands for a
 * browser restart. Install tests sign real packages and watch ready calls, events and files, while
 * the other fixture tests use made-up keys and look at the requests the server saw. The
 * configurator, scheduler and file-reading tests run without the server.
 */
#include <openssl/sha.h>

#include <atomic>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "components/component_updater/component_installer.h"
#include "components/component_updater/component_updater_paths.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/id_util.h"
#include "components/crx_file/test/crx_test_util.h"
#include "components/prefs/testing_pref_service.h"
#include "components/update_client/persisted_data.h"
#include "components/update_client/test/update_test_server.h"
#include "components/update_client/update_checker.h"
#include "components/zelko_component_updater/dat_file_util.h"
#include "components/zelko_component_updater/sequential_update_checker.h"
#include "components/zelko_component_updater/zelko_component.h"
#include "components/zelko_component_updater/zelko_component_installer.h"
#include "components/zelko_component_updater/zelko_component_updater_delegate.h"
#include "components/zelko_component_updater/zelko_component_updater_service_factory.h"
#include "components/zelko_component_updater/zelko_configurator.h"
#include "components/zelko_component_updater/zelko_on_demand_updater.h"
#include "components/zelko_component_updater/zelko_services_key.h"
#include "base/test/required_tool.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace zelko_component_updater {
namespace {

using component_updater::ComponentUpdateService;
using component_updater::OnDemandUpdater;
using Events = update_client::UpdateClient::Observer::Events;

// Writes each byte as two digits, high half first: 0xa7 gives 10 and 7, so "a7". The 32-byte
// digest becomes 64 characters.
std::string Sha256Hex(const std::string& data) {
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(data.data()), data.size(), digest);
  std::string hex;
  for (uint8_t b : digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

// The raw form of the digest, as installer policies and CrxComponent::pk_hash hold it.
std::vector<uint8_t> Sha256(std::string_view data) {
  std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
  SHA256(reinterpret_cast<const uint8_t*>(data.data()), data.size(), digest.data());
  return digest;
}

using update_client::SeenCheck;
using UpdateServer = update_client::UpdateTestServer;

// A consumer that records every ready version.
class TestComponent : public ZelkoComponent {
 public:
  struct Ready {
    std::string id;
    base::FilePath dir;
    std::string manifest;
    // How many update checks the server had received when the version was reported. Comparing it
    // with an earlier count tells whether the version came from disk or needed a check.
    size_t checks_seen;
  };
  TestComponent(Delegate* delegate, UpdateServer* server)
      : ZelkoComponent(delegate), server_(server) {}

  // Each ready call ends one run of the loop, so waiting for several versions takes several
  // rounds. Returns at once if enough versions have been recorded already.
  void WaitForReady(size_t count) {
    while (ready_.size() < count) {
      base::RunLoop loop;
      quit_ = loop.QuitClosure();
      loop.Run();
    }
  }
  const std::vector<Ready>& ready() const { return ready_; }

 protected:
  void OnComponentReady(const std::string& id, const base::FilePath& dir,
                        const std::string& manifest) override {
    // Recorded before the loop is told to quit, so WaitForReady() finds the new size when it looks
    // again.
    ready_.push_back({id, dir, manifest, server_->check_count()});
    // Null when nobody is waiting, for instance when a version arrives during UpdateNow(). Moving
    // the closure out makes it null again, so a second ready call does not run it twice.
    if (quit_) {
      std::move(quit_).Run();
    }
  }

 private:
  UpdateServer* const server_;
  std::vector<Ready> ready_;
  base::OnceClosure quit_;
};

// A platform component (not one of the product's).
class PlatformPolicy : public component_updater::ComponentInstallerPolicy {
 public:
  // Takes the hash directly instead of a key, so a test can give the component whatever id it
  // needs. IsZelkoComponent() is not overridden, which makes the updater treat it as a platform
  // component.
  explicit PlatformPolicy(std::vector<uint8_t> hash) : hash_(std::move(hash)) {}
  bool VerifyInstallation(const base::Value::Dict&, const base::FilePath&) const override {
    return true;
  }
  bool SupportsGroupPolicyEnabledComponentUpdates() const override { return true; }
  bool RequiresNetworkEncryption() const override { return false; }
  update_client::CrxInstaller::Result OnCustomInstall(const base::Value::Dict&,
                                                      const base::FilePath&) override {
    return update_client::CrxInstaller::Result(0);
  }
  void OnCustomUninstall() override {}
  void ComponentReady(const base::Version&, const base::FilePath&, base::Value::Dict) override {}
  // Built from the same hash as GetHash(), so directory and id agree.
  base::FilePath GetRelativeInstallDir() const override {
    return base::FilePath(crx_file::id_util::GenerateIdFromHash(hash_));
  }
  void GetHash(std::vector<uint8_t>* hash) const override { *hash = hash_; }
  std::string GetName() const override { return "platform"; }
  component_updater::InstallerAttributes GetInstallerAttributes() const override { return {}; }

 private:
  std::vector<uint8_t> hash_;
};

class EventRecorder : public update_client::UpdateClient::Observer {
 public:
  void OnEvent(Events event, const std::string& id) override { events.emplace_back(event, id); }
  // Matches event and id together, so events of other components do not disturb the count. The
  // total covers the whole test; callers that repeat an update compare with an earlier count.
  size_t Count(Events event, const std::string& id) const {
    return std::count(events.begin(), events.end(), std::make_pair(event, id));
  }
  std::vector<std::pair<Events, std::string>> events;
};

class ZelkoComponentUpdaterTest : public testing::Test {
 protected:
  // The directory override and the preferences have to be in place before CreateService(), which
  // uses both, and the server has to be running because its URL goes into the command line.
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    components_root_ = temp_.GetPath().AppendASCII("components");
    ASSERT_TRUE(base::PathService::Override(component_updater::DIR_COMPONENT_USER,
                                            components_root_));
    RegisterComponentUpdaterLocalStatePrefs(local_state_.registry());
    ASSERT_TRUE(server_.Start());
    network_ = network::NetworkURLLoaderFactory::Create();
    CreateService();
  }

  void TearDown() override {
    DestroyService();
    // Lets tasks left over from the service finish while the temporary directory and the other
    // members still exist.
    task_environment_.RunUntilIdle();
    // The override is process-wide and would otherwise reach into the next test.
    base::PathService::RemoveOverrideForTests(component_updater::DIR_COMPONENT_USER);
  }

  // May be called again after DestroyService(). Preferences, installed files and the server are
  // kept in between, so the new service starts from what the old one left. The initial delay of
  // 86400 seconds is one day, which leaves on-demand requests as the source of checks.
  void CreateService() {
    base::CommandLine cmdline(base::CommandLine::NO_PROGRAM);
    // No periodic check during a test.
    cmdline.AppendSwitchASCII(kComponentUpdaterSwitch,
                              "url-source=" + server_.update_url().spec() + ",initial-delay=86400");
    cus_ = CreateComponentUpdateService(&cmdline, &local_state_, network_, temp_.GetPath());
    // Needed for ZelkoComponent, whose registration callback asks for its update through the
    // global updater.
    SetGlobalComponentUpdateService(&cus_->GetOnDemandUpdater());
    delegate_ = std::make_unique<ZelkoComponentUpdaterDelegate>(cus_.get(), &local_state_, "en-US");
    cus_->AddObserver(&events_);
  }

  void DestroyService() {
    // Null when a test has destroyed the service itself before TearDown(), or when SetUp() stopped
    // early because a tool is missing.
    if (cus_) {
      cus_->RemoveObserver(&events_);
    }
    // Cleared first, so that a late update request cannot reach an updater that is being
    // destroyed. The delegate follows, because it points into the service, and the service goes
    // last.
    SetGlobalComponentUpdateService(nullptr);
    delegate_.reset();
    cus_.reset();
  }

  // Returns the result of the whole call. A component that fails to install does not show here:
  // the call still gives NONE, and the failure appears as a COMPONENT_UPDATE_ERROR event.
  update_client::Error UpdateNow(const std::vector<std::string>& ids) {
    base::test::TestFuture<update_client::Error> done;
    cus_->GetOnDemandUpdater().OnDemandUpdate(ids, OnDemandUpdater::Priority::FOREGROUND,
                                              done.GetCallback());
    EXPECT_TRUE(done.Wait());
    return done.Get();
  }

  // Registration ends on the main sequence after a scan on the thread pool, so the ids appear with
  // a delay. The limit of 100 rounds turns a missing registration into a failed assertion instead
  // of an endless wait. Surplus components fail as well, since the count must match exactly.
  void WaitForRegistrations(size_t count) {
    for (int i = 0; i < 100 && cus_->GetComponentIDs().size() < count; ++i) {
      task_environment_.RunUntilIdle();
    }
    ASSERT_EQ(count, cus_->GetComponentIDs().size());
  }

  // Declared first and therefore destroyed last, because the members below may post tasks until
  // they are gone.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_;
  base::FilePath components_root_;
  TestingPrefServiceSimple local_state_;
  UpdateServer server_;
  scoped_refptr<network::NetworkURLLoaderFactory> network_;
  std::unique_ptr<ComponentUpdateService> cus_;
  std::unique_ptr<ZelkoComponentUpdaterDelegate> delegate_;
  // Lives through a service restart, so its events add up over both services.
  EventRecorder events_;
};

// Real packages, signed by the openssl command line.
class ZelkoComponentInstallTest : public ZelkoComponentUpdaterTest {
 protected:
  void SetUp() override {
    // Checked before the base class sets anything up. TearDown() still runs after a skip and copes
    // with the missing service.
    if (!crx_file::test::HaveCrxTools()) {
      SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: CRX packages cannot be made");
    }
    ZelkoComponentUpdaterTest::SetUp();
    keys_ = temp_.GetPath().AppendASCII("keys");
    ASSERT_TRUE(base::CreateDirectory(keys_));
    ASSERT_TRUE(crx_file::test::GenerateRsaKey(key_a()));
    ASSERT_TRUE(crx_file::test::GenerateRsaKey(key_b()));
    // The component under test belongs to key a. Key b is a valid key too, but packages signed
    // with it alone must be refused for this component.
    der_a_ = *crx_file::test::PublicKeyDer(key_a());
    id_a_ = *crx_file::test::IdFromOpenssl(key_a());
  }

  base::FilePath key_a() const { return keys_.AppendASCII("a.pem"); }
  base::FilePath key_b() const { return keys_.AppendASCII("b.pem"); }

  // A package of version `version` holding "1/list.txt" with `list`.
  std::string MakePackage(const std::string& version, const std::string& list,
                          crx_file::test::CrxSpec spec) {
    // Packages of the same version share this folder, and a later call overwrites its files. The
    // package itself gets a serial number, so earlier packages stay as they were.
    const base::FilePath content = temp_.GetPath().AppendASCII("content-" + version);
    EXPECT_TRUE(base::CreateDirectory(content.AppendASCII("1")));
    // For version "1.0.0" this writes {"manifest_version":2,"name":"Test","version":"1.0.0"}. It
    // holds no "key" entry, so a key found after the installation was put there by the installer
    // policy.
    EXPECT_TRUE(base::WriteFile(content.AppendASCII("manifest.json"),
                                R"({"manifest_version":2,"name":"Test","version":")" + version +
                                    R"("})"));
    EXPECT_TRUE(base::WriteFile(content.AppendASCII("1").AppendASCII("list.txt"), list));
    // Replaces whatever directory the caller set; callers choose the keys, the extra entries and
    // the damage.
    spec.dir = content;
    const base::FilePath out = temp_.GetPath().AppendASCII("pkg-" + std::to_string(serial_++));
    EXPECT_TRUE(crx_file::test::MakeCrx(spec, out));
    std::string bytes;
    EXPECT_TRUE(base::ReadFileToString(out, &bytes));
    return bytes;
  }

  // A file that cannot be read fails the test with its path, but the test goes on with the text it
  // has.
  std::string Read(const base::FilePath& path) {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(path, &text)) << path.value();
    return text;
  }

  base::FilePath keys_;
  std::string der_a_;
  std::string id_a_;
  int serial_ = 0;
};

TEST_F(ZelkoComponentInstallTest, ChecksDownloadsVerifiesUnpacksAndReportsReady) {
  const std::string key = base::Base64Encode(der_a_);
  server_.SetOffer(id_a_, "1.0.0", MakePackage("1.0.0", "a.test\n", {.keys = {key_a()}}));
  TestComponent component(delegate_.get(), &server_);
  // Registering is enough to start the download: once it is done, the callback requests the
  // update, so the test makes no explicit request.
  component.Register("Test Component", id_a_, key);
  component.WaitForReady(1);

  const TestComponent::Ready& ready = component.ready()[0];
  EXPECT_EQ(id_a_, ready.id);
  // The layout consumers rely on: components root, then the id, then the version.
  const base::FilePath dir = components_root_.AppendASCII(id_a_).AppendASCII("1.0.0");
  EXPECT_EQ(dir, ready.dir);
  EXPECT_EQ("a.test\n", Read(dir.AppendASCII("1").AppendASCII("list.txt")));
  std::optional<base::Value::Dict> manifest = base::JSONReader::ReadDict(ready.manifest);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(key, *manifest->FindString("key"));
  // The file on disk holds the key too, pretty-printed.
  const std::string on_disk = Read(dir.AppendASCII("manifest.json"));
  EXPECT_NE(std::string::npos, on_disk.find("\n"));
  EXPECT_EQ(key, *base::JSONReader::ReadDict(on_disk)->FindString("key"));
  // The installed version is recorded once the update client finishes.
  update_client::PersistedData persisted(&local_state_);
  // The ready call comes before the update client has stored the version, so the test polls, for
  // at most 100 rounds, instead of reading the preference once.
  for (int i = 0; i < 100 && !persisted.GetProductVersion(id_a_).IsValid(); ++i) {
    task_environment_.RunUntilIdle();
  }
  EXPECT_EQ("1.0.0", persisted.GetProductVersion(id_a_).GetString());

  // After a restart the installed version is handed over before any check.
  const size_t checks_before = server_.check_count();
  // This destroys the delegate too, so `component` must not be used to register or unregister from
  // here on; a new component takes the new delegate.
  DestroyService();
  CreateService();
  TestComponent again(delegate_.get(), &server_);
  again.Register("Test Component", id_a_, key);
  again.WaitForReady(1);
  EXPECT_EQ(dir, again.ready()[0].dir);
  // An equal count shows that the version was found on disk and reported before the server was
  // asked.
  EXPECT_EQ(checks_before, again.ready()[0].checks_seen);
}

TEST_F(ZelkoComponentInstallTest, RefusedPackagesLeaveTheInstalledVersionAlone) {
  const std::string key = base::Base64Encode(der_a_);
  server_.SetOffer(id_a_, "1.0.0", MakePackage("1.0.0", "v1\n", {.keys = {key_a()}}));
  TestComponent component(delegate_.get(), &server_);
  component.Register("Test Component", id_a_, key);
  component.WaitForReady(1);
  const base::FilePath root = components_root_.AppendASCII(id_a_);
  const base::FilePath v1 = root.AppendASCII("1.0.0");
  const std::string v1_manifest = Read(v1.AppendASCII("manifest.json"));

  // Built once and used three times: as the source of the truncated package, for the announced
  // hash, and as the sound update at the end.
  const std::string good_v2 = MakePackage("2.0.0", "v2\n", {.keys = {key_a()}});
  const std::string truncated = good_v2.substr(0, good_v2.size() - 100);
  // `hash` replaces the announced hash of the package. The first truncated case announces the
  // damaged file itself, so a hash comparison passes and the package has to be refused for its
  // content. The second announces the hash of the whole file, so the download does not match.
  struct Case {
    const char* what;
    std::string package;
    std::optional<std::string> hash;
  } cases[] = {
      {"bad signature", MakePackage("2.0.0", "v2\n", {.keys = {key_a()}, .corrupt_signature = true})},
      {"wrong key", MakePackage("2.0.0", "v2\n", {.keys = {key_b()}})},
      {"truncated, announced as such", truncated},
      {"truncated, not the announced file", truncated, Sha256Hex(good_v2)},
      {"escaping entry", MakePackage("2.0.0", "v2\n",
                                     {.keys = {key_a()}, .entries = {"../escaped.txt=evil"}})},
      {"absolute entry", MakePackage("2.0.0", "v2\n",
                                     {.keys = {key_a()}, .entries = {"/tmp/escaped.txt=evil"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_.SetOffer(id_a_, "2.0.0", c.package, c.hash);
    // The count grows with every case, so each one compares with its own starting value.
    const size_t errors = events_.Count(Events::COMPONENT_UPDATE_ERROR, id_a_);
    EXPECT_EQ(update_client::Error::NONE, UpdateNow({id_a_}));
    EXPECT_EQ(errors + 1, events_.Count(Events::COMPONENT_UPDATE_ERROR, id_a_));
    // Still the one call for version 1.0.0: a refused package must not be reported to the
    // consumer.
    EXPECT_EQ(1u, component.ready().size());
    EXPECT_FALSE(base::PathExists(root.AppendASCII("2.0.0")));
    // An entry starting with "../" lands one level above the folder it is unpacked into. The three
    // checks cover the component's folder, the components root and the user-data folder.
    EXPECT_FALSE(base::PathExists(root.AppendASCII("escaped.txt")));
    EXPECT_FALSE(base::PathExists(components_root_.AppendASCII("escaped.txt")));
    EXPECT_FALSE(base::PathExists(temp_.GetPath().AppendASCII("escaped.txt")));
    EXPECT_EQ(v1_manifest, Read(v1.AppendASCII("manifest.json")));
    EXPECT_EQ("v1\n", Read(v1.AppendASCII("1").AppendASCII("list.txt")));
    update_client::CrxUpdateItem item;
    // The component stays registered after the error, which lets the next case offer another
    // package.
    ASSERT_TRUE(cus_->GetComponentDetails(id_a_, &item));
    EXPECT_EQ(update_client::ComponentState::kUpdateError, item.state);
  }
  EXPECT_FALSE(base::PathExists(base::FilePath("/tmp/escaped.txt")));

  // A sound version 2 still installs afterwards.
  server_.SetOffer(id_a_, "2.0.0", good_v2);
  // A failed update must not block later ones: the same id and version now come with a good
  // package. The ready call has arrived by the time UpdateNow() returns, so no further wait is
  // needed.
  EXPECT_EQ(update_client::Error::NONE, UpdateNow({id_a_}));
  ASSERT_EQ(2u, component.ready().size());
  EXPECT_EQ(root.AppendASCII("2.0.0"), component.ready()[1].dir);
  EXPECT_EQ("v2\n", Read(root.AppendASCII("2.0.0").AppendASCII("1").AppendASCII("list.txt")));
  // Version 1 stays until the next start, which hands over version 2 and
  // drops version 1.
  EXPECT_TRUE(base::PathExists(v1));
  DestroyService();
  CreateService();
  TestComponent again(delegate_.get(), &server_);
  again.Register("Test Component", id_a_, key);
  again.WaitForReady(1);
  EXPECT_EQ(root.AppendASCII("2.0.0"), again.ready()[0].dir);
  EXPECT_FALSE(base::PathExists(v1));
}

TEST_F(ZelkoComponentInstallTest, ComponentGoneBeforeReadyHearsNothing) {
  const std::string key = base::Base64Encode(der_a_);
  server_.SetOffer(id_a_, "1.0.0", MakePackage("1.0.0", "a\n", {.keys = {key_a()}}));
  {
    // Destroyed at the end of this block, while its registration is still under way. The
    // registration callback holds the delegate and not the component, so it completes normally.
    TestComponent component(delegate_.get(), &server_);
    component.Register("Test Component", id_a_, key);
  }
  WaitForRegistrations(1);
  EXPECT_EQ(update_client::Error::NONE, UpdateNow({id_a_}));
  // The package is installed although its consumer is gone. The ready callback then finds a null
  // weak pointer and returns, instead of calling into a destroyed object.
  EXPECT_EQ(1u, events_.Count(Events::COMPONENT_UPDATED, id_a_));
}

TEST_F(ZelkoComponentUpdaterTest, ComponentIdsComeFromTheKey) {
  if (!crx_file::test::HaveCrxTools()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl is missing");
  }
  const base::FilePath pem = temp_.GetPath().AppendASCII("k.pem");
  ASSERT_TRUE(crx_file::test::GenerateRsaKey(pem));
  const std::string der = *crx_file::test::PublicKeyDer(pem);
  // The policy is used by itself, without a service. DoNothing() is there because the constructor
  // refuses a null callback.
  ZelkoComponentInstallerPolicy policy("n", base::Base64Encode(der), base::DoNothing());
  // Compares the policy's id with one computed separately by the test helper from the same key
  // file.
  EXPECT_EQ(*crx_file::test::IdFromOpenssl(pem), policy.GetRelativeInstallDir().value());
  std::vector<uint8_t> hash;
  policy.GetHash(&hash);
  EXPECT_EQ(Sha256(der), hash);
  EXPECT_TRUE(policy.IsZelkoComponent());
  // A key that is not base64 names the component after the empty key.
  ZelkoComponentInstallerPolicy bad("n", "not base64!", base::DoNothing());
  EXPECT_EQ(crx_file::id_util::GenerateId(""), bad.GetRelativeInstallDir().value());
}

// Ids of `count` product components with made-up keys.
std::vector<std::pair<std::string, std::string>> ProductKeys(int count) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (int i = 0; i < count; ++i) {
    // The raw text plays the part of the decoded key. The id is made from the raw text and the
    // registration gets its base64 form; the policy decodes that and arrives at the same id.
    const std::string raw = "product-key-" + std::to_string(i);
    keys.emplace_back(crx_file::id_util::GenerateId(raw), base::Base64Encode(raw));
  }
  return keys;
}

TEST_F(ZelkoComponentUpdaterTest, ProductComponentsAreCheckedTogetherOthersAlone) {
  auto product = ProductKeys(3);
  for (const auto& [id, key] : product) {
    // Registers without a ZelkoComponent, so no registration callback asks for an update and the
    // server sees just the checks this test requests.
    RegisterComponent(cus_.get(), "product", key, base::DoNothing(), base::DoNothing());
  }
  std::vector<std::string> platform_ids;
  for (const char* seed : {"platform-1", "platform-2"}) {
    std::vector<uint8_t> hash = Sha256(seed);
    platform_ids.push_back(crx_file::id_util::GenerateIdFromHash(hash));
    base::MakeRefCounted<component_updater::ComponentInstaller>(
        std::make_unique<PlatformPolicy>(hash))
        ->Register(cus_.get(), base::DoNothing());
  }
  // Three product and two platform components.
  WaitForRegistrations(5);

  // Mixed order in; the product's three go first, in their own order.
  EXPECT_EQ(update_client::Error::NONE,
            UpdateNow({platform_ids[0], product[0].first, product[1].first, platform_ids[1],
                       product[2].first}));
  const std::vector<SeenCheck> checks = server_.checks();
  // One request for the three product components together and one for each of the two platform
  // components.
  ASSERT_EQ(3u, checks.size());
  EXPECT_EQ((std::vector<std::string>{product[0].first, product[1].first, product[2].first}),
            checks[0].app_ids);
  EXPECT_EQ(std::vector<std::string>{platform_ids[0]}, checks[1].app_ids);
  EXPECT_EQ(std::vector<std::string>{platform_ids[1]}, checks[2].app_ids);
  // A set drops duplicates, so a size of three at the end proves that each request had its own
  // session id.
  std::set<std::string> sessions;
  for (const SeenCheck& check : checks) {
    EXPECT_EQ(GetZelkoServicesKey(), check.headers.at("ZelkoServiceKey"));
    EXPECT_EQ(64u, check.headers.at("ZelkoServiceKey").size());
    EXPECT_EQ("-126.2.0.37", check.headers.at("X-Goog-Update-Updater"));
    EXPECT_EQ("fg", check.headers.at("X-Goog-Update-Interactivity"));
    // Rebuilds the header value from the ids in the request body, joined by commas in the same
    // order.
    std::string joined;
    for (const std::string& id : check.app_ids) {
      joined += (joined.empty() ? "" : ",") + id;
    }
    EXPECT_EQ(joined, check.headers.at("X-Goog-Update-AppId"));
    const base::Value::Dict& request = check.request;
    EXPECT_EQ("", *request.FindString("@updater"));
    EXPECT_EQ("stable", *request.FindString("prodchannel"));
    EXPECT_EQ("stable", *request.FindString("updaterchannel"));
    EXPECT_EQ("126.2.0.37", *request.FindString("prodversion"));
    EXPECT_EQ("126.2.0.37", *request.FindString("updaterversion"));
    EXPECT_EQ("", *request.FindString("dlpref"));
    EXPECT_EQ(true, request.FindBool("ismachine"));
    // Find() returns null for an absent entry, so these two must be missing altogether, unlike the
    // entries above that are present with an empty value.
    EXPECT_FALSE(request.Find("domainjoined"));
    EXPECT_FALSE(request.Find("updater"));
    EXPECT_EQ("Mac OS X", *request.FindDict("os")->FindString("platform"));
    for (const base::Value& app : *request.FindList("app")) {
      EXPECT_EQ("", *app.GetDict().FindString("lang"));
    }
    sessions.insert(*request.FindString("sessionid"));
  }
  EXPECT_EQ(3u, sessions.size());
  for (const auto& [id, key] : product) {
    // The server has no offer for these ids, so the check succeeds and each component hears once
    // that there is nothing new.
    EXPECT_EQ(1u, events_.Count(Events::COMPONENT_NOT_UPDATED, id));
  }
}

TEST_F(ZelkoComponentUpdaterTest, FailingRequestEndsTheChain) {
  auto product = ProductKeys(1);
  RegisterComponent(cus_.get(), "product", product[0].second, base::DoNothing(),
                    base::DoNothing());
  std::vector<std::string> platform_ids;
  for (const char* seed : {"platform-1", "platform-2"}) {
    std::vector<uint8_t> hash = Sha256(seed);
    platform_ids.push_back(crx_file::id_util::GenerateIdFromHash(hash));
    base::MakeRefCounted<component_updater::ComponentInstaller>(
        std::make_unique<PlatformPolicy>(hash))
        ->Register(cus_.get(), base::DoNothing());
  }
  WaitForRegistrations(3);
  // The product component goes first and its check succeeds; the failure hits the second request,
  // for the first platform component.
  server_.FailCheckNumber(2);
  EXPECT_EQ(update_client::Error::UPDATE_CHECK_ERROR,
            UpdateNow({product[0].first, platform_ids[0], platform_ids[1]}));
  // The third request is never sent and nothing of the first is kept.
  EXPECT_EQ(2u, server_.check_count());
  for (const std::string& id : {product[0].first, platform_ids[0], platform_ids[1]}) {
    // All three components report the error, including the product component whose own check was
    // answered. The results of a chain count together or not at all.
    EXPECT_EQ(1u, events_.Count(Events::COMPONENT_UPDATE_ERROR, id)) << id;
    EXPECT_EQ(0u, events_.Count(Events::COMPONENT_NOT_UPDATED, id)) << id;
  }
}

TEST_F(ZelkoComponentUpdaterTest, AppIdHeaderNamesAtMostThirty) {
  // One more than the header takes, the smallest number that shows the limit.
  auto product = ProductKeys(31);
  for (const auto& [id, key] : product) {
    RegisterComponent(cus_.get(), "product", key, base::DoNothing(), base::DoNothing());
  }
  WaitForRegistrations(31);
  std::vector<std::string> ids;
  for (const auto& [id, key] : product) {
    ids.push_back(id);
  }
  EXPECT_EQ(update_client::Error::NONE, UpdateNow(ids));
  const std::vector<SeenCheck> checks = server_.checks();
  ASSERT_EQ(1u, checks.size());
  // The limit concerns the header alone: the request body still carries all 31 components.
  EXPECT_EQ(31u, checks[0].app_ids.size());
  std::string first_thirty;
  for (size_t i = 0; i < 30; ++i) {
    // The comma goes before each id except the first, so the text has no trailing separator.
    first_thirty += (i ? "," : "") + checks[0].app_ids[i];
  }
  EXPECT_EQ(first_thirty, checks[0].headers.at("X-Goog-Update-AppId"));
}

TEST_F(ZelkoComponentUpdaterTest, RefusedPlatformComponentsAreNeverRegistered) {
  for (const std::string& id : component_updater::ComponentInstaller::RefusedComponentIds()) {
    SCOPED_TRACE(id);
    std::vector<uint8_t> hash(32, 0);
    for (size_t i = 0; i < 16; ++i) {
      // Turns an id back into the hash it came from. Letters 'a' to 'p' stand for 0 to 15 and two
      // letters make a byte: "dk" gives 3 and 10, so 0x3a. The 32 letters fill 16 bytes; the rest
      // of the hash does not enter the id.
      hash[i] = static_cast<uint8_t>(((id[2 * i] - 'a') << 4) | (id[2 * i + 1] - 'a'));
    }
    bool ran = false;
    base::MakeRefCounted<component_updater::ComponentInstaller>(
        std::make_unique<PlatformPolicy>(hash))
        ->Register(cus_.get(), base::BindLambdaForTesting([&] { ran = true; }));
    task_environment_.RunUntilIdle();
    // A refused component does not run its registration callback, so a caller waiting for it would
    // hear nothing.
    EXPECT_FALSE(ran);
  }
  EXPECT_TRUE(cus_->GetComponentIDs().empty());
  EXPECT_TRUE(base::IsDirectoryEmpty(components_root_));
}

// The installed-version scan runs on the pool; a service destroyed before its
// answer comes back must not be touched by it.
TEST_F(ZelkoComponentUpdaterTest, ServiceGoneBeforeRegistrationFinishesIsLeftAlone) {
  bool ran = false;
  base::MakeRefCounted<component_updater::ComponentInstaller>(
      std::make_unique<PlatformPolicy>(Sha256("a platform component")))
      ->Register(cus_.get(), base::BindLambdaForTesting([&] { ran = true; }));
  // Destroyed without running any task in between, so the answer of the scan cannot have been
  // handled yet.
  DestroyService();
  // Now the late answer arrives. `ran` is captured by reference and is still in scope here.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ran);
}

TEST_F(ZelkoComponentUpdaterTest, OnDemandUpdateWithAnUnknownIdUpdatesNothing) {
  auto product = ProductKeys(1);
  RegisterComponent(cus_.get(), "product", product[0].second, base::DoNothing(),
                    base::DoNothing());
  WaitForRegistrations(1);
  base::test::TestFuture<update_client::Error> done;
  // The second id has the right form but belongs to no registered component. One such id refuses
  // the whole call, the registered one included.
  cus_->GetOnDemandUpdater().OnDemandUpdate({product[0].first, std::string(32, 'a')},
                                            OnDemandUpdater::Priority::FOREGROUND,
                                            done.GetCallback());
  // The refusal is reported through a posted task: the callback has not run when OnDemandUpdate()
  // returns, so callers need not expect to be re-entered.
  EXPECT_FALSE(done.IsReady());
  ASSERT_TRUE(done.Wait());
  EXPECT_EQ(update_client::Error::INVALID_ARGUMENT, done.Get());
  // The ids are checked before anything is sent.
  EXPECT_EQ(0u, server_.check_count());
  EXPECT_FALSE(delegate_->Unregister(std::string(32, 'b')));
  EXPECT_TRUE(delegate_->Unregister(product[0].first));
}

TEST(ZelkoConfiguratorTest, NextCheckDelay) {
  // Text that is not a plain whole number falls back to 18000 seconds, the 5 hours used without
  // the switch. A sign is accepted but spaces on either side are not. 2147483647 is the largest
  // value taken; one more overflows and falls back. Zero and negative values are passed on
  // unchanged.
  struct Case {
    const char* value;
    int64_t seconds;
  } cases[] = {
      {"60", 60},       {"word", 18000},        {"+7", 7},           {" 7", 18000},
      {"7 ", 18000},    {"", 18000},            {"-5", -5},          {"0", 0},
      {"+", 18000},     {"2147483647", 2147483647}, {"2147483648", 18000},
      {"-2147483648", -2147483648LL},
  };
  for (const Case& c : cases) {
    base::CommandLine cmdline(base::CommandLine::NO_PROGRAM);
    cmdline.AppendSwitchASCII(kComponentUpdateIntervalSwitch, c.value);
    EXPECT_EQ(base::Seconds(c.seconds), ParseNextCheckDelay(cmdline)) << c.value;
  }
  base::CommandLine none(base::CommandLine::NO_PROGRAM);
  EXPECT_EQ(base::Hours(5), ParseNextCheckDelay(none));
}

TEST(ZelkoConfiguratorTest, Answers) {
  base::test::TaskEnvironment task_environment;
  TestingPrefServiceSimple local_state;
  update_client::PersistedData::RegisterPrefs(local_state.registry());
  base::CommandLine plain(base::CommandLine::NO_PROGRAM);
  // No URL loader is needed, since the test reads settings and sends no request.
  auto config = base::MakeRefCounted<ZelkoConfigurator>(&plain, &local_state, nullptr,
                                                        base::FilePath("/data"));
  EXPECT_EQ(base::Seconds(60), config->InitialDelay());
  EXPECT_EQ(base::Hours(5), config->NextCheckDelay());
  EXPECT_EQ(base::Minutes(30), config->OnDemandDelay());
  EXPECT_EQ(base::Minutes(15), config->UpdateDelay());
  EXPECT_EQ("", config->GetProdId());
  EXPECT_EQ("stable", config->GetChannel());
  EXPECT_EQ("Mac OS X", config->GetOSLongName());
  EXPECT_TRUE(config->ExtraRequestParams().empty());
  EXPECT_FALSE(config->EnabledCupSigning());
  EXPECT_FALSE(config->IsPerUserInstall());
  EXPECT_FALSE(config->IsMachineExternallyManaged().has_value());
  EXPECT_TRUE(config->GetUpdaterStateProvider().Run(true).empty());
  // Lies below the user-data directory given to the constructor. The second configurator gets no
  // directory and therefore has no cache path.
  EXPECT_EQ(base::FilePath("/data/component_crx_cache"), config->GetCrxCachePath());
  EXPECT_EQ(1u, config->PingUrl().size());

  base::CommandLine fast(base::CommandLine::NO_PROGRAM);
  // One switch carries several options, separated by commas. "fast-update" shortens the delays
  // from 60 to 10 seconds and from 30 minutes to 2 seconds, and "url-source" replaces the update
  // URL.
  fast.AppendSwitchASCII(kComponentUpdaterSwitch,
                         "fast-update,disable-pings,test-request,url-source=http://127.0.0.1:9/u");
  auto fast_config = base::MakeRefCounted<ZelkoConfigurator>(&fast, &local_state, nullptr);
  EXPECT_EQ(base::Seconds(10), fast_config->InitialDelay());
  EXPECT_EQ(base::Seconds(2), fast_config->OnDemandDelay());
  EXPECT_TRUE(fast_config->PingUrl().empty());
  EXPECT_EQ(std::vector<GURL>{GURL("http://127.0.0.1:9/u")}, fast_config->UpdateUrl());
  EXPECT_EQ((std::map<std::string, std::string>{{"testrequest", "1"}, {"testsource", "dev"}}),
            fast_config->ExtraRequestParams());
  EXPECT_FALSE(fast_config->GetCrxCachePath().has_value());
}

// Records update requests; answers each at once.
class CountingUpdateClient : public update_client::UpdateClient {
 public:
  void AddObserver(Observer*) override {}
  void RemoveObserver(Observer*) override {}
  void Update(const std::vector<std::string>& ids, CrxDataCallback crx_data_callback,
              CrxStateChangeCallback, bool is_foreground, update_client::Callback callback) override {
    updates.push_back({ids, is_foreground});
    // Runs the callback before Update() returns, so a round takes no time and the test measures
    // the scheduler's own delays.
    std::move(callback).Run(update_client::Error::NONE);
  }
  bool IsUpdating(const std::string&) const override { return false; }
  bool GetCrxUpdateState(const std::string&, update_client::CrxUpdateItem*) const override {
    return false;
  }
  void Stop() override {}
  // Each entry holds the ids of one request and whether it was made in the foreground.
  std::vector<std::pair<std::vector<std::string>, bool>> updates;

 private:
  // Private because the object is reference-counted: releasing the last reference destroys it.
  ~CountingUpdateClient() override = default;
};

TEST(ZelkoComponentSchedulerTest, ChecksAtTheConfiguredInterval) {
  struct Case {
    // "60" is read as seconds; "word" is no number and shows that the 5-hour fallback reaches the
    // scheduler.
    const char* interval;
    base::TimeDelta expected;
  } cases[] = {{"60", base::Minutes(1)}, {"word", base::Hours(5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    // The clock moves when FastForwardBy() is called, so five hours pass at once. Each case has
    // its own environment, created before the service so that its timers use this clock.
    base::test::TaskEnvironment task_environment{
        base::test::TaskEnvironment::TimeSource::MOCK_TIME};
    TestingPrefServiceSimple local_state;
    update_client::PersistedData::RegisterPrefs(local_state.registry());
    base::CommandLine cmdline(base::CommandLine::NO_PROGRAM);
    cmdline.AppendSwitchASCII(kComponentUpdateIntervalSwitch, c.interval);
    auto config = base::MakeRefCounted<ZelkoConfigurator>(&cmdline, &local_state, nullptr);
    auto client = base::MakeRefCounted<CountingUpdateClient>();
    auto cus = component_updater::ComponentUpdateServiceFactory(config, client);
    // Filled in by hand and registered directly, which skips the installer's scan; the component
    // is known at once and the timing starts from a fixed point.
    update_client::CrxComponent component;
    component.pk_hash = Sha256("scheduled");
    component.version = base::Version("1.0");
    component.installer = base::MakeRefCounted<component_updater::ComponentInstaller>(
        std::make_unique<PlatformPolicy>(component.pk_hash));
    ASSERT_TRUE(cus->RegisterComponent(component));

    // The first check comes after the initial delay, in the background.
    task_environment.FastForwardBy(base::Seconds(59));
    EXPECT_TRUE(client->updates.empty());
    task_environment.FastForwardBy(base::Seconds(1));
    ASSERT_EQ(1u, client->updates.size());
    // False means a background request, which separates scheduled checks from on-demand ones.
    EXPECT_FALSE(client->updates[0].second);
    // Stops one second short of the interval, at 59 seconds for "60" and at 4:59:59 for "word", so
    // an early check would be noticed.
    task_environment.FastForwardBy(c.expected - base::Seconds(1));
    EXPECT_EQ(1u, client->updates.size());
    task_environment.FastForwardBy(base::Seconds(1));
    EXPECT_EQ(2u, client->updates.size());
    // A whole further interval brings exactly one more check, so the timer repeats without
    // drifting.
    task_environment.FastForwardBy(c.expected);
    EXPECT_EQ(3u, client->updates.size());
  }
}

TEST(DATFileUtilTest, ReadsWholeFilesOnly) {
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const base::FilePath missing = temp.GetPath().AppendASCII("missing.dat");
  const base::FilePath empty = temp.GetPath().AppendASCII("empty.dat");
  const base::FilePath data = temp.GetPath().AppendASCII("data.dat");
  ASSERT_TRUE(base::WriteFile(empty, ""));
  // The length is given explicitly because the data starts with a zero byte, which would end an
  // ordinary C string. The readers must keep such bytes.
  const std::string bytes("\x00\x01binary\xff", 9);
  ASSERT_TRUE(base::WriteFile(data, bytes));
  // A missing file and an empty one give the same empty result, so a caller cannot tell them apart
  // from the data.
  EXPECT_TRUE(GetDATFileData(missing).empty());
  EXPECT_TRUE(GetDATFileData(empty).empty());
  EXPECT_EQ(DATFileDataBuffer(bytes.begin(), bytes.end()), GetDATFileData(data));
  EXPECT_EQ("", GetDATFileAsString(missing));
  EXPECT_EQ("", GetDATFileAsString(empty));
  EXPECT_EQ(bytes, GetDATFileAsString(data));

  // A file that says it is larger than what it gives (as kernel attribute
  // files do) is an error, not data padded with zeros.
  const base::FilePath short_file("/sys/devices/system/cpu/online");
  int64_t size = 0;
  std::string actual;
  // Runs the check just where such a file exists and really gives fewer bytes than its stated
  // size; elsewhere this part passes without testing anything.
  if (base::GetFileSize(short_file, &size) && base::ReadFileToString(short_file, &actual) &&
      static_cast<int64_t>(actual.size()) < size) {
    EXPECT_TRUE(GetDATFileData(short_file).empty());
  }
}

}  // namespace
}  // namespace zelko_component_updater
