/*
 * Drives an ad-block service through real files, prefs and a loopback download, then asks it which
 * requests it blocks. The fixture installs component directories on disk, starts the service with
 * the main thread as its engine sequence, and separates two ways of waiting: Blocks() drains the
 * main thread alone, while Settle() also runs the pool and waits for downloads. Calling Blocks()
 * before Settle() therefore shows the old engines, and calling it afterwards shows the new ones.
 * Files, prefs and the image directory have to be in place before StartService(). Further tests
 * cover component registration and the kept engine images.
 */
#include <cstring>
#include <span>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/component_updater/component_updater_paths.h"
#include "components/component_updater/component_updater_service.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_component_installer.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "components/talvex_shields/browser/ad_block_engine_image_store.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"
#include "components/download/public/background_service/background_download_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "components/talvex_shields/browser/ad_block_subscription_service_manager.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/common/pref_names.h"
#include "components/talvex_shields/engine/serialization/engine_image.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "services/network/network_url_loader_factory.h"
#include "url/gurl.h"

namespace talvex_shields {
namespace {

// A regional list of the test catalogue, with a key of its own.
constexpr char kRegionalUuid[] = "33333333-0000-0000-0000-000000000001";
constexpr char kRegionalComponentId[] = "canpafmihheekbockdalnnocdgifcjob";
constexpr char kRegionalPublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAoxp0qaLfa0mVno7BMXjDYI+paPpgDBcuie4TUpCABgURwO"
    "Vs6s2cGkh4LnfPG9YtB/Zm27D9/ZHLpcZHQmeYD2U0+zmKv8+VfLMRETqSaOPPi0nfgDgXMWeTbOz2ozPezp4mseYx"
    "BRgAcPUiSTAu5BDSWtaHE6DY8vI9jBtIPvxaJLWvRQCzJbwBVim71QUMVxZZ84Pny0+jslYWafALKrd1JrhpTWmIQA"
    "w2yC22OhBq1q99GXZfR32F8G1sEVokBkWrgGhDdBJWve7hyj+t+XeEDx1MZMGYJzzCRtLp0Pk/e4ENdXHJWbDDH/3T"
    "rdDwiRl6PQhiQ6iaYH6Oh1TwDwIDAQAB";

// Records registrations and on-demand updates.
class FakeComponentUpdateService : public component_updater::ComponentUpdateService,
                                   public component_updater::OnDemandUpdater {
 public:
  void AddObserver(Observer*) override {}
  void RemoveObserver(Observer*) override {}
  // Keyed by app_id, so registering the same component again replaces its entry and
  // GetComponentIDs() lists it once.
  bool RegisterComponent(const update_client::CrxComponent& component) override {
    components_[component.app_id] = component;
    names_[component.app_id] = component.name;
    return true;
  }
  // The id is noted even when nothing was registered under it; the return value tells whether an
  // entry was really removed.
  bool UnregisterComponent(const std::string& id) override {
    unregistered_.push_back(id);
    return components_.erase(id) > 0;
  }
  std::vector<std::string> GetComponentIDs() const override {
    std::vector<std::string> ids;
    for (const auto& [id, component] : components_) {
      ids.push_back(id);
    }
    return ids;
  }
  bool GetComponentDetails(const std::string&, update_client::CrxUpdateItem*) const override {
    return false;
  }
  // The fake is its own on-demand updater, so requests made through this reference land in
  // on_demand_ of the same object.
  OnDemandUpdater& GetOnDemandUpdater() override { return *this; }
  void OnDemandUpdate(const std::vector<std::string>& ids, Priority priority,
                      update_client::Callback callback) override {}
  void OnDemandUpdate(const std::string& id, Priority priority,
                      update_client::Callback callback) override {
    // Only foreground requests are recorded, so a test that finds an id in on_demand_ also knows
    // the priority. The callback is dropped without being run.
    if (priority == Priority::FOREGROUND) {
      on_demand_.push_back(id);
    }
  }

  // Components registered now: an entry goes away on UnregisterComponent().
  std::map<std::string, update_client::CrxComponent> components_;
  // Names stay here after a component is unregistered; components_ loses its entry then.
  std::map<std::string, std::string> names_;
  std::vector<std::string> unregistered_;
  std::vector<std::string> on_demand_;
};

// The engine sequence is the main thread and pool tasks (the engine builds,
// the file reads) wait for the test, so a check can run while a rebuild is
// outstanding.
class AdBlockServiceSourcesTest : public testing::Test {
 protected:
  AdBlockServiceSourcesTest() {
    // The prefs must be registered before a service reads them, and a test may set them before
    // StartService().
    RegisterAdBlockLocalStatePrefs(local_state_.registry());
    EXPECT_TRUE(components_dir_.CreateUniqueTempDir());
    EXPECT_TRUE(profile_dir_.CreateUniqueTempDir());
    EXPECT_TRUE(base::PathService::Override(component_updater::DIR_COMPONENT_USER,
                                            components_dir_.GetPath()));
    // Lists come through a real background download service over the
    // loopback server.
    download_service_ = std::make_unique<download::BackgroundDownloadService>(
        profile_dir_.GetPath().Append("Download Service"),
        network::NetworkURLLoaderFactory::Create());
    // The manager gets a raw pointer to the download service, so the service has to outlive it;
    // the destructor resets them in that order.
    download_manager_ = AdBlockSubscriptionDownloadManager::Create(
        download_service_.get(),
        base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  }

  ~AdBlockServiceSourcesTest() override {
    // Users go before what they use: the ad-block service, then the download manager, then the
    // download service. The final run lets tasks they left behind finish while the temporary
    // directories, the prefs and the fake updater still exist.
    service_.reset();
    download_manager_.reset();
    download_service_.reset();
    env_.RunUntilIdle();
    (void)base::PathService::RemoveOverrideForTests(component_updater::DIR_COMPONENT_USER);
  }

  // An installed version of a component, as the updater leaves it.
  base::FilePath Install(const std::string& component_id, const std::string& version,
                         const std::string& file, const std::string& contents) {
    // The layout is component id, then version, so two versions of one component lie side by side:
    // installing 1.0.1 leaves the files of 1.0.0 where they are.
    const base::FilePath dir = components_dir_.GetPath().Append(component_id).Append(version);
    EXPECT_TRUE(base::CreateDirectory(dir));
    EXPECT_TRUE(base::WriteFile(dir.Append("manifest.json"),
                                "{\"version\": \"" + version + "\"}"));
    EXPECT_TRUE(base::WriteFile(dir.Append(file), contents));
    return dir;
  }

  void StartService() {
    // The main thread runner makes the engine sequence drainable without the pool. The locale
    // "de-DE" is what switches on a catalogue list whose langs contain "de". The download manager
    // is handed over as a weak pointer, and engine_image_dir_ is read here, so setting it later
    // has no effect on a running service.
    service_ = std::make_unique<AdBlockService>(
        &local_state_, "de-DE", &cus_, env_.GetMainThreadTaskRunner(),
        base::BindRepeating(
            [](base::WeakPtr<AdBlockSubscriptionDownloadManager> download_manager,
               base::OnceCallback<void(base::WeakPtr<AdBlockSubscriptionDownloadManager>)>
                   callback) { std::move(callback).Run(download_manager); },
            download_manager_->AsWeakPtr()),
        profile_dir_.GetPath(), engine_image_dir_);
  }

  // Runs the check on the engine sequence without running the pool.
  bool Blocks(const char* url) {
    // Stays false if the task does not run, so a check that was never answered reads as "not
    // blocked".
    bool matched = false;
    service_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](AdBlockService* service, GURL url, bool* matched) {
                         *matched = service
                                        ->ShouldStartRequest(
                                            {.url = url,
                                             .resource_type = content::ResourceType::kScript,
                                             .tab_host = "site.test"})
                                        .matched;
                       },
                       service_.get(), GURL(url), &matched));
    // This drains the main thread only; with the QUEUED pool mode, engine builds stay where they
    // are. It also has to finish before the return, as the posted task writes to a local variable.
    base::RunLoop().RunUntilIdle();
    return matched;
  }

