// The product's extension APIs through the real extension-system clients of
// the browser-process object: calls go over a message pipe to the
// dispatcher, which checks the product's feature rows and schemas and runs
// the product's functions on a real profile.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/base64.h"
#include "browser/extensions/api/identity/rozido_oauth_token_flow.h"
#include "browser/extensions/zelko_component_loader.h"
#include "browser/extensions/zelko_extension_management.h"
#include "browser/extensions/zelko_extension_resources.h"
#include "browser/extensions/zelko_extension_service.h"
#include "redoze/browser/extensions/api/content_settings/content_settings_store.h"
#include "redoze/browser/extensions/extension_installer.h"
#include "base/test/run_until.h"
#include "base/test/test_data_util.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/base/resource/resource_scale_factor.h"
#include "browser/extensions/zelko_extensions_api_client.h"
#include "browser/talvex_content_browser_client.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/common/content_client.h"
#include "extensions/browser/api/extensions_api_client.h"
#include "extensions/browser/api/web_request/web_request_api.h"
#include "extensions/browser/api/web_request/web_request_info.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "redoze/browser/extensions/extension_management.h"
#include "components/prefs/testing_pref_service.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/id_util.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/zelko_features.h"
#include "browser/zelko_local_state_prefs.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/test/product_resources_for_testing.h"
#include "components/ipfs/features.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "extensions/browser/extension_function_dispatcher.h"
#include "extensions/browser/extensions_browser_client.h"
#include "extensions/common/extension.h"
#include "extensions/common/extensions_client.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/extensions/api/identity/identity_api.h"
#include "ui/native_theme/native_theme.h"
#include "redoze/browser/extensions/api/settings_private/prefs_util.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_list_observer.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "content/public/browser/web_contents.h"
#include <mutex>

namespace zelko_extensions {
namespace {

using extensions::ContextType;
using extensions::Extension;
using Dispatcher = extensions::ExtensionFunctionDispatcher;

// The outcome of one request, as Call() and the identity tests keep it. When success is false the
// helpers Text() and TokenOf() read error and ignore response. It is handed around inside an
// optional, since a connection that closed gives no Answer at all, which is a different outcome
// from a call that failed with an error text.
struct Answer {
  bool success = false;
  base::Value::List response;
  std::string error;
};

// Builds an extension from the least a manifest needs here: the identifier doubles as the name,
// and the permissions list is set even when it is empty. The access rows tell callers apart by
// identifier, location and permissions, so a test picks its caller with these three arguments.
scoped_refptr<const Extension> MakeExtension(const char* id, Extension::Location location,
                                             std::vector<std::string> permissions = {}) {
  base::Value::Dict manifest;
  manifest.Set("name", id);
  base::Value::List list;
  for (const std::string& permission : permissions) {
    list.Append(permission);
  }
  manifest.Set("permissions", std::move(list));
  return Extension::Create(id, location, std::move(manifest), nullptr);
}

// The product pack's shipped resources (talvex_resources.txt, whose JSON
// feature file holds the product layer's talvexShields and talvexTheme
// rows) in the shared resource bundle, as the launcher's pack gives them to
// the browser, for the helper's life.
class ScopedShippedProductPack {
 public:
  // Parses the text listing into resources by number, writes them as a pack file into a directory
  // of its own and adds that file to the shared bundle. Failures are EXPECTs because gtest's
  // ASSERT macros cannot be used in a constructor; a missing listing therefore shows up as a
  // failed test that still runs on.
  ScopedShippedProductPack() {
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    std::string listing;
    std::map<uint16_t, std::string> resources;
    EXPECT_TRUE(base::ReadFileToString(
        base::FilePath(base::test::SourceRoot()).Append("framework/resources/talvex_resources.txt"),
        &listing));
    EXPECT_EQ(0, ui::DataPack::ParseListing(listing, &resources));
    const base::FilePath pack = dir_.GetPath().AppendASCII("talvex_resources.pak");
    EXPECT_TRUE(ui::DataPack::WritePack(pack, resources));
    // Remembered before the bundle is made, so that the destructor takes down a bundle this object
    // created and leaves one that was already there alone. In the second case the pack stays in
    // that bundle after this object is gone.
    own_bundle_ = !ui::ResourceBundle::HasSharedInstance();
    if (own_bundle_) {
      ui::ResourceBundle::InitSharedInstanceForTesting();
    }
    EXPECT_TRUE(
        ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(pack, ui::kScaleFactorNone));
  }
  ~ScopedShippedProductPack() {
    if (own_bundle_) {
      ui::ResourceBundle::CleanupSharedInstance();
    }
  }

 private:
  // Holds the pack file. Members are destroyed after the destructor's body, so a bundle this
  // object owns is gone before the file it was loaded from is deleted.
  base::ScopedTempDir dir_;
  bool own_bundle_ = false;
};

// The fixture: a browser-process object and one regular profile on a temporary user data
// directory. A test picks a caller with Connect(), sends requests with Call() and compares the
// answers, mostly as text through Text(), and then looks at preferences, files or the extension
// registry for the effects.
class ZelkoExtensionAPITest : public testing::Test {
 protected:
  // The order matters. The directory and its path override come first, then the startup data and
  // the process object made from it, then the keyed service factories, and the profile last, so
  // that the factories exist before the profile whose services they build.
  ZelkoExtensionAPITest() {
    // The command line belongs to the whole test process and may be initialised once, so a later
    // fixture in the same process finds it in place and keeps it.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    EXPECT_TRUE(base::PathService::Override(durezevi::DIR_USER_DATA, user_data_.GetPath()));
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    // The product's own services (the unblocking proxy's among them), as
    // the browser builds them.
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().SetPath(user_data_.GetPath().Append("Default")).Build();
  }

  // Takes things down in the reverse order: the profile and its services before the process object
  // they use, then the tasks that teardown left behind. The path override goes last, so that those
  // tasks still find the temporary directory and not a real one.
  ~ZelkoExtensionAPITest() override {
    profile_.reset();
    process_.reset();
    task_environment_.RunUntilIdle();
    base::PathService::RemoveOverrideForTests(durezevi::DIR_USER_DATA);
  }

  using Remote = mojo::Remote<extensions::mojom::ExtensionFunctionDispatcher>;

  // Opens a new pipe to the dispatcher of the given context. Who the caller is gets fixed here, on
  // the browser's side, when the pipe is bound; a request itself carries a name and arguments but
  // no identity. To act as another caller, a test needs another connection. Pages pass no
  // extension.
  Remote Connect(content::BrowserContext* context, ContextType type, const std::string& url,
                 scoped_refptr<const Extension> extension = nullptr) {
    Remote remote;
    Dispatcher::Caller caller;
    caller.extension = std::move(extension);
    caller.context = type;
    caller.url = GURL(url);
    Dispatcher::ForBrowserContext(context)->Bind(remote.BindNewPipeAndPassReceiver(), caller);
    return remote;
  }
  Remote SettingsPage() { return Connect(profile_.get(), ContextType::kWebUi, "redoze://settings/"); }

  // `script` as the profile's node program, inside the node component's
  // directory (the only place a node program runs from).
  bool InstallNodeProgram(const std::string& script) {
    // Without an IPFS client updater there is no component directory to put the program in. The
    // callers assert on the result, so a test stops here instead of failing later for a reason
    // that is harder to see.
    if (!g_zelko_browser_process->GetIpfsClientUpdater()) return false;
    // The program lies one level down, as 1.0/ipfs below the component directory, the 1.0 standing
    // where a downloaded version's directory would.
    const base::FilePath program = g_zelko_browser_process->GetIpfsClientUpdater()
                                       ->GetComponentDirectory()
                                       .Append("1.0")
                                       .Append("ipfs");
    // The three steps run in order and the first failure ends them. The mode 0700 gives the owner
    // the execute right, without which the script could not be started.
    if (!base::CreateDirectory(program.DirName()) || !base::WriteFile(program, script) ||
        !base::SetPosixFilePermissions(program, 0700)) {
      return false;
    }
    // Set last, so the preference points at a program that exists and can run; when an earlier
    // step fails it keeps its former value.
    prefs()->SetFilePath(ipfs::kIpfsBinaryPathPref, program);
    return true;
  }

  // The answer; none when the connection closed instead.
  static std::optional<Answer> Call(Remote& remote, const std::string& name,
                                    base::Value::List args = {}) {
    // Sends one request and runs a loop until it is answered or the pipe closes, so it suits
    // functions that end by themselves. A request meant to stay open, such as a waiting loadUI,
    // has to be sent by hand, or this would not return.
    auto params = extensions::mojom::RequestParams::New();
    params->name = name;
    params->arguments = std::move(args);
    std::optional<Answer> answer;
    base::RunLoop loop;
    // A call with arguments outside the schema gets no answer: the pipe closes and the response
    // callback is dropped without running. This handler then ends the loop and the optional stays
    // empty. It remains set on the remote after the return, but a quit closure does nothing once
    // its loop is gone.
    remote.set_disconnect_handler(loop.QuitClosure());
    remote->Request(std::move(params),
                    base::BindOnce(
                        [](std::optional<Answer>* out, base::OnceClosure quit, bool success,
                           base::Value::List response, const std::string& error) {
                          *out = Answer{success, std::move(response), error};
                          // Run after the answer is stored, since the loop's end lets the caller
                          // read it.
                          std::move(quit).Run();
                        },
                        &answer, loop.QuitClosure()));
    loop.Run();
    return answer;
  }

  // Makes an argument list from values of mixed types, appended from left to right; without any it
  // is an empty list. The C++ type decides the JSON type: Args(true) holds a boolean and
  // Args("true") a text, a difference the schema tests depend on.
  template <typename... Values>
  static base::Value::List Args(Values... values) {
    base::Value::List list;
    (list.Append(std::move(values)), ...);
    return list;
  }

  // The single answer argument as text ("<error: ...>" for a failed call).
  static std::string Text(const std::optional<Answer>& answer) {
    // Turns each outcome into a text of its own, so that one EXPECT_EQ covers success and failure
    // and prints something useful. An answer without values reads as "<0 values>", and one that is
    // neither boolean nor text as "<other>". The boolean true and the text "true" read alike, so
    // tests that care about the type look at the response itself.
    if (!answer) return "<closed>";
    if (!answer->success) return "<error: " + answer->error + ">";
    if (answer->response.size() != 1) return "<" + std::to_string(answer->response.size()) + " values>";
    const base::Value& value = answer->response[0];
    if (value.is_bool()) return value.GetBool() ? "true" : "false";
    return value.is_string() ? value.GetString() : "<other>";
  }

  PrefService* prefs() { return profile_->GetPrefs(); }