  // Everything: pool, main thread, the network; mock time stands still.
  void Settle() {
    // The deadline uses the real clock, because the environment's mock time does not advance by
    // itself and would never reach it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      env_.RunUntilIdle();
      // With no download pending, one more run handles what the last finished download set off,
      // such as the list read and the rebuild.
      if (download_manager_->pending_download_count() == 0) {
        env_.RunUntilIdle();
        return;
      }
      // The transfer happens outside the mocked clock, so real time has to pass before the next
      // look.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "downloads did not finish";
  }

  // Declared first, so it is built before and destroyed after the members that post tasks or need
  // a current task runner. QUEUED holds pool tasks back until env_.RunUntilIdle().
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME,
                                   base::test::TaskEnvironment::ThreadPoolExecutionMode::QUEUED};
  TestingPrefServiceSimple local_state_;
  base::ScopedTempDir components_dir_;
  base::ScopedTempDir profile_dir_;
  // The service gets a raw pointer to this, so it must still exist when service_ is reset in the
  // destructor.
  FakeComponentUpdateService cus_;
  std::unique_ptr<download::BackgroundDownloadService> download_service_;
  std::unique_ptr<AdBlockSubscriptionDownloadManager> download_manager_;
  std::unique_ptr<AdBlockService> service_;
  // Where the service keeps its engines; empty: nowhere.
  base::FilePath engine_image_dir_;
};

// A list component may deliver its engine serialized: the service hands it
// to the engine whole (AdBlockEngine::LoadFromSource), where it answers as
// the list it was made from. It stands for its engine only alone: beside
// another list component's text of the same engine it is left out, and a
// damaged one leaves the engine as it was.
TEST_F(AdBlockServiceSourcesTest, AComponentsSerializedEngineIsLoadedWholeWhenItIsTheEnginesOnly) {
  // The image is made with the engine's own serializer, so the test needs no stored binary that
  // would go stale when the format changes.
  adblock::EngineResult built = adblock::ffi_engine_from_filter_list("||serialized.test^\n");
  ASSERT_EQ(built.result_kind, adblock::BridgeStatus::kSuccess);
  const std::vector<uint8_t> image = adblock::ffi_engine_serialize(*built.engine);
  adblock::ffi_engine_drop(std::move(built.engine));
  const std::string image_text(image.begin(), image.end());
  Install(kAdBlockDefaultComponentId, "1.0.0",
          AdBlockComponentFiltersProvider::kSerializedEngineFile, image_text);
  StartService();
  Settle();
  // The two counters keep the sources apart: an engine delivered by a component counts as
  // serialized, while one from the service's own image directory would count as loaded from an
  // image. The directory is empty here.
  EXPECT_EQ(1, service_->engines_loaded_serialized());
  EXPECT_EQ(0, service_->engines_loaded_from_image());
  EXPECT_TRUE(Blocks("https://serialized.test/a.js"));
  EXPECT_FALSE(Blocks("https://clean.test/a.js"));

  // A damaged version: the engine keeps answering from the one before.
  std::string damaged = image_text;
  // Taking 8 bytes off the end leaves the start of the image intact, so the damage shows only when
  // the whole image is examined.
  damaged.resize(damaged.size() - 8);
  const base::FilePath v2 = Install(kAdBlockDefaultComponentId, "1.0.1",
                                    AdBlockComponentFiltersProvider::kSerializedEngineFile,
                                    damaged);
  service_->default_filters_provider()->OnComponentReady(v2);
  Settle();
  EXPECT_EQ(2, service_->engines_loaded_serialized());
  EXPECT_TRUE(Blocks("https://serialized.test/a.js"));

  // The first-party list of the same engine arrives as text: nothing can
  // be added to a serialized engine, so the text is built alone.
  const base::FilePath v3 = Install(kAdBlockDefaultComponentId, "1.0.2",
                                    AdBlockComponentFiltersProvider::kSerializedEngineFile,
                                    image_text);
  // Both components report before Settle(), so the last build sees the serialized default list
  // next to a text list. The intact image is used on purpose: it is left out because it is not
  // alone, not because it is damaged.
  service_->default_filters_provider()->OnComponentReady(v3);
  const base::FilePath first_party =
      Install(kAdBlockFirstPartyFiltersComponentId, "1.0.0", "list.txt", "||first.test^\n");
  service_->first_party_filters_provider()->OnComponentReady(first_party);
  Settle();
  EXPECT_TRUE(Blocks("https://first.test/a.js"));
  EXPECT_FALSE(Blocks("https://serialized.test/a.js"));
}