  // Outlives the environment: the pool's last writes under it are done
  // before the directory goes.
  base::ScopedTempDir user_data_;
  // Declared ahead of the process object and the profile, because they post tasks from
  // construction on, and members are destroyed in reverse, which keeps the environment alive until
  // both are gone.
  base::test::TaskEnvironment task_environment_;
  // In the resource bundle before the process object is built, so that the product's feature rows
  // can be found when the extension clients need them.
  ScopedShippedProductPack product_pack_;
  // In place before the process object and the profile are made, and released after them, so that
  // both are built with the product's preferences included.
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  // The process object is given a plain pointer to this, so it must outlive it; the declaration
  // order sees to that.
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  std::unique_ptr<TestingProfile> profile_;
};

// Who may call what: each caller against a set of functions, through the
// rows of both layers.
TEST_F(ZelkoExtensionAPITest, EachFunctionIsAvailableExactlyToItsCallers) {
  // The callers differ in what the rows look at. The core extension is a component, while the
  // wallet, the companion and the canary extension are known by identifier. The last two ordinary
  // ones differ in the "ipfs" permission, which shows what that permission alone adds.
  auto core = MakeExtension(kZelkoExtensionId, Extension::Location::kComponent);
  // The legacy wallet runs as an ordinary external extension, not a
  // component.
  auto wallet = MakeExtension(kLegacyWalletExtensionId, Extension::Location::kExternalPref);
  auto companion = MakeExtension(kIpfsCompanionExtensionId, Extension::Location::kInternal);
  auto with_ipfs = MakeExtension("cccccccccccccccccccccccccccccccc", Extension::Location::kInternal,
                                 {"ipfs"});
  auto plain = MakeExtension("dddddddddddddddddddddddddddddddd", Extension::Location::kInternal);
  auto canary = MakeExtension(kIpfsLaunchCanaryExtensionId1, Extension::Location::kInternal);
  // Shared by all extension callers, so that the extension object and not the address makes the
  // difference. The cases below keep a pointer into this text, so it must stay alive and unchanged
  // until the loop is done.
  const std::string ext_url = "redoze-extension://x/page.html";
  struct CallerCase {
    const char* name;
    ContextType context;
    const char* url;
    scoped_refptr<const Extension> extension;
  };
  // The position in this list is the column in every row below: entry 0 is the first digit, entry
  // 9 the last. A caller inserted in the middle shifts the meaning of all rows, so a new one
  // belongs at the end, with one more digit per row.
  std::vector<CallerCase> callers = {
      {"settings", ContextType::kWebUi, "redoze://settings/ipfs", nullptr},
      {"newtab", ContextType::kWebUi, "redoze://newtab/", nullptr},
      {"wallet page", ContextType::kWebUi, "redoze://wallet/", nullptr},
      {"web page", ContextType::kWebPage, "https://site.test/", nullptr},
      {"core", ContextType::kPrivilegedExtension, ext_url.c_str(), core},
      {"legacy wallet", ContextType::kPrivilegedExtension, ext_url.c_str(), wallet},
      {"companion", ContextType::kPrivilegedExtension, ext_url.c_str(), companion},
      {"ipfs permission", ContextType::kPrivilegedExtension, ext_url.c_str(), with_ipfs},
      {"plain", ContextType::kPrivilegedExtension, ext_url.c_str(), plain},
      {"canary ext", ContextType::kPrivilegedExtension, ext_url.c_str(), canary},
  };
  // Columns in the order of `callers`: 1 available, 0 denied. Every
  // registered function is listed; functions that take arguments are
  // called without any, so an available one ends as a bad message (it
  // never runs) and a denied one with the access error.
  const char kNamespaceIpfs[] = "1000101000";
  // Read by column: 1 1 1 for the settings, new tab and wallet pages, 0 for the web page, 1 1 for
  // the core extension and the legacy wallet, and 0 0 0 0 for the companion, the "ipfs"
  // permission, the plain and the canary extension.
  const char kTheme[] = "1110110000";
  const char kWallet[] = "1010110000";
  // The single 1 is in the sixth place, which is the legacy wallet; not even the settings page or
  // the core extension gets these.
  const char kLegacyWalletOnly[] = "0000010000";
  // The whole list of functions this process offers. A newly registered function without a row
  // fails the lookup in the loop, and a row whose function is gone fails the size comparison, so
  // the table has to change together with the product.
  const std::map<std::string, std::string> rows = {
      {"zelkoTalk.isSupported", "0100000000"},
      {"zelkoTheme.getZelkoThemeList", kTheme},
      {"zelkoTheme.getZelkoThemeType", kTheme},
      {"zelkoTheme.setZelkoThemeType", kTheme},
      {"talvexTheme.getTalvexThemeList", kTheme},
      {"talvexTheme.getTalvexThemeType", kTheme},
      {"talvexTheme.setTalvexThemeType", kTheme},
      {"ipfs.getIpnsKeysList", kNamespaceIpfs},
      {"ipfs.getIpfsPeersList", kNamespaceIpfs},
      {"ipfs.removeIpfsPeer", kNamespaceIpfs},
      {"ipfs.addIpfsPeer", kNamespaceIpfs},
      {"ipfs.addIpnsKey", kNamespaceIpfs},
      {"ipfs.rotateKey", kNamespaceIpfs},
      {"ipfs.removeIpnsKey", kNamespaceIpfs},
      {"ipfs.getResolveMethodList", kNamespaceIpfs},
      {"ipfs.shutdown", kNamespaceIpfs},
      {"ipfs.getConfig", kNamespaceIpfs},
      {"ipfs.getExecutableAvailable", kNamespaceIpfs},
      {"ipfs.validateGatewayUrl", kNamespaceIpfs},
      {"ipfs.getIPFSEnabled", "1000101100"},
      {"ipfs.getResolveMethodType", "0000101100"},
      {"ipfs.resolveIPFSURI", "0000101100"},
      // Component extensions pass allow-lists that do not switch that off.
      {"ipfs.launch", "0000101000"},
      {"ipfs.getSettings", "0000101000"},
      {"ipfs.setResolveMethod", "0000101000"},
      {"ipfs.setPublicGateway", "0000101000"},
      {"ipfs.setPublicNFTGateway", "0000101000"},
      {"ipfs.setAutoRedirectToConfiguredGatewayEnabled", "0000101000"},
      {"ipfs.setGatewayFallbackEnabled", "0000101000"},
      {"zelkoShields.addSiteCosmeticFilter", "0000100000"},
      {"zelkoShields.openFilterManagementPage", "0000100000"},
      {"zelkoWallet.ready", kWallet},
      {"zelkoWallet.notifyWalletUnlock", kWallet},
      {"zelkoWallet.getWalletSeed", kLegacyWalletOnly},
      {"zelkoWallet.getProjectID", kLegacyWalletOnly},
      {"zelkoWallet.getZelkoKey", kLegacyWalletOnly},
      {"zelkoWallet.shouldPromptForSetup", kWallet},
      {"zelkoWallet.resetWallet", kWallet},
      {"zelkoWallet.loadUI", kWallet},
      {"zelkoWallet.getWeb3Provider", kLegacyWalletOnly},
      {"zelkoWallet.getWeb3ProviderList", "1010000000"},
      {"zelkoWallet.isNativeWalletEnabled", "1010000000"},
      {"settingsPrivate.getAllPrefs", "1000000000"},
      {"settingsPrivate.getPref", "1000000000"},
      {"settingsPrivate.setPref", "1000000000"},
      // Only extensions that hold the "identity" permission.
      {"identity.getAuthToken", "0000000000"},
  };
  // With the legacy wallet running, loadUI answers at once.
  extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get())
      ->AddEnabled(kLegacyWalletExtensionId);
  const std::vector<std::string>& registered =
      extensions::ExtensionsBrowserClient::Get()->function_registry().names();
  // Together with the lookup below this makes the table and the registry equal: the lookup finds a
  // registered name that has no row, and the count finds a row that nothing registers.
  EXPECT_EQ(rows.size(), registered.size());
  for (const std::string& function : registered) {
    auto row = rows.find(function);
    ASSERT_NE(row, rows.end()) << function << " has no row in this table";
    for (size_t i = 0; i < callers.size(); ++i) {
      SCOPED_TRACE(testing::Message() << function << " from " << callers[i].name);
      // A new connection for each cell. An available function that lacks its arguments closes the
      // pipe, and the next call on that pipe would find it dead.
      Remote remote = Connect(profile_.get(), callers[i].context, callers[i].url,
                              callers[i].extension);
      std::optional<Answer> answer = Call(remote, function);
      // Denied means this one error and nothing else. A closed pipe or any other failure counts as
      // available. For example ipfs.addIpfsPeer from the settings page, sent without its argument,
      // closes the pipe, so denied is false and matches the 1 in the row. Functions that need no
      // arguments do run here.
      const bool denied =
          answer && !answer->success && answer->error == extensions::kAccessDeniedError;
      EXPECT_EQ(row->second[i] == '1', !denied);
    }
  }
  // The two further extensions may start the node on canary (and trunk)
  // builds only.
  extensions::ExtensionsClient::Get()->set_channel(extensions::Channel::kCanary);
  Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension, ext_url, canary);
  // Checks that access is granted and no more. Whether the node starts is another matter, and
  // without a node program it does not.
  EXPECT_NE("<error: " + std::string(extensions::kAccessDeniedError) + ">",
            Text(Call(remote, "ipfs.launch")));
  extensions::ExtensionsClient::Get()->set_channel(extensions::Channel::kStable);
}

TEST_F(ZelkoExtensionAPITest, ArgumentsOutsideTheSchemaCloseTheConnectionAndChangeNothing) {
  auto companion = MakeExtension(kIpfsCompanionExtensionId, Extension::Location::kInternal);
  // One way each of missing the schema: a number for a text, too few arguments, too many, a text
  // for a boolean, a number for a text again, and an argument to a function that takes none.
  const struct {
    const char* function;
    base::Value::List args;
  } cases[] = {
      {"ipfs.setResolveMethod", Args(2)},
      {"ipfs.setResolveMethod", Args()},
      {"ipfs.setResolveMethod", Args("local", "extra")},
      {"ipfs.setGatewayFallbackEnabled", Args("true")},
      {"ipfs.setPublicGateway", Args(1)},
      {"ipfs.getSettings", Args("x")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    // Each case ends its pipe, so each needs one of its own.
    Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                            "redoze-extension://x/", companion);
    // The list is moved into the request and cannot be copied implicitly, so the constant table
    // entry is cloned.
    EXPECT_FALSE(Call(remote, c.function, c.args.Clone()));
    EXPECT_FALSE(remote.is_connected());
  }
  Remote settings = SettingsPage();
  EXPECT_FALSE(Call(settings, "zelkoTheme.setZelkoThemeType", Args(true)));
  // The stored values are still the defaults: method 0, no fallback and the built-in gateway. The
  // calls were refused before any function could write.
  EXPECT_EQ(0, prefs()->GetInteger(ipfs::kIpfsResolveMethodPref));
  EXPECT_FALSE(prefs()->GetBoolean(ipfs::kIpfsAutoFallbackToGatewayPref));
  EXPECT_EQ("https://ipfs.io", prefs()->GetString(ipfs::kIpfsPublicGatewayPref));
}

TEST_F(ZelkoExtensionAPITest, IpfsSettingsAreReadAndWrittenAsThePagesSeeThem) {
  auto companion = MakeExtension(kIpfsCompanionExtensionId, Extension::Location::kInternal);
  Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                          "redoze-extension://x/", companion);
  // "Local" is a text and passes the schema, so the function itself refuses it with an error and
  // the pipe stays open for the next calls. Method names are compared with their case: "local" is
  // accepted and stored as 2.
  EXPECT_EQ("<error: Wrong arguments>", Text(Call(remote, "ipfs.setResolveMethod", Args("Local"))));
  EXPECT_EQ("true", Text(Call(remote, "ipfs.setResolveMethod", Args("local"))));
  EXPECT_EQ(2, prefs()->GetInteger(ipfs::kIpfsResolveMethodPref));
  EXPECT_EQ("local", Text(Call(remote, "ipfs.getResolveMethodType")));

  // Gateways are web servers; a valid one is kept exactly as written.
  for (const char* bad : {"not a url", "ftp://gateway.test/", "javascript:alert(1)",
                          "file:///etc/"}) {
    EXPECT_EQ("<error: Wrong url format>", Text(Call(remote, "ipfs.setPublicGateway", Args(bad))))
        << bad;
  }
  EXPECT_EQ("true", Text(Call(remote, "ipfs.setPublicGateway", Args("https://Gateway.Test"))));
  EXPECT_EQ("https://Gateway.Test", prefs()->GetString(ipfs::kIpfsPublicGatewayPref));
  EXPECT_EQ("true", Text(Call(remote, "ipfs.setPublicNFTGateway", Args("http://nft.test:8080"))));
  EXPECT_EQ("true", Text(Call(remote, "ipfs.setGatewayFallbackEnabled", Args(true))));
  EXPECT_EQ("true",
            Text(Call(remote, "ipfs.setAutoRedirectToConfiguredGatewayEnabled", Args(true))));

  // A number that stands for no method, written past the API, as a damaged or foreign profile
  // might hold. The settings then report an empty method name and getResolveMethodType says
  // "invalid"; neither call fails.
  prefs()->SetInteger(ipfs::kIpfsResolveMethodPref, 7);
  // The settings come as one JSON text, not as a dictionary value, so they are parsed before the
  // fields are read.
  std::optional<base::Value> settings = base::JSONReader::Read(Text(Call(remote, "ipfs.getSettings")));
  ASSERT_TRUE(settings && settings->is_dict());
  const base::Value::Dict& dict = settings->GetDict();
  EXPECT_EQ("", *dict.FindString("resolve_method"));
  EXPECT_EQ("https://Gateway.Test", *dict.FindString("gateway_url"));
  EXPECT_EQ("http://nft.test:8080", *dict.FindString("nft_gateway_url"));
  EXPECT_EQ(true, dict.FindBool("gateway_auto_fallback_enabled"));
  EXPECT_EQ(true, dict.FindBool("auto_redirect_to_configured_gateway"));
  EXPECT_EQ(1, dict.FindInt("storage_max"));
  EXPECT_EQ("invalid", Text(Call(remote, "ipfs.getResolveMethodType")));

  // Without the node program.
  EXPECT_EQ("false", Text(Call(remote, "ipfs.getExecutableAvailable")));
  // The functions part ways when there is no program: launch answers false, the peer list reports
  // that the executable is missing, and adding a key reports that the node is not running.
  EXPECT_EQ("false", Text(Call(remote, "ipfs.launch")));
  EXPECT_EQ("<error: Could not obtain IPFS executable>",
            Text(Call(remote, "ipfs.getIpfsPeersList")));
  EXPECT_EQ("<error: IPFS node is not launched>",
            Text(Call(remote, "ipfs.addIpnsKey", Args("k"))));
  std::optional<Answer> config = Call(remote, "ipfs.getConfig");
  ASSERT_TRUE(config && config->success);
  // getConfig answers with two values, whether it succeeded and the text, so Text() cannot be
  // used. With no configuration file on disk the first is false, while the call as a whole still
  // succeeds.
  ASSERT_EQ(2u, config->response.size());
  EXPECT_FALSE(config->response[0].GetBool());
}