// Each source is changed in turn, and the rules from earlier steps are checked again, so a rebuild
// that forgot another source would fail here.
TEST_F(AdBlockServiceSourcesTest, EverySourceRebuildsBothEnginesAndThePreviousOneAnswersMeanwhile) {
  Install(kAdBlockDefaultComponentId, "1.0.0", "list.txt", "||default.test^\n");
  // The catalogue ties the list's uuid to its component id and key. The service learns of the
  // regional component from this file, and "de" in langs matches the service's locale, so the list
  // is on without any call to enable it.
  Install(kAdBlockFilterListCatalogComponentId, "1.0.0", "regional_catalog.json",
          std::string(R"([{"uuid": ")") + kRegionalUuid +
              R"(", "title": "Regional", "langs": ["de"], "list_text_component": {)"
              R"("component_id": ")" + kRegionalComponentId + R"(", "base64_public_key": ")" +
              kRegionalPublicKey + R"("}}])");
  Install(kRegionalComponentId, "2.0.0", "list.txt", "||regional.test^\n");
  StartService();
  Settle();

  // Every component is registered under the identifier of its key and asked
  // for at once.
  for (const char* id :
       {kAdBlockResourceComponentId, kAdBlockFilterListCatalogComponentId,
        kAdBlockDefaultComponentId, kAdBlockFirstPartyFiltersComponentId, kTalvexListComponentId,
        kRegionalComponentId}) {
    EXPECT_TRUE(cus_.components_.contains(id)) << id;
    EXPECT_NE(std::find(cus_.on_demand_.begin(), cus_.on_demand_.end(), id),
              cus_.on_demand_.end())
        << id;
  }
  // A fixed component is registered under a built-in name, a regional one under the title from the
  // catalogue.
  EXPECT_EQ(cus_.names_[kAdBlockDefaultComponentId], "Talvex Ad Block Updater");
  EXPECT_EQ(cus_.names_[kRegionalComponentId], "Regional");
  // The language's list was switched on at first start, for the additional
  // engine.
  EXPECT_TRUE(service_->component_service_manager()->IsFilterListEnabled(kRegionalUuid));
  EXPECT_TRUE(Blocks("https://default.test/a.js"));
  EXPECT_TRUE(Blocks("https://regional.test/a.js"));

  // Custom filters: until the rebuild is done the old engines answer.
  ASSERT_TRUE(service_->custom_filters_provider()->UpdateCustomFilters("||custom.test^\n"));
  // Runs the main thread part of the change and leaves the build queued in the pool, so the next
  // two checks fall between the request and the install.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(Blocks("https://custom.test/a.js"));
  EXPECT_TRUE(Blocks("https://default.test/a.js"));
  Settle();
  EXPECT_TRUE(Blocks("https://custom.test/a.js"));
  EXPECT_TRUE(Blocks("https://default.test/a.js"));
  EXPECT_TRUE(Blocks("https://regional.test/a.js"));

  // A new version of the default list component.
  const base::FilePath v2 =
      Install(kAdBlockDefaultComponentId, "1.0.1", "list.txt", "||default2.test^\n");
  service_->default_filters_provider()->OnComponentReady(v2);
  base::RunLoop().RunUntilIdle();
  // The new version is already on disk and announced, yet the old rule still answers: the engine
  // is replaced only when the build is done.
  EXPECT_TRUE(Blocks("https://default.test/a.js"));
  Settle();
  // A new version replaces the list, it does not add to it: the rule of 1.0.0 is gone and the
  // custom filter stays.
  EXPECT_FALSE(Blocks("https://default.test/a.js"));
  EXPECT_TRUE(Blocks("https://default2.test/a.js"));
  EXPECT_TRUE(Blocks("https://custom.test/a.js"));

  // A subscription download.
  net::test_server::EmbeddedTestServer server;
  // Answers any path with the same one-rule list. The handler is registered before Start(),
  // because the server's thread reads the handlers once it runs.
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content("||subscribed.test^\n");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(service_->subscription_service_manager()->CreateSubscription(
                server.GetURL("/list.txt")),
            std::nullopt);
  Settle();
  EXPECT_TRUE(Blocks("https://subscribed.test/a.js"));
  EXPECT_TRUE(Blocks("https://default2.test/a.js"));

  // A catalogue change: the list goes, and its component is unregistered.
  service_->component_service_manager()->EnableFilterList(kRegionalUuid, false);
  // Checked before any task runs, so the component must be unregistered within the
  // EnableFilterList() call itself, while the engine follows later.
  EXPECT_NE(std::find(cus_.unregistered_.begin(), cus_.unregistered_.end(),
                      kRegionalComponentId),
            cus_.unregistered_.end());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(Blocks("https://regional.test/a.js"));
  Settle();
  EXPECT_FALSE(Blocks("https://regional.test/a.js"));
  EXPECT_TRUE(Blocks("https://subscribed.test/a.js"));
  EXPECT_TRUE(Blocks("https://custom.test/a.js"));

  // Disabling the subscription takes its list out again.
  service_->subscription_service_manager()->EnableSubscription(server.GetURL("/list.txt"),
                                                               false);
  Settle();
  EXPECT_FALSE(Blocks("https://subscribed.test/a.js"));
}