TEST_F(ZelkoExtensionAPITest, PeerChangesRewriteTheNodeConfigurationOnlyWhenValid) {
  auto companion = MakeExtension(kIpfsCompanionExtensionId, Extension::Location::kInternal);
  Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                          "redoze-extension://x/", companion);
  ipfs::IpfsService* service = ipfs::IpfsServiceFactory::GetForContext(profile_.get());
  ASSERT_TRUE(service);
  // No node has run in this profile, so the test writes the configuration file itself, at the
  // place where the service keeps the node's data. It is kept to one field, which must survive the
  // changes below.
  const base::FilePath config = service->data_root().Append("config");
  ASSERT_TRUE(base::CreateDirectory(config.DirName()));
  const std::string original = R"({"Identity": {"PeerID": "self"}})";
  ASSERT_TRUE(base::WriteFile(config, original));

  // Something that is no peer address is answered with false, not with an error, and the file must
  // stay the same byte for byte.
  EXPECT_EQ("false", Text(Call(remote, "ipfs.addIpfsPeer", Args("not a peer"))));
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(config, &text));
  EXPECT_EQ(original, text);

  const std::string peer = "/ip4/1.2.3.4/tcp/4001/p2p/QmaCpDMGvV2BGHeYERUEnRQAwe3N8SzbUtfsmvsqQLuvuJ";
  // The new text is written beside the file and renamed over it, never into
  // it: a reader that opened the old file still reads it whole.
  const int held = open(config.value().c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  EXPECT_EQ("true", Text(Call(remote, "ipfs.addIpfsPeer", Args(peer))));
  // Sixteen bytes longer than the original, so that text added to the old file would be read too
  // and fail the comparison.
  std::string old_text(original.size() + 16, '\0');
  const ssize_t old_size = pread(held, old_text.data(), old_text.size(), 0);
  close(held);
  // A failed read gives a negative size. It is taken as 0 before the cast, which would otherwise
  // turn it into a huge count; the comparison then fails against an empty text.
  EXPECT_EQ(original, old_text.substr(0, old_size > 0 ? static_cast<size_t>(old_size) : 0));
  ASSERT_TRUE(base::ReadFileToString(config, &text));
  EXPECT_NE(std::string::npos, text.find("QmaCpDMGvV2BGHeYERUEnRQAwe3N8SzbUtfsmvsqQLuvuJ"));
  // Adding a peer must keep what the file already held, here the node's own identity.
  EXPECT_NE(std::string::npos, text.find("\"self\""));
  std::optional<Answer> got = Call(remote, "ipfs.getConfig");
  ASSERT_TRUE(got && got->response.size() == 2);
  EXPECT_TRUE(got->response[0].GetBool());
  // The function hands out the file's text as it stands, without parsing and writing it anew, so
  // the two are equal to the byte.
  EXPECT_EQ(text, got->response[1].GetString());
  // Called with the identifier and an empty address, not with the full address that was added.
  // Afterwards the identifier no longer occurs anywhere in the file.
  EXPECT_EQ("true", Text(Call(remote, "ipfs.removeIpfsPeer",
                              Args("QmaCpDMGvV2BGHeYERUEnRQAwe3N8SzbUtfsmvsqQLuvuJ", ""))));
  ASSERT_TRUE(base::ReadFileToString(config, &text));
  EXPECT_EQ(std::string::npos, text.find("QmaCpDMGvV2BGHeYERUEnRQAwe3N8SzbUtfsmvsqQLuvuJ"));
}

TEST_F(ZelkoExtensionAPITest, ThePeerListShowsEachAddressOfEachConfiguredPeer) {
  // An empty script is enough. The list is read from the configuration file, but the function
  // insists on an installed program first; without one it answers "Could not obtain IPFS
  // executable".
  ASSERT_TRUE(InstallNodeProgram("#!/bin/sh\n"));
  ipfs::IpfsService* service = ipfs::IpfsServiceFactory::GetForContext(profile_.get());
  ASSERT_TRUE(service);
  const base::FilePath config = service->data_root().Append("config");
  ASSERT_TRUE(base::CreateDirectory(config.DirName()));
  ASSERT_TRUE(base::WriteFile(config, R"({"Identity": {"PeerID": "self"}})"));
  Remote remote = SettingsPage();
  // No peer list yet: an empty answer, not a failure.
  EXPECT_EQ("[]", Text(Call(remote, "ipfs.getIpfsPeersList")));

  const std::string id = "QmaCpDMGvV2BGHeYERUEnRQAwe3N8SzbUtfsmvsqQLuvuJ";
  const std::string other = "QmcfgsJsMtx6qJb74akCw1M24X1zFwgGo11h1cuhwQjtJP";
  // The same peer at two addresses, then a peer given by its identifier alone, which has no
  // address at all.
  for (const std::string& peer : {"/ip4/1.2.3.4/tcp/4001/p2p/" + id,
                                  "/ip4/5.6.7.8/tcp/4001/p2p/" + id, other}) {
    EXPECT_EQ("true", Text(Call(remote, "ipfs.addIpfsPeer", Args(peer)))) << peer;
  }
  std::optional<base::Value> listed =
      base::JSONReader::Read(Text(Call(remote, "ipfs.getIpfsPeersList")));
  ASSERT_TRUE(listed && listed->is_list());
  std::vector<std::string> entries;
  // Each entry is flattened to "name value" so that one vector comparison covers contents, count
  // and order. A peer with two addresses gives two entries, and one without an address gives an
  // empty value, hence the trailing space expected after the last name.
  for (const base::Value& entry : listed->GetList()) {
    entries.push_back(*entry.GetDict().FindString("name") + " " +
                      *entry.GetDict().FindString("value"));
  }
  EXPECT_EQ(entries, (std::vector<std::string>{id + " /ip4/1.2.3.4/tcp/4001",
                                               id + " /ip4/5.6.7.8/tcp/4001", other + " "}));

  // Removing one address keeps the other; an address the peer lacks leaves
  // the file as it was; the last address takes the peer with it.
  EXPECT_EQ("true",
            Text(Call(remote, "ipfs.removeIpfsPeer", Args(id, "/ip4/1.2.3.4/tcp/4001"))));
  std::string before;
  ASSERT_TRUE(base::ReadFileToString(config, &before));
  EXPECT_EQ("true", Text(Call(remote, "ipfs.removeIpfsPeer", Args(id, "/ip4/9.9.9.9/tcp/1"))));
  std::string after;
  ASSERT_TRUE(base::ReadFileToString(config, &after));
  // Compares the whole text, so neither of the peer's entries nor the layout of the file may
  // change. The call still answers true, as the address is absent afterwards either way.
  EXPECT_EQ(before, after);
  EXPECT_EQ("true",
            Text(Call(remote, "ipfs.removeIpfsPeer", Args(id, "/ip4/5.6.7.8/tcp/4001"))));
  listed = base::JSONReader::Read(Text(Call(remote, "ipfs.getIpfsPeersList")));
  ASSERT_TRUE(listed && listed->is_list());
  // With its second address removed the first peer is gone as a whole, and it does not linger as
  // an entry with an empty value. The peer that never had an address is untouched.
  ASSERT_EQ(1u, listed->GetList().size());
  EXPECT_EQ(other, *listed->GetList()[0].GetDict().FindString("name"));
}

TEST_F(ZelkoExtensionAPITest, WithIpfsOffOnlyTheThreeQueriesAnswer) {
  // Switched off after the fixture has built the process object and the profile. The expected
  // answers therefore show that the functions look at the feature each time they are called.
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(ipfs::features::kIpfs);
  auto companion = MakeExtension(kIpfsCompanionExtensionId, Extension::Location::kInternal);
  Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                          "redoze-extension://x/", companion);
  EXPECT_EQ("false", Text(Call(remote, "ipfs.getIPFSEnabled")));
  EXPECT_EQ("invalid", Text(Call(remote, "ipfs.getResolveMethodType")));
  // The list of methods does not depend on the feature. It is JSON text, so the search is for the
  // text of an entry; value 3 is among them.
  EXPECT_NE(std::string::npos, Text(Call(remote, "ipfs.getResolveMethodList")).find("\"value\":3"));
  // The arguments fit the schemas on purpose. A wrong one would close the pipe before the function
  // could say that IPFS is off.
  const struct {
    const char* function;
    base::Value::List args;
  } cases[] = {
      {"ipfs.getSettings", Args()},           {"ipfs.launch", Args()},
      {"ipfs.shutdown", Args()},              {"ipfs.getConfig", Args()},
      {"ipfs.getIpnsKeysList", Args()},       {"ipfs.rotateKey", Args("k")},
      {"ipfs.setResolveMethod", Args("ask")}, {"ipfs.setPublicGateway", Args("https://g.test")},
      {"ipfs.resolveIPFSURI", Args("ipfs://bafy")}, {"ipfs.addIpfsPeer", Args("x")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ("<error: IPFS not enabled>", Text(Call(remote, c.function, c.args.Clone())))
        << c.function;
  }
  // The refused setPublicGateway call in the table must not have stored its address, so the
  // default is still there.
  EXPECT_EQ("https://ipfs.io", prefs()->GetString(ipfs::kIpfsPublicGatewayPref));
}

TEST_F(ZelkoExtensionAPITest, AGatewayIsValidWhenItServesTheCheckersContent) {
  net::test_server::EmbeddedTestServer good;
  // Both servers answer every path with success, so a status code cannot tell them apart. This one
  // gives the expected text at the checker's path and other text elsewhere, which means the check
  // has to ask for that path and compare the body.
  good.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/plain");
        response->set_content(request.relative_url ==
                                      "/ipfs/bafkqae2xmvwgg33nmuqhi3zajfiemuzahiwss"
                                  ? "Hello from IPFS Gateway Checker"
                                  : "something else");
        return response;
      }));
  ASSERT_TRUE(good.Start());
  net::test_server::EmbeddedTestServer other;
  other.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content("<html>not a gateway</html>");
        return response;
      }));
  ASSERT_TRUE(other.Start());
  Remote settings = SettingsPage();
  // The address passed is the server's root; the check adds the content path itself.
  EXPECT_EQ("true", Text(Call(settings, "ipfs.validateGatewayUrl", Args(good.base_url().spec()))));
  EXPECT_EQ("false",
            Text(Call(settings, "ipfs.validateGatewayUrl", Args(other.base_url().spec()))));
  EXPECT_EQ("false", Text(Call(settings, "ipfs.validateGatewayUrl", Args("not a url"))));
  // Carries the right content path but no web server, so it is refused for its scheme.
  EXPECT_EQ("false", Text(Call(settings, "ipfs.validateGatewayUrl",
                               Args("file:///ipfs/bafkqae2xmvwgg33nmuqhi3zajfiemuzahiwss"))));
}

// The key name reaches the node program as one argument, however it reads.
TEST_F(ZelkoExtensionAPITest, RotateKeyPassesTheNameAsOneArgument) {
  const base::FilePath out = user_data_.GetPath().Append("args.txt");
  // The script writes each argument on a line of its own in brackets. Quoted "$@" keeps arguments
  // whole, so a name containing spaces stays within one pair of brackets and a split one would
  // show as several lines.
  ASSERT_TRUE(InstallNodeProgram(
      "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\" >> '" + out.value() + "'; done\n"));
  Remote remote = SettingsPage();
  EXPECT_EQ("true", Text(Call(remote, "ipfs.rotateKey", Args("old; touch pwned"))));
  std::string args;
  ASSERT_TRUE(base::ReadFileToString(out, &args));
  // Three arguments. The semicolon and the spaces of the name are inside the third one; had a
  // shell read the command line, the name would have ended at the semicolon and the rest would
  // have run as a command.
  EXPECT_EQ("[key]\n[rotate]\n[--oldkey=old; touch pwned]\n", args);
  EXPECT_FALSE(base::PathExists(user_data_.GetPath().Append("pwned")));
  // An empty name is answered with false. This comes after the recorded arguments were read,
  // because the script appends to its file on every run.
  EXPECT_EQ("false", Text(Call(remote, "ipfs.rotateKey", Args(""))));
}

TEST_F(ZelkoExtensionAPITest, OnlyTheLegacyWalletGetsItsSeedAndOnlyWithItsKey) {
  auto wallet = MakeExtension(kLegacyWalletExtensionId, Extension::Location::kExternalPref);
  auto core = MakeExtension(kZelkoExtensionId, Extension::Location::kComponent);
  // Makes a binary value of the given length with every byte the same, since the function takes
  // its key as bytes, not as text. Two keys that differ in the byte are of equal length but not
  // equal.
  auto key = [](size_t size, uint8_t byte) {
    return base::Value(base::Value::BlobStorage(size, byte));
  };
  Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                          "redoze-extension://x/", wallet);
  std::optional<Answer> first = Call(remote, "zelkoWallet.getWalletSeed", Args(key(32, 7)));
  ASSERT_TRUE(first && first->success);
  ASSERT_EQ(1u, first->response.size());
  EXPECT_EQ(32u, first->response[0].GetBlob().size());
  std::optional<Answer> again = Call(remote, "zelkoWallet.getWalletSeed", Args(key(32, 7)));
  ASSERT_TRUE(again && again->success);
  // The second call with the same key returns the same seed, so the seed is kept between calls and
  // not made anew for each.
  EXPECT_EQ(first->response[0].GetBlob(), again->response[0].GetBlob());
  EXPECT_EQ("<error: Invalid input key size>",
            Text(Call(remote, "zelkoWallet.getWalletSeed", Args(key(16, 7)))));
  // A key of the right length that is not the one used first. It gets an error: neither the stored
  // seed nor a new seed in its place.
  EXPECT_EQ("<error: Error getting wallet seed>",
            Text(Call(remote, "zelkoWallet.getWalletSeed", Args(key(32, 8)))));
  // The core component extension is not auto-granted the wallet's rows.
  Remote core_remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                               "redoze-extension://x/", core);
  // The key is the right one this time, so the refusal comes from the access rows before the
  // function sees it.
  EXPECT_EQ("<error: " + std::string(extensions::kAccessDeniedError) + ">",
            Text(Call(core_remote, "zelkoWallet.getWalletSeed", Args(key(32, 7)))));
}

// The wallet page asks for the legacy wallet and waits until the extension
// says it runs; a newer request lets the older one go.
TEST_F(ZelkoExtensionAPITest, LoadUIWaitsForTheWalletsReadyAndANewerRequestReleasesTheOlder) {
  // Two connections, since the request comes from the page and the release from the extension. The
  // answer to the page therefore travels over a different pipe from the call that causes it.
  Remote page = Connect(profile_.get(), ContextType::kWebUi, "redoze://wallet/");
  auto wallet = MakeExtension(kLegacyWalletExtensionId, Extension::Location::kExternalPref);
  Remote extension = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                             "redoze-extension://x/", wallet);
  EXPECT_EQ("true", Text(Call(page, "zelkoWallet.shouldPromptForSetup")));
  // ready with nobody waiting answers and changes nothing.
  std::optional<Answer> idle_ready = Call(extension, "zelkoWallet.ready");
  ASSERT_TRUE(idle_ready && idle_ready->success);
  // An extension that reports ready on its own does not count as the user's choice; the opt-in
  // stays off until a page asks for the wallet.
  EXPECT_FALSE(prefs()->GetBoolean("zelko.wallet.opted_in"));

  std::vector<std::string> answered;
  // Sends loadUI without waiting for its answer. Call() would sit in its loop, because the request
  // is meant to stay open. The callback writes into the vector above, which therefore has to
  // outlive the page's connection or the answer.
  auto request = [&](const char* who) {
    auto params = extensions::mojom::RequestParams::New();
    params->name = "zelkoWallet.loadUI";
    page->Request(std::move(params),
                  base::BindOnce(
                      [](std::vector<std::string>* out, std::string who, bool success,
                         base::Value::List, const std::string&) {
                        out->push_back(who + (success ? "" : " failed"));
                      },
                      &answered, std::string(who)));
    // Returns once the browser's side has taken the request in, and with it any answers already
    // sent. An unanswered request does not hold it up, so an empty vector afterwards means the
    // request is waiting and not merely still on its way.
    page.FlushForTesting();
  };
  request("first");
  EXPECT_TRUE(answered.empty());
  // The opt-in is written when the request arrives, before the wallet runs, and that is also what
  // ends the setup prompt.
  EXPECT_TRUE(prefs()->GetBoolean("zelko.wallet.opted_in"));
  EXPECT_EQ("false", Text(Call(page, "zelkoWallet.shouldPromptForSetup")));
  request("second");
  // The newer request releases the older with a success, as the entry would read "first failed"
  // otherwise. The second one is now the one that waits.
  EXPECT_EQ(std::vector<std::string>{"first"}, answered);
  std::optional<Answer> ready = Call(extension, "zelkoWallet.ready");
  ASSERT_TRUE(ready && ready->success);
  // The ready call has been answered on the extension's pipe, but the page's answer may still be
  // under way on its own.
  page.FlushForTesting();
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), answered);

  // Once the extension runs, loadUI answers at once.
  extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get())
      ->AddEnabled(kLegacyWalletExtensionId);
  // Call() can be used here because the registry lists the extension as enabled, so nothing is
  // left waiting.
  std::optional<Answer> loaded = Call(page, "zelkoWallet.loadUI");
  ASSERT_TRUE(loaded && loaded->success);
}

// A ready version of the legacy wallet component: its manifest is checked,
// and the extension then runs as an ordinary external extension with file
// access, which answers the wallet page's loadUI.
TEST_F(ZelkoExtensionAPITest, AReadyWalletComponentLoadsAsAnExternalExtension) {
  auto* loader = ZelkoComponentLoader::GetForBrowserContext(profile_.get());
  ASSERT_TRUE(loader);
  auto* registry = extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get());
  auto* extension_prefs = extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_.get());
  // Not created on disk. The loader is given the manifest as text and records the directory as the
  // extension's path, which is checked further down.
  const base::FilePath dir = user_data_.GetPath().Append("wallet_component");
  const std::string key = kLegacyWalletComponentPublicKey;
  const std::string good =
      R"({"name": "Crypto Wallets", "version": "1.0.0", "manifest_version": 2, "key": ")" + key +
      R"("})";
  const std::string other_key =
      R"({"name": "x", "key": "MFwwDQYJKoZIhvcNAQEBBQADSwAwSAJBAKj34GkxFhD90vcNLYLInFEX6Ppy1tPf9Cnzj4p4WGeKLs1Pt8QuKUpRKfFLfRYC9AIKjbJTWit+CqvjWYzvQwECAwEAAQ=="})";
  // Each text fails at a different check: parsing, the kind of value, the extension's own
  // requirements, the identifier its key yields, and the length. The last is well-formed JSON of
  // 1048576 letters and 12 characters around them, so it is 12 over the limit and refused for its
  // length.
  const struct {
    const char* name;
    std::string manifest;
  } refused[] = {
      {"not JSON", "{name"},
      {"a list", "[]"},
      {"no name", R"({"version": "1"})"},
      {"another extension's key", other_key},
      {"too long", "{\"name\": \"" + std::string(kMaxManifestSize, 'a') + "\"}"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    // Cleared before each case, so that the file access found afterwards was granted by this call
    // and not by the one before.
    extension_prefs->DeleteExtensionPrefs(kLegacyWalletExtensionId);
    EXPECT_FALSE(loader->OnLegacyWalletComponentReady(kLegacyWalletExtensionId, true, dir,
                                                      c.manifest));
    EXPECT_FALSE(registry->GetInstalledExtension(kLegacyWalletExtensionId));
    // File access is granted even so.
    const base::Value* access =
        extension_prefs->GetExtensionPref(kLegacyWalletExtensionId, "newAllowFileAccess");
    // The grant is made before the manifest is judged, so it is there although nothing was loaded
    // and the registry has no such extension.
    EXPECT_TRUE(access && access->GetBool());
  }

  // The wallet page waits; an earlier component of the same id goes.
  registry->AddExtension(MakeExtension(kLegacyWalletExtensionId, Extension::Location::kComponent));
  // The old component stays installed but not enabled. That matters for the page below: with the
  // extension enabled, loadUI would answer at once and there would be nothing to wait for.
  registry->RemoveEnabled(kLegacyWalletExtensionId);
  Remote page = Connect(profile_.get(), ContextType::kWebUi, "redoze://wallet/");
  bool answered = false;
  auto params = extensions::mojom::RequestParams::New();
  params->name = "zelkoWallet.loadUI";
  page->Request(std::move(params),
                base::BindOnce([](bool* out, bool success, base::Value::List,
                                  const std::string&) { *out = success; },
                               &answered));
  page.FlushForTesting();
  EXPECT_FALSE(answered);

  ASSERT_TRUE(loader->OnLegacyWalletComponentReady(kLegacyWalletExtensionId, true, dir, good));
  // The registry held a component under this identifier; now the same identifier gives the
  // external extension, so the old entry was replaced and does not stand in the way of the new
  // one.
  const Extension* loaded = registry->GetInstalledExtension(kLegacyWalletExtensionId);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Extension::Location::kExternalPref, loaded->location());
  EXPECT_FALSE(loaded->is_component());
  // Its files are read from the downloaded component.
  EXPECT_EQ(dir, loaded->path());
  EXPECT_TRUE(registry->IsEnabled(kLegacyWalletExtensionId));
  // The running extension says it is ready, which answers the page.
  Remote extension = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                             "redoze-extension://x/", scoped_refptr<const Extension>(loaded));
  std::optional<Answer> ready = Call(extension, "zelkoWallet.ready");
  ASSERT_TRUE(ready && ready->success);
  page.FlushForTesting();
  EXPECT_TRUE(answered);

  // Unloading keeps it installed; a second unload changes nothing.
  loader->UnloadLegacyWalletExtension();
  // Unloading twice in a row must be harmless, because callers do not check first whether the
  // extension runs.
  loader->UnloadLegacyWalletExtension();
  EXPECT_FALSE(registry->IsEnabled(kLegacyWalletExtensionId));
  EXPECT_TRUE(registry->GetInstalledExtension(kLegacyWalletExtensionId));
}

// At start the legacy wallet component is registered only for a profile
// that chose it, opted in, and with a project identifier.
TEST_F(ZelkoExtensionAPITest, TheWalletComponentIsRegisteredOnlyWhenTheProfileUsesIt) {
  auto* loader = ZelkoComponentLoader::GetForBrowserContext(profile_.get());
  component_updater::ComponentUpdateService* updater = process_->component_updater();
  ASSERT_TRUE(loader && updater);
  // Registration finishes in posted tasks, so the queue is run empty before the updater is asked.
  // Without that, a false result could just mean too early.
  auto registered = [&] {
    task_environment_.RunUntilIdle();
    const std::vector<std::string> ids = updater->GetComponentIDs();
    return std::find(ids.begin(), ids.end(), kLegacyWalletExtensionId) != ids.end();
  };
  const char* old_project = std::getenv("ZELKO_INFURA_PROJECT_ID");
  // Copied into a string at once, because the pointer getenv returns may be invalid after the
  // setenv calls below. The optional keeps unset apart from set but empty, which need different
  // steps when restoring.
  const std::optional<std::string> saved =
      old_project ? std::optional<std::string>(old_project) : std::nullopt;
  // Each case breaks one condition: wallets 1, 3 and 4 are not the legacy one, and the last has
  // the legacy wallet without the opt-in. They run before the accepted case because nothing here
  // undoes a registration, and a component once listed would make every later check true.
  const struct {
    int default_wallet;
    bool opted_in;
    const char* project;  // null: unset
  } not_registered[] = {{1, true, "p"}, {3, true, "p"}, {4, true, "p"}, {2, false, "p"}};
  for (const auto& c : not_registered) {
    SCOPED_TRACE(c.default_wallet);
    setenv("ZELKO_INFURA_PROJECT_ID", c.project, 1);
    prefs()->SetInteger("zelko.wallet.default_wallet2", c.default_wallet);
    prefs()->SetBoolean("zelko.wallet.opted_in", c.opted_in);
    loader->MaybeLoadLegacyWalletExtension();
    EXPECT_FALSE(registered());
  }
  // An empty identifier set in the environment still counts as one.
  setenv("ZELKO_INFURA_PROJECT_ID", "", 1);
  prefs()->SetInteger("zelko.wallet.default_wallet2", 2);
  prefs()->SetBoolean("zelko.wallet.opted_in", true);
  loader->MaybeLoadLegacyWalletExtension();
  EXPECT_TRUE(registered());
  // Still downloading: not ready.
  EXPECT_FALSE(extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get())
                   ->IsEnabled(kLegacyWalletExtensionId));
  // The environment belongs to the whole process, so later tests must find it as it was. A
  // variable that was unset is removed again, since an empty one would count as an identifier.
  if (saved) {
    setenv("ZELKO_INFURA_PROJECT_ID", saved->c_str(), 1);
  } else {
    unsetenv("ZELKO_INFURA_PROJECT_ID");
  }
}

// The component's key is what names the legacy wallet.
TEST(ZelkoComponentLoaderKeyTest, TheComponentKeyDerivesToTheWalletsIdentifier) {
  // The identifier is derived from the key's raw bytes, so the base64 text is decoded first;
  // deriving from the text itself would give a different identifier. If the key changes, the
  // identifier constant has to change with it.
  std::optional<std::vector<uint8_t>> der = base::Base64Decode(kLegacyWalletComponentPublicKey);
  ASSERT_TRUE(der);
  // 392 characters are 98 groups of four, which hold 294 bytes, the size of an RSA 2048 public key
  // in DER form. A key cut short or broken over lines in the source would fail here.
  EXPECT_EQ(392u, std::string_view(kLegacyWalletComponentPublicKey).size());
  EXPECT_EQ(kLegacyWalletExtensionId,
            crx_file::id_util::GenerateId(
                std::string_view(reinterpret_cast<const char*>(der->data()), der->size())));
}