TEST_F(AdBlockServiceSourcesTest, LocalhostRulesOnlyWithTheirFeature) {
  // The default list blocks local addresses from other sites.
  Install(kAdBlockDefaultComponentId, "1.0.0", "list.txt",
          "||127.0.0.1^$third-party,domain=~localhost|~[::1]|~[::ffff:7f00:1]\n");
  // The feature state is set before the service starts, and each round gets a new service.
  for (bool feature_on : {false, true}) {
    base::test::ScopedFeatureList features;
    features.InitWithFeatureState(zelko_shields::features::kZelkoLocalhostAccessPermission,
                                  feature_on);
    StartService();
    Settle();
    EXPECT_EQ(service_->has_localhost_filters_provider(), feature_on);
    EXPECT_EQ(Blocks("http://127.0.0.1/a.js"), !feature_on) << feature_on;
    // The service goes inside the loop body, so it and its leftover tasks are finished before the
    // feature list is restored at the end of the round.
    service_.reset();
    Settle();
  }
}

// The three rules are inert until their tags are enabled, so each Blocks() answer reflects one
// pref: true for fb and tw, false for li at first.
TEST_F(AdBlockServiceSourcesTest, EmbedPreferencesSwitchDefaultEngineTags) {
  Install(kAdBlockDefaultComponentId, "1.0.0", "list.txt",
          "||fb.test^$tag=fb-embeds\n||tw.test^$tag=twitter-embeds\n"
          "||li.test^$tag=linked-in-embeds\n");
  StartService();
  Settle();
  TestingPrefServiceSimple profile_prefs;
  profile_prefs.registry()->RegisterBooleanPref(prefs::kFBEmbedControlType, true);
  profile_prefs.registry()->RegisterBooleanPref(prefs::kTwitterEmbedControlType, true);
  profile_prefs.registry()->RegisterBooleanPref(prefs::kLinkedInEmbedControlType, false);
  AdBlockPrefService pref_service(service_.get(), &profile_prefs);
  // The tags reach the engine through the main thread here, so draining it is enough.
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(Blocks("https://fb.test/a.js"));
  EXPECT_TRUE(Blocks("https://tw.test/a.js"));
  EXPECT_FALSE(Blocks("https://li.test/a.js"));

  // A change applies at once, without a rebuild.
  profile_prefs.SetBoolean(prefs::kLinkedInEmbedControlType, true);
  profile_prefs.SetBoolean(prefs::kFBEmbedControlType, false);
  // The pool is not run, so these answers cannot come from a rebuilt engine; the tags were
  // switched in the existing one.
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(Blocks("https://li.test/a.js"));
  EXPECT_FALSE(Blocks("https://fb.test/a.js"));

  // Tags survive a rebuild; after shutdown changes are not followed.
  ASSERT_TRUE(service_->custom_filters_provider()->UpdateCustomFilters("||x.test^\n"));
  Settle();
  EXPECT_TRUE(Blocks("https://li.test/a.js"));
  pref_service.Shutdown();
  profile_prefs.SetBoolean(prefs::kLinkedInEmbedControlType, false);
  base::RunLoop().RunUntilIdle();
  // The pref is false now, but the tag keeps its last value, because Shutdown() ended the link
  // between the prefs and the engine.
  EXPECT_TRUE(Blocks("https://li.test/a.js"));
}