// Which wallet answers web pages, the wallets the settings page offers, and
// resetting what the legacy extension stored.
TEST_F(ZelkoExtensionAPITest, WalletChoicesFollowTheSettingsAndTheExtensionsHistory) {
  auto wallet = MakeExtension(kLegacyWalletExtensionId, Extension::Location::kExternalPref);
  Remote extension = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                             "redoze-extension://x/", wallet);
  // Value 1 yields no provider at all, while 2, 3 and 4 all yield the legacy wallet's identifier,
  // so this function does not tell those three apart.
  for (int value : {1, 2, 3, 4}) {
    SCOPED_TRACE(value);
    prefs()->SetInteger("zelko.wallet.default_wallet2", value);
    EXPECT_EQ(value == 1 ? "" : kLegacyWalletExtensionId,
              Text(Call(extension, "zelkoWallet.getWeb3Provider")));
  }

  Remote settings = SettingsPage();
  // Each entry is named in the browser's language, by the locale pack.
  ScopedProductResourcesForTesting texts(user_data_.GetPath());
  ASSERT_TRUE(texts.loaded());
  const std::map<uint16_t, std::string> shipped = ScopedProductResourcesForTesting::ShippedTexts();
  // From a wallet's stored value to the number of the text that names it. The order of the entries
  // here has no meaning; the order shown on the page is checked through values().
  const std::map<int, uint16_t> name_ids = {{3, 47240}, {4, 47241}, {2, 47242}, {1, 47243}};
  // Asks for the list afresh and returns its values in the order given, checking the names along
  // the way. An answer that is no list returns an empty vector and an entry without a value counts
  // as -1, so both fail the caller's comparison instead of crashing.
  auto values = [&] {
    std::vector<int> out;
    std::optional<base::Value> list =
        base::JSONReader::Read(Text(Call(settings, "zelkoWallet.getWeb3ProviderList")));
    if (!list || !list->is_list()) return out;
    for (const base::Value& entry : list->GetList()) {
      const std::string* name = entry.GetDict().FindString("name");
      const int value = entry.GetDict().FindInt("value").value_or(-1);
      EXPECT_TRUE(name && !name->empty());
      // Looked up first because at() throws for a missing key; a value the table does not know is
      // left to the comparison of the whole list.
      if (name && name_ids.count(value)) {
        EXPECT_EQ(shipped.at(name_ids.at(value)), *name) << value;
      }
      out.push_back(value);
    }
    return out;
  };
  // Wallet 2 is missing, as this profile has no trace of the legacy extension.
  EXPECT_EQ((std::vector<int>{3, 4, 1}), values());
  extensions::ExtensionPrefs* extension_prefs =
      extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_.get());
  // Any stored entry under the legacy wallet's identifier is history enough to offer wallet 2. The
  // entry for the other extension adds nothing to the list; it is there to show later that the
  // reset touches one extension only.
  extension_prefs->UpdateExtensionPref(kLegacyWalletExtensionId, "state", base::Value(1));
  extension_prefs->UpdateExtensionPref("dddddddddddddddddddddddddddddddd", "state", base::Value(1));
  EXPECT_EQ((std::vector<int>{3, 4, 2, 1}), values());
  // Keys sorted: "name" before "value".
  EXPECT_EQ(0u, Text(Call(settings, "zelkoWallet.getWeb3ProviderList")).find("[{\"name\":"));

  prefs()->SetBoolean("zelko.wallet.opted_in", true);
  std::optional<Answer> reset = Call(settings, "zelkoWallet.resetWallet");
  ASSERT_TRUE(reset && reset->success);
  EXPECT_FALSE(extension_prefs->HasEntry(kLegacyWalletExtensionId));
  EXPECT_TRUE(extension_prefs->HasEntry("dddddddddddddddddddddddddddddddd"));
  // Resetting deletes what the extension stored but leaves the user's opt-in. The history is gone
  // with it, so the list loses wallet 2 again.
  EXPECT_TRUE(prefs()->GetBoolean("zelko.wallet.opted_in"));
  EXPECT_EQ((std::vector<int>{3, 4, 1}), values());
  {
    // A scope of its own, so the feature is back to normal for the checks after it. With the
    // feature on, wallet 2 is offered although the profile has no history.
    base::test::ScopedFeatureList features;
    features.InitAndEnableFeature(zelko::features::kQuorvantForNewInstallsFeature);
    EXPECT_EQ((std::vector<int>{3, 4, 2, 1}), values());
  }
  EXPECT_EQ("true", Text(Call(settings, "zelkoWallet.isNativeWalletEnabled")));
  base::test::ScopedFeatureList no_native;
  no_native.InitAndDisableFeature(zelko::features::kNativeZelkoWallet);
  EXPECT_EQ("false", Text(Call(settings, "zelkoWallet.isNativeWalletEnabled")));
}

// The settings pages' preference list: the platform's keys plus the core
// keys, each with the type the pages see.
TEST_F(ZelkoExtensionAPITest, TheSettingsPagesSeeTheCoreKeysWithTheirTypes) {
  using extensions::settings_private::PrefType;
  std::unique_ptr<extensions::settings_private::PrefsUtil> util =
      extensions::settings_private::PrefsUtil::Create(profile_.get());
  const auto& keys = util->GetAllowlistedKeys();
  std::map<PrefType, int> counts;
  for (const auto& [key, type] : keys) {
    // The allowed keys include the platform's, whose number this test does not fix, so the core's
    // are picked out by prefix or by full name. The product's talvex keys match none of these and
    // are checked separately.
    if (key.starts_with("zelko.") || key.starts_with("browser.clear_data.") ||
        key.starts_with("import_dialog_") || key == "webrtc.ip_handling_policy" ||
        key == "omnibox.prevent_url_elisions" || key == "browser.show_fullscreen_toolbar") {
      ++counts[type];
    }
  }
  // The counts add up to 91 core keys. A key added to or taken from the core list, or given
  // another type, changes one of them, so these numbers move with that list.
  EXPECT_EQ(16, counts[PrefType::kNumber]);
  EXPECT_EQ(5, counts[PrefType::kString]);
  EXPECT_EQ(1, counts[PrefType::kDictionary]);
  EXPECT_EQ(69, counts[PrefType::kBoolean]);
  // Reading a missing type from the map yields 0, so this holds when the core list has no key of
  // either type. The product's server list below is a list, but it is not among the counted keys.
  EXPECT_EQ(0, counts[PrefType::kURL] + counts[PrefType::kList]);
  EXPECT_EQ(PrefType::kNumber, keys.at("zelko.default_private_search_provider_guid"));
  EXPECT_EQ(PrefType::kNumber, keys.at("profile.cookie_controls_mode"));  // The platform's.
  // The product's own keys, over the core list.
  const std::pair<const char*, PrefType> product[] = {
      {"talvex.ask_widevine_install", PrefType::kBoolean},
      {"talvex.enable_unblocker", PrefType::kBoolean},
      {"talvex.unblocker.default_whitelist", PrefType::kBoolean},
      {"talvex.unblocker.user_whitelist", PrefType::kBoolean},
      {"talvex.unblocker.server_list", PrefType::kList},
      {"talvex.unblocker.server", PrefType::kString},
  };
  for (const auto& [key, type] : product) {
    // Asserted before the next line, where at() would throw for a missing key.
    ASSERT_TRUE(keys.count(key)) << key;
    EXPECT_EQ(type, keys.at(key)) << key;
  }

  // Through the settings page: registered keys come back with their types;
  // keys nobody lists do not exist for it.
  Remote settings = SettingsPage();
  std::optional<Answer> all = Call(settings, "settingsPrivate.getAllPrefs");
  ASSERT_TRUE(all && all->success);
  // Rebuilt from what the page receives, where types are upper-case names. It covers keys that are
  // both allowed and registered, while the counts above came from the allowed list alone.
  std::map<std::string, std::string> seen;
  for (const base::Value& pref : all->response[0].GetList()) {
    seen[*pref.GetDict().FindString("key")] = *pref.GetDict().FindString("type");
  }
  EXPECT_EQ("BOOLEAN", seen["zelko.de_amp.enabled"]);
  EXPECT_EQ("NUMBER", seen["zelko.ipfs.resolve_method"]);
  EXPECT_EQ("STRING", seen["zelko.ipfs.public_gateway_address"]);
  EXPECT_EQ("BOOLEAN", seen["talvex.ask_widevine_install"]);
  EXPECT_EQ(0u, seen.count("zelko.ipfs.binary_path"));
  // This preference names the program the browser starts as its node, so the page can neither read
  // it nor, with the next call, point it at another program. The two functions word their refusal
  // differently.
  EXPECT_EQ("<error: Pref zelko.ipfs.binary_path does not exist>",
            Text(Call(settings, "settingsPrivate.getPref", Args("zelko.ipfs.binary_path"))));
  EXPECT_EQ("<error: Pref not found: zelko.ipfs.binary_path>",
            Text(Call(settings, "settingsPrivate.setPref",
                      Args("zelko.ipfs.binary_path", "/bin/sh"))));
  EXPECT_EQ("true", Text(Call(settings, "settingsPrivate.setPref",
                              Args("zelko.de_amp.enabled", false))));
  EXPECT_FALSE(prefs()->GetBoolean("zelko.de_amp.enabled"));
  // The schema lets a value of any type through, so a number for a boolean reaches the function
  // and comes back as an error with the pipe still open, unlike a mismatch the schema itself
  // catches.
  EXPECT_EQ("<error: Incorrect type used for value of pref zelko.de_amp.enabled>",
            Text(Call(settings, "settingsPrivate.setPref", Args("zelko.de_amp.enabled", 1))));
  // The unblocking proxy's switch and server choice, registered with its
  // service's factory, are the page's to change.
  EXPECT_TRUE(prefs()->GetBoolean("talvex.enable_unblocker"));
  EXPECT_EQ("SG Singapore", prefs()->GetString("talvex.unblocker.server"));
  EXPECT_EQ("true", Text(Call(settings, "settingsPrivate.setPref",
                              Args("talvex.enable_unblocker", false))));
  EXPECT_EQ("true", Text(Call(settings, "settingsPrivate.setPref",
                              Args("talvex.unblocker.server", "DE Frankfurt"))));
  EXPECT_FALSE(prefs()->GetBoolean("talvex.enable_unblocker"));
  EXPECT_EQ("DE Frankfurt", prefs()->GetString("talvex.unblocker.server"));
  EXPECT_TRUE(prefs()->GetDict("talvex.unblocker.user_whitelist").empty());
  EXPECT_TRUE(prefs()->GetList("talvex.unblocker.server_list").empty());
  // Only the settings page reaches the namespace.
  Remote newtab = Connect(profile_.get(), ContextType::kWebUi, "redoze://newtab/");
  EXPECT_EQ("<error: " + std::string(extensions::kAccessDeniedError) + ">",
            Text(Call(newtab, "settingsPrivate.getAllPrefs")));
}

TEST_F(ZelkoExtensionAPITest, CookieSettingIsLockedWhileShieldsBlockEveryCookie) {
  Remote settings = SettingsPage();
  // Asks for the preference anew each time and returns its enforcement, or "none" when the answer
  // has no such field. A failed call is reported by the expectation and then also reads as "none",
  // so nothing is taken from an answer that is not there.
  auto enforcement = [&] {
    std::optional<Answer> answer =
        Call(settings, "settingsPrivate.getPref", Args("profile.cookie_controls_mode"));
    EXPECT_TRUE(answer && answer->success);
    const std::string* value =
        answer && answer->success ? answer->response[0].GetDict().FindString("enforcement")
                                  : nullptr;
    return value ? *value : std::string("none");
  };
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_.get());
  EXPECT_EQ("none", enforcement());
  // The lock follows the default cookie setting, not the preference asked about. It is worked out
  // for each request, so allowing cookies again lifts it without any further step.
  map->SetDefaultContentSetting(ContentSettingsType::COOKIES, CONTENT_SETTING_BLOCK);
  EXPECT_EQ("ENFORCED", enforcement());
  map->SetDefaultContentSetting(ContentSettingsType::COOKIES, CONTENT_SETTING_ALLOW);
  EXPECT_EQ("none", enforcement());
}

// The profile's extension management, made with the profile.
TEST_F(ZelkoExtensionAPITest, TheCompanionsPreferenceFollowsItAndTheCoreExtensionStays) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get());
  ASSERT_TRUE(registry);
  // Nothing in the test connects the registry to the preference; the management service made with
  // the profile watches the registry and writes it. Enabling sets it, and both disabling and
  // uninstalling clear it.
  registry->AddEnabled(kIpfsCompanionExtensionId);
  EXPECT_TRUE(prefs()->GetBoolean("zelko.ipfs_companion_enabled"));
  registry->RemoveEnabled(kIpfsCompanionExtensionId);
  EXPECT_FALSE(prefs()->GetBoolean("zelko.ipfs_companion_enabled"));
  registry->AddEnabled(kIpfsCompanionExtensionId);
  // Uninstalled while enabled, without being disabled first, so the preference has to be cleared
  // on this way out as well.
  EXPECT_TRUE(registry->Uninstall(kIpfsCompanionExtensionId));
  EXPECT_FALSE(prefs()->GetBoolean("zelko.ipfs_companion_enabled"));
  // Other extensions change nothing.
  registry->AddEnabled("cccccccccccccccccccccccccccccccc");
  EXPECT_FALSE(prefs()->GetBoolean("zelko.ipfs_companion_enabled"));

  registry->AddEnabled(kZelkoExtensionId);
  // Refused for the core extension, which also stays enabled; the ordinary extension two lines on
  // shows that uninstalling works otherwise.
  EXPECT_FALSE(registry->Uninstall(kZelkoExtensionId));
  EXPECT_TRUE(registry->IsEnabled(kZelkoExtensionId));
  EXPECT_TRUE(registry->Uninstall("cccccccccccccccccccccccccccccccc"));
}

// Records the events a listening context gets.
class EventRecorder : public extensions::mojom::EventListener {
 public:
  // Hands out the pipe's sending end. The receiver serves one pipe at a time, so each recorder is
  // good for one listener.
  mojo::PendingRemote<extensions::mojom::EventListener> Bind() {
    return receiver_.BindNewPipeAndPassRemote();
  }
  // Stores "name:argument" for events with a single text argument and "name:?" for any other
  // shape, so an unexpected event still shows up in the comparison.
  void OnEvent(const std::string& event_name, base::Value::List arguments) override {
    events.push_back(event_name + ":" +
                     (arguments.size() == 1 && arguments[0].is_string() ? arguments[0].GetString()
                                                                        : "?"));
  }
  std::vector<std::string> events;

 private:
  // Declared after the list of events, so it is destroyed first and no event can arrive when the
  // list is gone.
  mojo::Receiver<extensions::mojom::EventListener> receiver_{this};
};

TEST_F(ZelkoExtensionAPITest, ThemeUpdatesReachTheListenersTheRowsAdmit) {
  Remote settings = SettingsPage();
  Remote web_page = Connect(profile_.get(), ContextType::kWebPage, "https://site.test/");
  EventRecorder on_settings;
  EventRecorder on_web_page;
  // Both callers ask in the same way. The rows do not admit the web page, which is seen from its
  // empty list at the end and not from an error, as adding a listener has no answer here.
  settings->AddEventListener("zelkoTheme.onZelkoThemeTypeChanged", on_settings.Bind());
  web_page->AddEventListener("zelkoTheme.onZelkoThemeTypeChanged", on_web_page.Bind());
  // Listeners must be in place before the first change, or its event would be missed.
  settings.FlushForTesting();
  web_page.FlushForTesting();

  ASSERT_TRUE(Call(settings, "zelkoTheme.setZelkoThemeType", Args("Dark")));
  // A later change is told too.
  g_browser_process->local_state()->SetInteger(zelko::kDarkMode, 2);
  // So is every change of the system's appearance, even one that leaves
  // the answer as it was; with "follow the system" stored it decides.
  ui::NativeTheme* system = ui::NativeTheme::GetInstanceForNativeUi();
  system->NotifyOnNativeThemeUpdated();
  g_browser_process->local_state()->SetInteger(zelko::kDarkMode, 0);
  system->set_use_dark_colors(true);
  system->NotifyOnNativeThemeUpdated();
  // Puts the process-wide theme object back for later tests. No notification follows, so it adds
  // no sixth event.
  system->set_use_dark_colors(false);
  // Events come over pipes of their own, so they are let in before the lists are compared.
  base::RunLoop().RunUntilIdle();
  // In order: "Dark" set through the API; 2 stored, which is light; the system's notice while 2 is
  // stored, light again; 0 stored with a light system, light; and the dark system's notice with 0
  // stored, dark.
  EXPECT_EQ((std::vector<std::string>{"zelkoTheme.onZelkoThemeTypeChanged:Dark",
                                      "zelkoTheme.onZelkoThemeTypeChanged:Light",
                                      "zelkoTheme.onZelkoThemeTypeChanged:Light",
                                      "zelkoTheme.onZelkoThemeTypeChanged:Light",
                                      "zelkoTheme.onZelkoThemeTypeChanged:Dark"}),
            on_settings.events);
  EXPECT_TRUE(on_web_page.events.empty());
}

TEST_F(ZelkoExtensionAPITest, ThemeAndTalkFunctions) {
  PrefService* local_state = g_browser_process->local_state();
  Remote settings = SettingsPage();
  std::optional<base::Value> list =
      base::JSONReader::Read(Text(Call(settings, "zelkoTheme.getZelkoThemeList")));
  ASSERT_TRUE(list && list->is_list());
  ASSERT_EQ(3u, list->GetList().size());
  // Each entry's position equals the value that is stored for it: 0, 1 and 2.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(i, list->GetList()[i].GetDict().FindInt("value"));
  }
  // Names count with their case: "dark", like the empty text and "Default", is stored as 0, which
  // follows the system. The system is not dark here, so 0 reads back as "Light", the same word as
  // for the stored 2. That is why the stored number is checked as well.
  const struct {
    const char* set;
    int stored;
    const char* reads;
  } cases[] = {{"Dark", 1, "Dark"}, {"dark", 0, "Light"}, {"Light", 2, "Light"},
               {"", 0, "Light"}, {"Default", 0, "Light"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    // Written through one namespace and read through both, which shows that the two share one
    // stored value.
    std::optional<Answer> set = Call(settings, "talvexTheme.setTalvexThemeType", Args(c.set));
    ASSERT_TRUE(set && set->success);
    EXPECT_EQ(c.stored, local_state->GetInteger(zelko::kDarkMode));
    EXPECT_EQ(c.reads, Text(Call(settings, "zelkoTheme.getZelkoThemeType")));
    EXPECT_EQ(c.reads, Text(Call(settings, "talvexTheme.getTalvexThemeType")));
  }

  Remote newtab = Connect(profile_.get(), ContextType::kWebUi, "redoze://newtab/");
  EXPECT_EQ("true", Text(Call(newtab, "zelkoTalk.isSupported")));
  // An off-the-record profile under the Tor identifier, created if there is none. The access rows
  // are the same for its pages, so the refusals below come from the functions, which look at the
  // profile they run for.
  Profile* tor = profile_->GetOffTheRecordProfile(zelko::GetTorProfileID(), true);
  Remote tor_newtab = Connect(tor, ContextType::kWebUi, "redoze://newtab/");
  EXPECT_EQ("<error: Not available in Tor profile>", Text(Call(tor_newtab, "zelkoTalk.isSupported")));
  Remote tor_settings = Connect(tor, ContextType::kWebUi, "redoze://settings/");
  EXPECT_EQ("<error: Not available in Tor context>",
            Text(Call(tor_settings, "zelkoWallet.notifyWalletUnlock")));
}

// Browser requests that extensions' web request observers never see, asked
// of the process's extensions API client.
TEST_F(ZelkoExtensionAPITest, CustodianSignInAndLocalNodeRequestsAreHiddenFromExtensions) {
  extensions::ExtensionsAPIClient* client = extensions::ExtensionsAPIClient::Get();
  ASSERT_TRUE(client);
  const std::string web = CustodianWebDomain();
  const std::string sandbox = CustodianSandboxWalletHost();
  const std::string api = CustodianApiHost();
  // The pairs mark the edges. The path is matched without regard to case, needs the slash after
  // "authorize", and the token path matches as a prefix, so "/oauth2/tokens" is hidden too. A host
  // counts with its subdomains but not with letters put in front, as in "not" plus the domain.
  // Token requests are hidden on the API host, not on the web domain itself. For loopback the port
  // decides.
  const struct {
    std::string url;
    bool hidden;
  } cases[] = {
      {"https://" + web + "/Authorize/abc", true},
      {"https://" + web + "/authorize", false},
      {"https://" + sandbox + "/authorize/x?y=1", true},
      {"https://" + api + "/authorize/x", true},  // The API host lies within the web domain.
      {"https://" + api + "/oauth2/token", true},
      {"https://" + api + "/oauth2/tokens", true},
      {"https://" + web + "/oauth2/token", false},
      {"https://not" + web + "/authorize/x", false},
      {"https://" + web + "./authorize/x", true},  // One trailing point is the same host.
      {"http://127.0.0.1:5001/api/v0/id", true},
      {"http://localhost:45003/anything", true},
      {"http://127.0.0.1:8080/api/v0/id", false},
      {"http://127.0.0.1/api/v0/id", false},
      {"https://site.test/authorize/x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    extensions::WebRequestInfo request;
    request.url = GURL(c.url);
    // Set for every case, so that address alone makes the difference between the rows.
    request.is_browser_initiated = true;
    EXPECT_EQ(c.hidden, client->ShouldHideRequest(profile_.get(), request));
  }
}

// What an extension's "webRequest.onBeforeRequest" listener hears.
class RequestRecorder : public extensions::mojom::EventListener {
 public:
  mojo::PendingRemote<extensions::mojom::EventListener> Bind() {
    return receiver_.BindNewPipeAndPassRemote();
  }
  // Takes the address out of the event's details. An event of another shape is stored as "?", so
  // it still counts and cannot pass for silence.
  void OnEvent(const std::string& event_name, base::Value::List arguments) override {
    const base::Value::Dict* details = arguments.size() == 1 ? arguments[0].GetIfDict() : nullptr;
    const std::string* url = details ? details->FindString("url") : nullptr;
    urls.push_back(url ? *url : "?");
  }
  std::vector<std::string> urls;

 private:
  mojo::Receiver<extensions::mojom::EventListener> receiver_{this};
};

// The browser's own requests of a profile go through its storage
// partition's browser-process factory, which the web request API watches.
TEST_F(ZelkoExtensionAPITest, ExtensionsHearOfTheBrowsersRequestsExceptTheHiddenOnes) {
  // Both clients are locals that the content layer refers to by pointer, so they are set before
  // the first load and cleared at the end of the test, before they go out of scope.
  content::ContentClient content_client;
  TalvexContentBrowserClient browser_client;
  content::SetContentClient(&content_client);
  content::SetBrowserClientForTesting(&browser_client);
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest&) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content("ok");
    return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
  }));
  ASSERT_TRUE(server.Start());
  // The custodian's API host is served from loopback.
  content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
  // The token request below names the API host, whose address must match for the hiding rule,
  // while the bytes have to come from the test server.
  partition->AddHostResolverRule(CustodianApiHost(), "127.0.0.1");

  // Who may hear: the permission and access to every host ("<all_urls>",
  // or the IPFS permission, which the permission table says implies it).
  const struct {
    const char* id;
    std::vector<std::string> permissions;
    bool hears;
  } listeners[] = {
      {"ffffffffffffffffffffffffffffffff", {"webRequest", "<all_urls>"}, true},
      {"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", {"webRequest", "ipfs"}, true},
      {"cccccccccccccccccccccccccccccccc", {"webRequest"}, false},
      {"dddddddddddddddddddddddddddddddd", {"<all_urls>"}, false},
  };
  const std::string ext_url = "redoze-extension://x/bg.html";
  // Kept for the whole test, because a dropped connection ends its listener. The recorders are
  // held by pointer: a bound receiver cannot be moved, which a growing vector of plain recorders
  // would require.
  std::vector<Remote> remotes;
  std::vector<std::unique_ptr<RequestRecorder>> recorders;
  for (const auto& listener : listeners) {
    remotes.push_back(Connect(profile_.get(), ContextType::kPrivilegedExtension, ext_url,
                              MakeExtension(listener.id, Extension::Location::kInternal,
                                            listener.permissions)));
    recorders.push_back(std::make_unique<RequestRecorder>());
    remotes.back()->AddEventListener(extensions::kOnBeforeRequestEvent, recorders.back()->Bind());
    // Makes sure the listener is known to the browser before the first request goes out.
    remotes.back().FlushForTesting();
  }
  RequestRecorder& heard = *recorders[0];

  // Loads through the browser process's own factory, the one the API watches, and waits for the
  // end. The result is ignored, so a refused connection is as good as a reply. The extra run
  // afterwards lets events arrive on the listeners' pipes.
  auto fetch = [&](const GURL& url) {
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = url;
    auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    base::RunLoop loop;
    loader->DownloadToString(partition->GetURLLoaderFactoryForBrowserProcess().get(),
                             base::BindOnce([](base::OnceClosure quit,
                                               std::optional<std::string>) { std::move(quit).Run(); },
                                            loop.QuitClosure()),
                             1024);
    loop.Run();
    base::RunLoop().RunUntilIdle();
  };
  const GURL plain = server.GetURL("/plain");
  // Same server and port as the plain request; host and path alone make it one of the hidden ones.
  // The third request goes to a local node port, where nothing needs to answer.
  const GURL token = server.GetURL(CustodianApiHost(), "/oauth2/token");
  fetch(plain);
  fetch(token);
  fetch(GURL("http://127.0.0.1:5001/api/v0/id"));
  for (size_t i = 0; i < recorders.size(); ++i) {
    SCOPED_TRACE(listeners[i].id);
    // A listener that hears gets the plain request and nothing else, so this covers both hidden
    // requests, and the two without permission or host access must have heard nothing.
    EXPECT_EQ(listeners[i].hears ? std::vector<std::string>{plain.spec()}
                                 : std::vector<std::string>(),
              recorders[i]->urls);
  }
  // A page's own loads are not the browser's.
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // Loaded from the same server by a tab, so the count of 1 that follows means it was not
  // reported, not that it failed to match a rule.
  tab->GetController().LoadURL(server.GetURL("/page"));
  EXPECT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  EXPECT_EQ(1u, heard.urls.size());
  // The tab uses the content clients, so it goes before they are cleared.
  tab.reset();
  content::SetBrowserClientForTesting(nullptr);
  content::SetContentClient(nullptr);
}