TEST(AdBlockComponentPolicyTest, InstallsUnderItsIdentifierAndHashesItsKey) {
  base::FilePath seen;
  AdBlockComponentPolicy policy(
      kAdBlockResourceComponentId, kAdBlockResourceComponentName,
      kAdBlockResourceComponentBase64PublicKey,
      base::BindRepeating([](base::FilePath* seen, const base::FilePath& dir) { *seen = dir; },
                          &seen));
  EXPECT_EQ(policy.GetRelativeInstallDir(), base::FilePath(kAdBlockResourceComponentId));
  EXPECT_EQ(policy.GetName(), "Talvex Ad Block Resources Library");
  std::vector<uint8_t> hash;
  policy.GetHash(&hash);
  // 32 bytes is the length of a SHA-256 digest.
  EXPECT_EQ(hash.size(), 32u);
  EXPECT_TRUE(policy.GetInstallerAttributes().empty());
  EXPECT_TRUE(policy.VerifyInstallation(base::Value::Dict(), base::FilePath("/x")));
  policy.ComponentReady(base::Version("1.0"), base::FilePath("/installed/1.0"),
                        base::Value::Dict());
  // The callback receives the installed directory exactly as ComponentReady() was given it.
  EXPECT_EQ(seen, base::FilePath("/installed/1.0"));
}

// The id must follow from the key: a valid key with another component's id is refused just like a
// key that cannot be decoded or is empty.
TEST(AdBlockComponentRegistrationTest, KeysThatDoNotFitTheirIdentifierRegisterNothing) {
  base::test::TaskEnvironment env;
  FakeComponentUpdateService cus;
  struct {
    const char* name;
    std::string key;
    std::string id;
    bool registered;
  } cases[] = {
      {"matching", kRegionalPublicKey, kRegionalComponentId, true},
      {"not base64", "%%%not base64%%%", kRegionalComponentId, false},
      {"empty key", "", kRegionalComponentId, false},
      {"other component's id", kRegionalPublicKey, kAdBlockDefaultComponentId, false},
  };
  for (const auto& c : cases) {
    // Cleared each round, so the size afterwards is 1 or 0 for this case alone and does not
    // include the "matching" entry.
    cus.components_.clear();
    RegisterFilterListComponent(&cus, c.key, c.id, c.name,
                                base::BindRepeating([](const base::FilePath&) {}));
    // Runs whatever the call posted before counting, so a late registration would be noticed too.
    env.RunUntilIdle();
    EXPECT_EQ(cus.components_.size(), c.registered ? 1u : 0u) << c.name;
  }
  // Without an updater nothing happens.
  RegisterResourcesComponent(nullptr, base::BindRepeating([](const base::FilePath&) {}));
}

}  // namespace
}  // namespace talvex_shields

namespace talvex_shields {
namespace {

// The kept images of one engine role.
std::vector<base::FilePath> EngineImages(const base::FilePath& dir, const std::string& role) {
  // Matches names such as "default-<something>.image". An empty result means that no image was
  // kept for the role; the order of the files is not defined, so callers must not rely on it.
  std::vector<base::FilePath> images;
  base::FileEnumerator files(dir, /*recursive=*/false, base::FileEnumerator::FILES,
                             role + "-*.image");
  // Next() returns an empty path at the end, which stops the loop.
  for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
    images.push_back(file);
  }
  return images;
}

// An image file: the lists' digest, the image's checksum, the image.
constexpr size_t kImageHeaderSize = AdBlockEngineImageStore::kImageFileHeaderSize;

// Recomputes the checksum after a test has altered the image, so that the checksum no longer gives
// the change away and a later check has to refuse it. The contents must hold at least a full
// header, or the size subtraction below would wrap around.
std::string WithImageDigest(std::string contents) {
  AdBlockEngineImageStore::ListDigest digest;
  // The lists' digest at the front is kept as it is: it goes into the checksum, and the image
  // still counts as made from the same lists.
  std::memcpy(digest.data(), contents.data(), digest.size());
  const uint64_t checksum = AdBlockEngineImageStore::ImageChecksum(
      digest, std::span<const uint8_t>(
                  reinterpret_cast<const uint8_t*>(contents.data()) + kImageHeaderSize,
                  contents.size() - kImageHeaderSize));
  // Replaces as many bytes as it inserts, so the image keeps its place right behind the header.
  contents.replace(digest.size(), sizeof(checksum), reinterpret_cast<const char*>(&checksum),
                   sizeof(checksum));
  return contents;
}

TEST_F(AdBlockServiceSourcesTest, ASecondStartLoadsTheKeptEnginesAndADamagedOneIsBuiltAgain) {
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  // Set before the first start; with the fixture's empty default no engine would be kept and the
  // second start would have nothing to load.
  engine_image_dir_ = user_data.GetPath().Append(kAdBlockEngineImageDirName);
  Install(kAdBlockDefaultComponentId, "1.0.0", "list.txt",
          "||default.test^\n@@||default.test/ok.js\nsite.test##.ad-banner\n");
  // Stored as a pref before the service exists, so the custom rule is already part of the first
  // build.
  local_state_.SetString(prefs::kAdBlockCustomFilters, "||custom.test^\n");
  // Counts of one service instance. Each start creates a new service, so the numbers are not
  // carried over from an earlier start.
  struct Start {
    int loaded = 0;
    int built = 0;
  };
  auto start = [&] {
    StartService();
    Settle();
    return Start{service_->engines_loaded_from_image(), service_->engines_built_from_text()};
  };
  auto stop = [&] {
    // Settling after the reset lets pool tasks of the old service end, so the image files are at
    // rest when the test lists, reads or damages them.
    service_.reset();
    Settle();
  };
  // One probe for each kind of answer: a block, an exception to it, a custom rule, an unknown
  // address and a hidden element. An image that lost any of these would differ from the text
  // build.
  auto expect_same_answers = [&](const std::string& when) {
    EXPECT_TRUE(Blocks("https://default.test/a.js")) << when;
    EXPECT_FALSE(Blocks("https://default.test/ok.js")) << when;
    EXPECT_TRUE(Blocks("https://custom.test/a.js")) << when;
    EXPECT_FALSE(Blocks("https://other.test/a.js")) << when;
    bool hides = false;
    service_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](AdBlockService* service, bool* hides) {
                         base::Value::Dict resources = service->UrlCosmeticResources(
                             "https://site.test/", BlockingMode::kStandard);
                         const base::Value::List* hide = resources.FindList("hide_selectors");
                         *hides = hide && hide->contains(base::Value(".ad-banner"));
                       },
                       service_.get(), &hides));
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(hides) << when;
  };

  const Start first = start();
  EXPECT_EQ(first.loaded, 0);
  // At least one build for each of the two engines, as there is no image yet.
  EXPECT_GE(first.built, 2);
  expect_same_answers("first start");
  stop();
  ASSERT_FALSE(EngineImages(engine_image_dir_, "default").empty());
  ASSERT_FALSE(EngineImages(engine_image_dir_, "additional").empty());

  // Nothing is built again: every engine comes from its image.
  const Start second = start();
  EXPECT_EQ(second.built, 0);
  // Each engine at least once (how often depends on which list reads end
  // while a load for the same lists is on its way).
  EXPECT_GE(second.loaded, 2);
  expect_same_answers("second start");
  stop();

  // Each kind of damage to the default engine's images: never loaded, the
  // engine is built from text and its image written again.
  struct Damage {
    const char* name;
    // A plain function pointer, so the entries must be lambdas without captures. Each gets its own
    // copy of the file and returns the damaged one.
    std::string (*apply)(std::string contents);
  };
  const Damage damages[] = {
      {"a byte of the image changed",
       [](std::string c) {
         // Flips one bit in the middle of the image: with 1000 image bytes, the byte at offset 500
         // behind the header.
         c[kImageHeaderSize + (c.size() - kImageHeaderSize) / 2] ^= 0x20;
         return c;
       }},
      {"a rule's text changed, still a well-formed image",
       [](std::string c) {
         // Turns ".ad-banner" into ".xd-banner". The length stays the same, so the image can still
         // be read and would quietly hide the wrong element; the checksum is what tells. If the
         // text were not found, the file would stay intact and the check for a rebuild would fail.
         const size_t at = c.find(".ad-banner", kImageHeaderSize);
         if (at != std::string::npos) {
           c[at + 1] = 'x';
         }
         return c;
       }},
      {"cut short", [](std::string c) { return c.substr(0, c.size() / 2); }},
      {"only part of the header", [](std::string c) { return c.substr(0, 36); }},
      {"the header alone", [](std::string c) { return c.substr(0, kImageHeaderSize); }},
      {"a byte of the checksum changed",
       [](std::string c) {
         // The checksum is the last part of the header, so this is its final byte; the image
         // itself is untouched.
         c[kImageHeaderSize - 1] ^= 0x01;
         return c;
       }},
      {"the image's last byte changed",
       [](std::string c) {
         // Shows that the checksum covers the image to its very end.
         c.back() ^= 0x80;
         return c;
       }},
      {"empty", [](std::string) { return std::string(); }},
      {"an image of the previous layout, digest made to fit",
       [](std::string c) {
         // The version byte follows the four-byte mark "TVXI". With the checksum made to fit, only
         // the version can cause the refusal.
         c[kImageHeaderSize + 4] = adblock::kEngineImageVersion - 1;
         return WithImageDigest(std::move(c));
       }},
      {"an image version this build does not read yet, digest made to fit",
       [](std::string c) {
         c[kImageHeaderSize + 4] = adblock::kEngineImageVersion + 1;
         return WithImageDigest(std::move(c));
       }},
      {"a broken image, digest made to fit",
       [](std::string c) {
         // Leaves the mark and four more bytes. Digest and checksum agree with the file, so
         // reading the image has to fail by itself.
         c.resize(kImageHeaderSize + 8);
         return WithImageDigest(std::move(c));
       }},
      {"another list's header",
       [](std::string c) {
         // Changes the lists' digest, so the file no longer claims to be made from the installed
         // lists.
         c[0] ^= 1;
         return c;
       }},
  };
  for (const Damage& damage : damages) {
    // Every default image is damaged, otherwise an intact one could still be loaded. The
    // additional engine's images are left alone, to show that one bad engine does not cost the
    // other its image.
    for (const base::FilePath& image : EngineImages(engine_image_dir_, "default")) {
      std::string contents;
      ASSERT_TRUE(base::ReadFileToString(image, &contents));
      // Keeps the damage functions within the file: they index just behind the header, and one
      // cuts the image down to 8 bytes, which must really shorten it.
      ASSERT_GT(contents.size(), kImageHeaderSize + 8) << damage.name;
      ASSERT_EQ(std::string_view(contents).substr(kImageHeaderSize, 4), "TVXI") << damage.name;
      ASSERT_TRUE(base::WriteFile(image, damage.apply(contents)));
    }
    const Start damaged = start();
    EXPECT_GE(damaged.built, 1) << damage.name;
    EXPECT_GE(damaged.loaded, 1) << damage.name;  // the additional engine's images
    EXPECT_GE(damaged.loaded + damaged.built, 2) << damage.name;  // each engine
    expect_same_answers(damage.name);
    stop();
    // A second start with no build proves that the rebuilt engine was written back in place of the
    // damaged image.
    const Start repaired = start();
    EXPECT_EQ(repaired.built, 0) << damage.name;
    expect_same_answers(std::string("after ") + damage.name);
    stop();
  }

  // Other lists: the kept engines are for lists that no longer apply, so the
  // default engine is built from the new text and the old rules are gone.
  Install(kAdBlockDefaultComponentId, "1.0.1", "list.txt", "||default2.test^\n");
  // No image is damaged here; the new list text alone makes the kept default image unusable.
  const Start changed = start();
  EXPECT_GE(changed.built, 1);
  EXPECT_FALSE(Blocks("https://default.test/a.js"));
  EXPECT_TRUE(Blocks("https://default2.test/a.js"));
  // The custom rule still answers, although only the default list was replaced.
  EXPECT_TRUE(Blocks("https://custom.test/a.js"));
  stop();
}

}  // namespace
}  // namespace talvex_shields