// The product's management settings, as the profile got them.
TEST_F(ZelkoExtensionAPITest, TheLegacyWalletIsANormalInstallationAndPolicyRemovesTheNodeProgram) {
  extensions::ExtensionManagement* management =
      extensions::ExtensionManagement::GetForBrowserContext(profile_.get());
  ASSERT_TRUE(management);
  // The wallet's mode is the one that policy spells "normal_installed", as the parse check below
  // shows: allowed without asking, yet not the user's to uninstall. The companion, in contrast,
  // has the plain allowed mode.
  EXPECT_EQ(extensions::ExtensionManagement::InstallationMode::kRecommended,
            management->GetInstallationMode(kLegacyWalletExtensionId));
  EXPECT_TRUE(management->IsInstallationExplicitlyAllowed(kLegacyWalletExtensionId));
  EXPECT_FALSE(management->UserMayUninstall(kLegacyWalletExtensionId));
  EXPECT_EQ(extensions::ExtensionManagement::InstallationMode::kAllowed,
            management->GetInstallationMode(kIpfsCompanionExtensionId));
  EXPECT_EQ(extensions::ExtensionManagement::InstallationMode::kRecommended,
            extensions::ExtensionManagement::ParseInstallationMode("normal_installed"));
  // An unknown word gives no mode at all instead of falling back to a default one.
  EXPECT_FALSE(extensions::ExtensionManagement::ParseInstallationMode("normal"));

  // An installed node program, then policy switches IPFS off.
  const base::FilePath program_dir =
      g_zelko_browser_process->GetIpfsClientUpdater()->GetComponentDirectory();
  ASSERT_TRUE(base::CreateDirectory(program_dir.Append("1.0")));
  ASSERT_TRUE(base::WriteFile(program_dir.Append("1.0").Append("node"), "#!"));
  // The profile already has a management service, made while IPFS was allowed. Building another
  // one repeats the start-up check on purpose; with IPFS still allowed, the program directory has
  // to survive it.
  std::unique_ptr<KeyedService> kept = ZelkoExtensionManagement::Build(profile_.get());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(base::PathExists(program_dir));
  // Shut down before the policy changes, so that this instance takes no part in what follows.
  kept->Shutdown();
  // A managed value stands for policy. A value the user set would go through a different store,
  // and this test says nothing about that case.
  profile_->GetTestingPrefService()->SetManagedPref(ipfs::kIpfsEnabledPref, base::Value(false));
  std::unique_ptr<KeyedService> removing = ZelkoExtensionManagement::Build(profile_.get());
  // The directory is deleted by a posted task, so the queue is run before looking.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(program_dir));
  removing->Shutdown();
}

// The built-in extensions a profile loads: the platform's defaults, the
// core component extension from its manifest in the product's resources
// (its key derives to its identifier), as the switch and the preference
// allow.
// The core component extension's manifest resource, from the product's
// listing, in the process's resource bundle while it lives.
class ScopedCoreExtensionResources {
 public:
  // Picks one resource out of the text listing and packs it alone. The listing has one resource
  // per line, its number, a space and the text. The directory must outlive this object's use of
  // the pack, so callers pass the fixture's, which is destroyed last.
  explicit ScopedCoreExtensionResources(const base::FilePath& dir) {
    std::string listing;
    EXPECT_TRUE(base::ReadFileToString(
        base::FilePath(base::test::SourceRoot())
            .AppendASCII("framework/resources/zelko_resources.txt"),
        &listing));
    std::string manifest;
    for (const std::string& line :
         base::SplitString(listing, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      // The space belongs to the match, so that a longer number with the same start is not taken;
      // the prefix is five digits and a space, which is why the text starts at 6.
      if (line.starts_with("43200 ")) {
        manifest = line.substr(6);
      }
    }
    EXPECT_FALSE(manifest.empty());
    const base::FilePath pack = dir.AppendASCII("zelko_resources.pak");
    EXPECT_TRUE(ui::DataPack::WritePack(pack, {{IDR_ZELKO_EXTENSION_MANIFEST, manifest}}));
    // Under this fixture the product pack has already provided a bundle, so this is false, the
    // pack is added to that bundle and the destructor has nothing to do.
    own_bundle_ = !ui::ResourceBundle::HasSharedInstance();
    if (own_bundle_) {
      ui::ResourceBundle::InitSharedInstanceForTesting();
    }
    EXPECT_TRUE(
        ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(pack, ui::kScaleFactorNone));
  }
  ~ScopedCoreExtensionResources() {
    if (own_bundle_) {
      ui::ResourceBundle::CleanupSharedInstance();
    }
  }

 private:
  bool own_bundle_ = false;
};

TEST_F(ZelkoExtensionAPITest, DefaultComponentExtensionsFollowTheSwitchAndThePreference) {
  ScopedCoreExtensionResources resources(user_data_.GetPath());

  // The switch governs the core extension and the preference the talk services, independently: in
  // each of the two middle cases one is missing and the other still loads. An empty optional
  // leaves the preference at its default, which loads the talk services like an explicit true.
  const struct {
    const char* name;
    bool disable_switch;
    std::optional<bool> hangouts_enabled;
    bool core;
    bool talk_services;
  } cases[] = {
      {"defaults", false, std::nullopt, true, true},
      {"with the switch", true, std::nullopt, false, true},
      {"talk services off", false, false, true, false},
      {"talk services on", false, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.disable_switch) {
      base::CommandLine::ForCurrentProcess()->AppendSwitch(kDisableZelkoExtensionSwitch);
    }
    // A new profile for each case, because the registry would otherwise still hold the extensions
    // loaded in the case before.
    std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
    if (c.hangouts_enabled) {
      profile->GetPrefs()->SetBoolean("zelko.hangouts_enabled", *c.hangouts_enabled);
    }
    // The preference is set before this call, which is when it is read.
    ZelkoComponentLoader::InitForProfile(profile.get());
    extensions::ExtensionRegistry* registry =
        extensions::ExtensionRegistryFactory::GetForBrowserContext(profile.get());
    const Extension* core = registry->GetInstalledExtension(kZelkoExtensionId);
    EXPECT_EQ(c.core, core != nullptr);
    if (core) {
      EXPECT_EQ(Extension::Location::kComponent, core->location());
      // The extension's path ends in the directory set aside for its files in the resources,
      // although only its manifest is in the pack.
      EXPECT_EQ(kZelkoExtensionRootDirectory, core->path().BaseName().value());
      EXPECT_TRUE(registry->IsEnabled(kZelkoExtensionId));
      // It stays.
      EXPECT_FALSE(registry->Uninstall(kZelkoExtensionId));
    }
    bool talk_services = false;
    // Looked for by name among the enabled extensions. An identifier without an installed
    // extension gives null and is passed over.
    for (const std::string& id : registry->enabled_extensions()) {
      const Extension* extension = registry->GetInstalledExtension(id);
      talk_services |= extension && extension->name() == "Talk Services";
    }
    EXPECT_EQ(c.talk_services, talk_services);
    // The command line is shared by the whole process, so the switch is taken off again before the
    // next case; removing one that is not there does nothing.
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kDisableZelkoExtensionSwitch);
    profile.reset();
    task_environment_.RunUntilIdle();
  }
}

// A component extension is recorded as installed, and the content-setting
// rules it stored in an earlier run apply again when it is added.
TEST_F(ZelkoExtensionAPITest, AComponentExtensionsStoredContentSettingsApplyAgain) {
  ScopedCoreExtensionResources resources(user_data_.GetPath());
  extensions::ExtensionPrefs* extension_prefs =
      extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_.get());
  // What an earlier run would have left: one usable rule and one entry that is no rule. The bad
  // entry must be skipped without losing the good one.
  base::Value::List regular;
  regular.Append(extensions::ContentSettingsStore::RuleToValue(
      ContentSettingsPattern::FromString("[*.]site.test"), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::JAVASCRIPT, CONTENT_SETTING_BLOCK));
  regular.Append("not a rule");
  extension_prefs->UpdateExtensionPref(kZelkoExtensionId, kContentSettingsPref,
                                       base::Value(std::move(regular)));
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_.get());
  const GURL site("https://www.site.test/");
  // The stored rule has no effect by itself; it takes adding the extension to bring it into force.
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            map->GetContentSetting(site, site, ContentSettingsType::JAVASCRIPT));

  ZelkoComponentLoader::InitForProfile(profile_.get());
  content_settings::SettingInfo info;
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map->GetContentSetting(site, site, ContentSettingsType::JAVASCRIPT, &info));
  EXPECT_EQ(SettingSource::kExtension, info.source);
  const GURL other("https://other.test/");
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            map->GetContentSetting(other, other, ContentSettingsType::JAVASCRIPT));
  // A user's own rule stays below the extension's; policy stays above.
  map->SetContentSettingDefaultScope(site, site, ContentSettingsType::JAVASCRIPT,
                                     CONTENT_SETTING_ALLOW);
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map->GetContentSetting(site, site, ContentSettingsType::JAVASCRIPT));
  const base::Value* state =
      extension_prefs->GetExtensionPref(kZelkoExtensionId, extensions::kInstalledStatePref);
  ASSERT_TRUE(state);
  EXPECT_EQ(1, state->GetInt());
  // Components are never loaded again as installed extensions.
  EXPECT_FALSE(extension_prefs->GetExtensionPref(kZelkoExtensionId, extensions::kInstalledPathPref));
}

// Identity tokens through Rozido's authorization page, served from
// loopback: the page is shown in a window of its own, its redirect to the
// extension's own address answers the call, and the token is cached.
class IdentityTokenFlowTest : public ZelkoExtensionAPITest {
 protected:
  enum class Answering { kGrant, kNoExpiry, kForgedState, kNoState, kConsentPage, kNotFound };

  // The handler is registered before the server starts. The origin is a static setting of the
  // flow, so it is pointed at this server here and given back in the destructor.
  IdentityTokenFlowTest() {
    provider_.RegisterRequestHandler(
        base::BindRepeating(&IdentityTokenFlowTest::HandleAuthorization, base::Unretained(this)));
    EXPECT_TRUE(provider_.Start());
    RozidoOAuthTokenFlow::SetAuthorizationOriginForTesting(provider_.GetURL("/"));
  }

  // Windows are closed and tasks run first, so that no flow is still loading when the server
  // stops. The server is then stopped explicitly: its handler runs on another thread and uses the
  // lock and the request list, which are declared after the server and so would be destroyed
  // before it.
  ~IdentityTokenFlowTest() override {
    RozidoOAuthTokenFlow::SetAuthorizationOriginForTesting(GURL());
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(provider_.ShutdownAndWaitUntilComplete());
  }

  std::unique_ptr<net::test_server::HttpResponse> HandleAuthorization(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const GURL url = request.GetURL();
    Answering answering;
    {
      // The handler runs on the server's thread while the test reads and sets the same members.
      // The chosen answer is copied under the lock, so the rest of the handler needs no lock.
      std::lock_guard<std::mutex> hold(lock_);
      requests_.push_back(url);
      answering = answering_;
    }
    if (url.path() != "/o/oauth2/v2/auth" || answering == Answering::kNotFound) {
      response->set_code(404);
      return response;
    }
    if (answering == Answering::kConsentPage) {
      response->set_content("<p>Allow the extension?</p>");
      response->set_content_type("text/html");
      return response;
    }
    std::string redirect_uri, state;
    for (const std::string& pair : base::SplitString(url.query(), "&", base::KEEP_WHITESPACE,
                                                     base::SPLIT_WANT_NONEMPTY)) {
      // The values are cut out as they stand in the query, without decoding: "redirect_uri=" is 13
      // characters and "state=" 6.
      if (pair.starts_with("redirect_uri=")) {
        redirect_uri = pair.substr(13);
      } else if (pair.starts_with("state=")) {
        state = pair.substr(6);
      }
    }
    std::string fragment = "access_token=T&token_type=Bearer";
    // Leaves out the lifetime and nothing else; the state is right, so a refusal in that case can
    // be laid to the missing lifetime alone.
    if (answering != Answering::kNoExpiry) {
      fragment += "&expires_in=3599";
    }
    // The forged state has the length and the letters of a real one, so a check of its form would
    // let it pass; it has to be compared with the one sent.
    if (answering == Answering::kForgedState) {
      fragment += "&state=0123456789ABCDEF0123456789ABCDEF";
    } else if (answering != Answering::kNoState) {
      fragment += "&state=" + state;
    }
    // The form-encoded ":/" of the redirect address.
    base::ReplaceSubstringsAfterOffset(&redirect_uri, 0, "%3A%2F", ":/");
    // For a full grant the browser is sent to
    // com.example.apps.123-abc:/#access_token=T&token_type=Bearer&expires_in=3599&state= followed
    // by the state it sent. The flow has to catch that address, since no server stands behind it.
    response->set_code(302);
    response->AddCustomHeader("Location", redirect_uri + "#" + fragment);
    return response;
  }

  void SetAnswering(Answering answering) {
    std::lock_guard<std::mutex> hold(lock_);
    answering_ = answering;
  }
  // Returns a copy made under the lock, so the test can look at it while the server goes on
  // recording.
  std::vector<GURL> Requests() {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }

  // The scopes are listed out of order, b before a, so that the sorting in the request and in the
  // cache key can be seen. Without a client the entry is left out of the manifest, while without
  // scopes the list is there but empty.
  scoped_refptr<const Extension> IdentityExtension(bool with_client = true,
                                                   bool with_scopes = true) {
    base::Value::Dict manifest;
    manifest.Set("name", "identity user");
    base::Value::List permissions;
    permissions.Append("identity");
    manifest.Set("permissions", std::move(permissions));
    base::Value::Dict oauth2;
    if (with_client) {
      oauth2.Set("client_id", "123-abc.apps.example.com");
    }
    base::Value::List scopes;
    if (with_scopes) {
      scopes.Append("b");
      scopes.Append("a");
    }
    oauth2.Set("scopes", std::move(scopes));
    manifest.Set("oauth2", std::move(oauth2));
    return Extension::Create("eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", Extension::Location::kInternal,
                             std::move(manifest), nullptr);
  }

  // Starts identity.getAuthToken; `answer` is set when it answers.
  void StartCall(Remote& remote, bool interactive, std::optional<Answer>* answer) {
    // Sends the request and returns at once, so that a test can watch the window while the flow
    // runs. The pointer must stay valid until the answer comes. If the connection closes instead,
    // it is left empty.
    base::Value::Dict details;
    details.Set("interactive", interactive);
    auto params = extensions::mojom::RequestParams::New();
    params->name = "identity.getAuthToken";
    params->arguments = Args(std::move(details));
    remote->Request(std::move(params),
                    base::BindOnce(
                        [](std::optional<Answer>* out, bool success, base::Value::List response,
                           const std::string& error) {
                          *out = Answer{success, std::move(response), error};
                        },
                        answer));
  }

  template <typename Condition>
  void RunUntil(Condition condition) {
    // Gives up after 30 seconds with a failed expectation but does not end the test, so the code
    // after it must cope with a condition that never came true.
    EXPECT_TRUE(base::test::RunUntil(condition, base::Seconds(30)));
  }

  std::optional<Answer> GetToken(Remote& remote, bool interactive) {
    std::optional<Answer> answer;
    StartCall(remote, interactive, &answer);
    RunUntil([&] { return answer.has_value(); });
    return answer;
  }

  static std::string TokenOf(const std::optional<Answer>& answer) {
    if (!answer) return "<none>";
    if (!answer->success) return "<error: " + answer->error + ">";
    const base::Value::Dict* result =
        answer->response.size() == 1 ? answer->response[0].GetIfDict() : nullptr;
    const std::string* token = result ? result->FindString("token") : nullptr;
    return token ? *token : "<no token>";
  }

  extensions::IdentityTokenCache* cache() {
    return extensions::IdentityAPI::GetForBrowserContext(profile_.get())->token_cache();
  }
  // Names the same extension and scopes as IdentityExtension(), under which the flow stores its
  // token. If one changes the other must too, or the lookups find nothing.
  static extensions::ExtensionTokenKey Key() {
    return {"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", "", {"a", "b"}};
  }

  net::test_server::EmbeddedTestServer provider_;
  std::mutex lock_;
  Answering answering_ = Answering::kGrant;
  std::vector<GURL> requests_;
};

TEST(RozidoOAuthTokenFlowAddressTest, TheRedirectAddressIsTheClientIdReversed) {
  // The parts between the dots are put in reverse order and ":/" is added: 123-abc, apps, example,
  // com becomes com.example.apps.123-abc. Empty parts are dropped, so "a..b." has two, and spaces
  // around a part are cut off.
  EXPECT_EQ("com.example.apps.123-abc:/",
            RozidoOAuthTokenFlow::RedirectAddressForClientId("123-abc.apps.example.com"));
  EXPECT_EQ("b.a:/", RozidoOAuthTokenFlow::RedirectAddressForClientId("a..b."));
  EXPECT_EQ("y.x:/", RozidoOAuthTokenFlow::RedirectAddressForClientId(" x . y "));
}

TEST_F(IdentityTokenFlowTest, ATokenComesFromTheAuthorizationPageOnceThenFromTheCache) {
  Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                          "redoze-extension://eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee/bg.html",
                          IdentityExtension());
  // The page is shown in a window of its own while the call waits.
  struct WindowsOpened : public BrowserListObserver {
    void OnBrowserAdded(Browser* browser) override { types.push_back(browser->type()); }
    std::vector<Browser::Type> types;
  } opened;
  BrowserList::AddObserver(&opened);
  std::optional<Answer> answer;
  StartCall(remote, /*interactive=*/true, &answer);
  RunUntil([&] { return answer.has_value(); });
  // The observer is a local, so it is taken off the process-wide list before any assertion can
  // leave the test.
  BrowserList::RemoveObserver(&opened);
  EXPECT_EQ(std::vector<Browser::Type>{Browser::TYPE_POPUP}, opened.types);
  EXPECT_EQ("T", TokenOf(answer));
  const base::Value::List* granted = answer->response[0].GetDict().FindList("grantedScopes");
  ASSERT_TRUE(granted);
  ASSERT_EQ(2u, granted->size());
  EXPECT_EQ("a", (*granted)[0].GetString());
  EXPECT_EQ("b", (*granted)[1].GetString());

  // What the page was asked: the client, its own redirect address, the
  // implicit grant, the sorted scopes and a fresh random state.
  std::vector<GURL> requests = Requests();
  ASSERT_EQ(1u, requests.size());
  const std::string query = requests[0].query();
  // Compared as raw text, which fixes the order of the parameters and their encoding: %3A%2F is
  // the ":/" of the redirect address, and the plus in "a+b" is the space between the scopes.
  const std::string prefix =
      "client_id=123-abc.apps.example.com&redirect_uri=com.example.apps.123-abc%3A%2F"
      "&response_type=token&scope=a+b&state=";
  ASSERT_TRUE(query.starts_with(prefix)) << query;
  const std::string state = query.substr(prefix.size());
  // 32 hexadecimal digits carry 128 bits.
  EXPECT_EQ(32u, state.size());
  EXPECT_EQ(std::string::npos, state.find_first_not_of("0123456789ABCDEF"));

  // Cached for the lifetime the page gave.
  const extensions::IdentityTokenCache::Token* cached = cache()->PeekToken(Key());
  ASSERT_TRUE(cached);
  EXPECT_EQ("T", cached->access_token);
  // The expiry is set from the moment the token came, a little before this line runs, so a
  // minute's difference is allowed against the 3599 seconds the page gave.
  EXPECT_NEAR((cached->expiration - base::Time::Now()).InSecondsF(), 3599, 60);
  // The window went with the flow.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());

  // The next call is answered from the cache; the page is not asked again.
  EXPECT_EQ("T", TokenOf(GetToken(remote, /*interactive=*/false)));
  EXPECT_EQ(1u, Requests().size());
  // A second flow asks with a state of its own.
  cache()->EraseToken(Key());
  EXPECT_EQ("T", TokenOf(GetToken(remote, /*interactive=*/true)));
  requests = Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_NE(requests[0].query(), requests[1].query());
}

TEST_F(IdentityTokenFlowTest, AnAnswerThatIsNotThisRequestsGrantIsRefused) {
  const std::string not_granted = "<error: OAuth2 not granted or revoked.>";
  // In the first four cases the page was reached, so the answer is that access was not granted;
  // the last has an error of its own, since no page was shown that could refuse.
  const struct {
    const char* name;
    Answering answering;
    bool interactive;
    std::string expected;
  } cases[] = {
      {"no lifetime", Answering::kNoExpiry, true, not_granted},
      // A page that hands over a token of another request (or of nobody's).
      {"another request's state", Answering::kForgedState, true, not_granted},
      {"no state", Answering::kNoState, true, not_granted},
      {"silent flow on a page that wants the user", Answering::kConsentPage, false, not_granted},
      {"page not found", Answering::kNotFound, true,
       "<error: Authorization page could not be loaded.>"},
  };
  Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                          "redoze-extension://eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee/bg.html",
                          IdentityExtension());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetAnswering(c.answering);
    EXPECT_EQ(c.expected, TokenOf(GetToken(remote, c.interactive)));
    // A refused token must not reach the cache, or the next call would be handed it without any
    // check.
    EXPECT_FALSE(cache()->PeekToken(Key()));
    task_environment_.RunUntilIdle();
    // The window has to be gone after a refusal too, and the next case counts on starting with
    // none.
    EXPECT_TRUE(BrowserList::GetInstance()->empty());
  }
}

TEST_F(IdentityTokenFlowTest, ClosingTheWindowIsTheUsersRefusal) {
  SetAnswering(Answering::kConsentPage);
  Remote remote = Connect(profile_.get(), ContextType::kPrivilegedExtension,
                          "redoze-extension://eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee/bg.html",
                          IdentityExtension());
  std::optional<Answer> answer;
  StartCall(remote, /*interactive=*/true, &answer);
  // The page has been asked and the window is listed, so there is a window to close and a flow
  // that is under way.
  RunUntil([&] { return !Requests().empty() && !BrowserList::GetInstance()->empty(); });
  Browser* window = BrowserList::GetInstance()->browsers()[0];
  // Waits for the consent page to be shown in full. Closing in the middle of the load would leave
  // open whether the refusal or an interrupted load gave the answer.
  RunUntil([&] { return !window->tab_strip_model()->GetActiveWebContents()->IsLoading(); });
  EXPECT_FALSE(answer);
  window->tab_strip_model()->CloseWebContentsAt(0, 0);
  RunUntil([&] { return answer.has_value(); });
  // A different text from the refusals above, so an extension can tell a user who closed the
  // window from a grant that failed.
  EXPECT_EQ("<error: The user did not approve access.>", TokenOf(answer));
}

TEST_F(IdentityTokenFlowTest, CallsWithoutAClientOrScopesOrThePermissionNeverReachThePage) {
  const std::string url = "redoze-extension://eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee/bg.html";
  Remote no_client = Connect(profile_.get(), ContextType::kPrivilegedExtension, url,
                             IdentityExtension(/*with_client=*/false));
  // Each of these calls is interactive, so a flow would be allowed to open a window; the missing
  // client or scope list stops it earlier.
  EXPECT_EQ("<error: Invalid OAuth2 Client ID.>", TokenOf(GetToken(no_client, true)));
  Remote no_scopes = Connect(profile_.get(), ContextType::kPrivilegedExtension, url,
                             IdentityExtension(true, /*with_scopes=*/false));
  EXPECT_EQ("<error: Invalid OAuth2 scopes.>", TokenOf(GetToken(no_scopes, true)));
  // The same identifier as the others but without the "identity" permission, and so the access
  // check refuses it before the function runs.
  Remote plain = Connect(profile_.get(), ContextType::kPrivilegedExtension, url,
                         MakeExtension("eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee",
                                       Extension::Location::kInternal));
  EXPECT_EQ("<error: " + std::string(extensions::kAccessDeniedError) + ">",
            TokenOf(GetToken(plain, true)));
  // Scopes that are not texts are a bad message.
  Remote bad = Connect(profile_.get(), ContextType::kPrivilegedExtension, url, IdentityExtension());
  base::Value::Dict details;
  base::Value::List scopes;
  scopes.Append(1);
  details.Set("scopes", std::move(scopes));
  // Sent with Call() because the pipe closes without an answer. GetToken() watches for an answer
  // alone and would wait out its 30 seconds.
  EXPECT_FALSE(Call(bad, "identity.getAuthToken", Args(std::move(details))));
  // One check for all four callers: none of them caused a request to the authorization page.
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace zelko_extensions
