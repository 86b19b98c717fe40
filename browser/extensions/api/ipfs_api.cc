/*
 * Carries out the ipfs extension calls. A Run() method either answers at once, from preferences or
 * a quick check, or starts work on the profile's IpfsService or its configuration file and returns
 * RespondLater(); the matching On... method then sends the answer. The waiting calls bind a
 * scoped_refptr to themselves into the callback, which keeps the object alive until then. File
 * access happens on the thread pool, and its reply comes back to the sequence that asked. Replies
 * that need the service look it up again instead of carrying a pointer across the wait.
 */
#include "browser/extensions/api/ipfs_api.h"

#include <optional>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/task/thread_pool.h"
#include "base/values.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "components/ipfs/ipfs_json_parser.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/profiles/profile.h"
#include "url/gurl.h"

namespace extensions::api {
namespace {

constexpr char kNotEnabledError[] = "IPFS not enabled";
constexpr char kNoServiceError[] = "Could not obtain IPFS service";
constexpr char kNotLaunchedError[] = "IPFS node is not launched";
constexpr char kNoExecutableError[] = "Could not obtain IPFS executable";
constexpr char kNoConfigError[] = "Unable to load config";
// The node's configuration file is read whole; a larger one is refused.
constexpr size_t kMaxConfigBytes = 4 * 1024 * 1024;

// Indexed by the number stored in the resolve method preference, so the order matters: 0 reads as
// "ask", 1 as "gateway", 2 as "local" and 3 as "disabled".
const char* const kResolveMethodNames[] = {"ask", "gateway", "local", "disabled"};

PrefService* PrefsOf(content::BrowserContext* context) {
  return Profile::FromBrowserContext(context)->GetPrefs();
}

// The name of a stored resolve method; `fallback` for other numbers.
std::string ResolveMethodName(int method, std::string fallback) {
  // The range test keeps a stray preference value from indexing past the array: 2 gives "local",
  // while -1 or 4 gives the fallback. Adding a name means raising the upper bound as well.
  return method >= 0 && method <= 3 ? kResolveMethodNames[method] : fallback;
}

// An empty list gives "[]"; only a failed write gives an empty string.
std::string ToJSON(const base::Value::List& list) {
  std::string json;
  return base::JSONWriter::Write(list, &json) ? json : std::string();
}

// The value is a base::Value so that the same shape serves for text (key ids, peer addresses) and
// for numbers (resolve methods).
base::Value::Dict NameValue(const std::string& name, base::Value value) {
  base::Value::Dict entry;
  entry.Set("name", name);
  entry.Set("value", std::move(value));
  return entry;
}

// Blocking: the node's configuration text, absent when it cannot be read.
std::optional<std::string> ReadConfigFile(const base::FilePath& path) {
  std::string text;
  // The read also reports failure for a file above the limit, even though part of the text may
  // have been filled in; that part is dropped here.
  if (!base::ReadFileToStringWithMaxSize(path, &text, kMaxConfigBytes)) {
    return std::nullopt;
  }
  return text;
}

// Written beside and renamed over the old file: a crash mid-write leaves
// the old configuration whole, never half of the new one.
bool WriteConfigFile(const base::FilePath& path, const std::string& text) {
  // The last argument only labels the writer's histograms; it is not part of any file name.
  return base::ImportantFileWriter::WriteFileAtomically(path, text, "IpfsConfig");
}

base::FilePath ConfigPath(const ipfs::IpfsService* service) {
  return service->data_root().Append("config");
}

// Reads the configuration off the main thread and answers (success, text).
void GetNodeConfig(const ipfs::IpfsService* service,
                   base::OnceCallback<void(bool, const std::string&)> callback) {
  // ConfigPath() is evaluated before the task is posted, so the pool thread gets its own copy of
  // the path and never touches the service.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadConfigFile, ConfigPath(service)),
      base::BindOnce(
          [](base::OnceCallback<void(bool, const std::string&)> callback,
             std::optional<std::string> text) {
            // An empty file is still a success with empty text; only a failed read gives false.
            std::move(callback).Run(text.has_value(), text.value_or(std::string()));
          },
          std::move(callback)));
}

// Accepts a null service and answers false for it, which getExecutableAvailable relies on.
bool IsExecutableAvailable(const ipfs::IpfsService* service) {
  return service && service->IsIPFSExecutableAvailable();
}

}  // namespace

bool IpfsFunction::IpfsEnabled() const {
  return ipfs::IsIpfsEnabled(browser_context());
}

// Looked up on each call, so a caller that runs after a wait sees the present state and must test
// for null again.
ipfs::IpfsService* IpfsFunction::Service() const {
  return ipfs::IpfsServiceFactory::GetForContext(browser_context());
}

// getIpnsKeysList

ExtensionFunction::ResponseAction IpfsGetIpnsKeysListFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  // Both tests are needed before the manager is used below: the node must be running and the
  // manager must exist.
  if (!service->IsDaemonLaunched() || !service->GetIpnsKeysManager()) {
    return RespondNow(Error(kNotLaunchedError));
  }
  // Keys already in memory are answered without asking the node. An empty set counts as not
  // loaded, so a node without keys is asked again on every call.
  if (!service->GetIpnsKeysManager()->GetKeys().empty()) {
    return RespondNow(WithArguments(KeysJSON()));
  }
  service->GetIpnsKeysManager()->LoadKeys(
      base::BindOnce(&IpfsGetIpnsKeysListFunction::OnKeysLoaded,
                     scoped_refptr<IpfsGetIpnsKeysListFunction>(this)));
  return RespondLater();
}

void IpfsGetIpnsKeysListFunction::OnKeysLoaded(bool success) {
  if (!success) {
    Respond(Error("Unable to load keys"));
    return;
  }
  Respond(WithArguments(KeysJSON()));
}

// Called at once from Run() or later from OnKeysLoaded(). Since the service or its manager may be
// gone by then, both are tested again, and their absence gives "[]". A key "site" with id "k1"
// gives [{"name":"site","value":"k1"}].
std::string IpfsGetIpnsKeysListFunction::KeysJSON() const {
  ipfs::IpfsService* service = Service();
  base::Value::List keys;
  if (service && service->GetIpnsKeysManager()) {
    for (const auto& [name, id] : service->GetIpnsKeysManager()->GetKeys()) {
      keys.Append(NameValue(name, base::Value(id)));
    }
  }
  return ToJSON(keys);
}

// getIpfsPeersList

ExtensionFunction::ResponseAction IpfsGetIpfsPeersListFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  // The peers come from the configuration file, so the node need not be running; only its
  // executable must be present.
  if (!IsExecutableAvailable(service)) return RespondNow(Error(kNoExecutableError));
  GetNodeConfig(service, base::BindOnce(&IpfsGetIpfsPeersListFunction::OnConfig,
                                        scoped_refptr<IpfsGetIpfsPeersListFunction>(this)));
  return RespondLater();
}

void IpfsGetIpfsPeersListFunction::OnConfig(bool success, const std::string& config) {
  if (!success) {
    Respond(Error(kNoConfigError));
    return;
  }
  std::vector<std::string> peers;
  // A text that does not parse is logged but is no error for the caller: the answer is built from
  // whatever `peers` holds.
  if (!ipfs::IpfsJsonParser::ListPeersInConfigText(config, &peers)) {
    VLOG(1) << "Unable to parse peers in config";
  }
  base::Value::List list;
  for (const std::string& peer : peers) {
    std::string id;
    std::string address;
    // Entries that do not split into id and address are left out, so the answer can be shorter
    // than the configured list. A list rather than a dictionary keeps two addresses of one id
    // apart.
    if (ipfs::SplitPeerAddress(peer, &id, &address)) {
      list.Append(NameValue(id, base::Value(address)));
    }
  }
  Respond(WithArguments(ToJSON(list)));
}

// removeIpfsPeer, addIpfsPeer

ExtensionFunction::ResponseAction IpfsPeerChangeFunction::Run() {
  // Shared by adding and removing a peer: read the file, let the subclass change the text in
  // OnConfig(), write it back. Only ChangeConfig() differs between the two.
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  GetNodeConfig(service, base::BindOnce(&IpfsPeerChangeFunction::OnConfig,
                                        scoped_refptr<IpfsPeerChangeFunction>(this)));
  return RespondLater();
}

void IpfsPeerChangeFunction::OnConfig(bool success, const std::string& config) {
  if (!success) {
    Respond(Error(kNoConfigError));
    return;
  }
  const std::string new_config = ChangeConfig(config);
  // Nothing is written in this case, so the file stays as it was, and the caller gets false rather
  // than an error.
  if (new_config.empty()) {
    VLOG(1) << "New config is empty, probably passed incorrect values";
    Respond(WithArguments(false));
    return;
  }
  // Looked up afresh because the file read lies between Run() and this point.
  ipfs::IpfsService* service = Service();
  if (!service) {
    Respond(Error(kNoServiceError));
    return;
  }
  // The task receives the path and the new text by value, so it needs neither the service nor this
  // object while it writes.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&WriteConfigFile, ConfigPath(service), new_config),
      base::BindOnce(&IpfsPeerChangeFunction::OnWritten,
                     scoped_refptr<IpfsPeerChangeFunction>(this)));
}

// False here means the write failed. The caller cannot tell it from the false sent when the change
// did not apply.
void IpfsPeerChangeFunction::OnWritten(bool written) {
  Respond(WithArguments(written));
}

// Works on text alone and leaves the file to the base class. Both call arguments are passed on in
// the order they came.
std::string IpfsRemoveIpfsPeerFunction::ChangeConfig(const std::string& config) const {
  return ipfs::IpfsJsonParser::RemovePeerFromConfigText(config, args()[0].GetString(), args()[1].GetString());
}

std::string IpfsAddIpfsPeerFunction::ChangeConfig(const std::string& config) const {
  return ipfs::IpfsJsonParser::AddPeerToConfigText(config, args()[0].GetString());
}

// addIpnsKey, rotateKey, removeIpnsKey

ExtensionFunction::ResponseAction IpfsAddIpnsKeyFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  // A new key is made by the running node, so a stopped one is reported before anything is asked
  // of it.
  if (!service->IsDaemonLaunched() || !service->GetIpnsKeysManager()) {
    return RespondNow(Error(kNotLaunchedError));
  }
  service->GetIpnsKeysManager()->GenerateKey(
      args()[0].GetString(), base::BindOnce(&IpfsAddIpnsKeyFunction::OnKeyGenerated,
                                            scoped_refptr<IpfsAddIpnsKeyFunction>(this)));
  return RespondLater();
}

void IpfsAddIpnsKeyFunction::OnKeyGenerated(bool success, const std::string& name,
                                            const std::string& id) {
  if (!success) {
    Respond(Error("Unable to create key"));
    return;
  }
  std::string json;
  // The answer is a single object as JSON text, for instance {"name":"site","value":"k1"}, not a
  // list. A failure to write it is reported like a failure to create the key.
  if (!base::JSONWriter::Write(NameValue(name, base::Value(id)), &json)) {
    Respond(Error("Unable to create key"));
    return;
  }
  Respond(WithArguments(json));
}

ExtensionFunction::ResponseAction IpfsRotateKeyFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  // Unlike adding and removing a key, this does not test here for a launched node; the outcome the
  // service reports is passed on as the answer.
  service->RotateKey(args()[0].GetString(),
                     base::BindOnce(&IpfsRotateKeyFunction::OnDone,
                                    scoped_refptr<IpfsRotateKeyFunction>(this)));
  return RespondLater();
}

void IpfsRotateKeyFunction::OnDone(bool success) {
  Respond(WithArguments(success));
}

ExtensionFunction::ResponseAction IpfsRemoveIpnsKeyFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  if (!service->IsDaemonLaunched() || !service->GetIpnsKeysManager()) {
    return RespondNow(Error(kNotLaunchedError));
  }
  // The manager was tested just above, and the request is made in the same call, so no wait lies
  // between test and use.
  service->GetIpnsKeysManager()->RemoveKey(
      args()[0].GetString(), base::BindOnce(&IpfsRemoveIpnsKeyFunction::OnKeyRemoved,
                                            scoped_refptr<IpfsRemoveIpnsKeyFunction>(this)));
  return RespondLater();
}

void IpfsRemoveIpnsKeyFunction::OnKeyRemoved(const std::string& name, bool success) {
  if (!success) {
    Respond(Error("Unable to remove key"));
    return;
  }
  // The name sent back is the one the manager reported, not the call's argument read again.
  Respond(WithArguments(name));
}

// The read-only functions.

ExtensionFunction::ResponseAction IpfsGetResolveMethodListFunction::Run() {
  // Labels for display. Each position is the number sent with it, so the order must agree with
  // kResolveMethodNames: "Local node" goes out with 2, which reads as "local".
  const char* const names[] = {"Ask", "Gateway", "Local node", "Disabled"};
  base::Value::List list;
  for (int method = 0; method < 4; ++method) {
    list.Append(NameValue(names[method], base::Value(method)));
  }
  return RespondNow(WithArguments(ToJSON(list)));
}

ExtensionFunction::ResponseAction IpfsGetIPFSEnabledFunction::Run() {
  // With IPFS off the answer is false, not the error other calls give, since this is the question
  // being asked.
  return RespondNow(WithArguments(IpfsEnabled()));
}

ExtensionFunction::ResponseAction IpfsGetResolveMethodTypeFunction::Run() {
  // Sent both when IPFS is off and when the stored number is outside 0 to 3, where it serves as
  // the fallback.
  std::string type = "invalid";
  if (IpfsEnabled()) {
    type = ResolveMethodName(PrefsOf(browser_context())->GetInteger(ipfs::kIpfsResolveMethodPref),
                             type);
  }
  return RespondNow(WithArguments(type));
}

ExtensionFunction::ResponseAction IpfsLaunchFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  // A missing executable is answered with false, whereas getIpfsPeersList treats it as an error.
  if (!IsExecutableAvailable(service)) return RespondNow(WithArguments(false));
  service->LaunchDaemon(
      base::BindOnce(&IpfsLaunchFunction::OnDone, scoped_refptr<IpfsLaunchFunction>(this)));
  return RespondLater();
}

void IpfsLaunchFunction::OnDone(bool success) {
  Respond(WithArguments(success));
}

ExtensionFunction::ResponseAction IpfsShutdownFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  // Neither the executable nor a running node is tested first; the service decides and reports
  // through OnDone().
  service->ShutdownDaemon(
      base::BindOnce(&IpfsShutdownFunction::OnDone, scoped_refptr<IpfsShutdownFunction>(this)));
  return RespondLater();
}

void IpfsShutdownFunction::OnDone(bool success) {
  Respond(WithArguments(success));
}

ExtensionFunction::ResponseAction IpfsGetConfigFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  GetNodeConfig(service, base::BindOnce(&IpfsGetConfigFunction::OnConfig,
                                        scoped_refptr<IpfsGetConfigFunction>(this)));
  return RespondLater();
}

void IpfsGetConfigFunction::OnConfig(bool success, const std::string& config) {
  // A failed read is not an error here: the caller gets two values, false and an empty text.
  Respond(WithArguments(success, config));
}

ExtensionFunction::ResponseAction IpfsGetExecutableAvailableFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  // The service goes in without a null test, because the helper answers false for a missing one.
  return RespondNow(WithArguments(IsExecutableAvailable(Service())));
}

ExtensionFunction::ResponseAction IpfsResolveIPFSURIFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  const int channel = static_cast<int>(durezevi::GetChannelByName(durezevi::GetChannelName()));
  GURL gateway_url;
  // The translation must both succeed and yield a valid URL; either failure gives the same error.
  // Only preferences are used, so no service or running node is needed.
  if (!ipfs::TranslateWithActiveGateway(PrefsOf(browser_context()), channel,
                                        GURL(args()[0].GetString()), &gateway_url) ||
      !gateway_url.is_valid()) {
    return RespondNow(Error("Could not translate IPFS URI"));
  }
  return RespondNow(WithArguments(gateway_url.spec()));
}

ExtensionFunction::ResponseAction IpfsValidateGatewayUrlFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  ipfs::IpfsService* service = Service();
  if (!service) return RespondNow(Error(kNoServiceError));
  // The service carries out the check and its result is the answer. Nothing is stored; the gateway
  // setters use their own test, IsGatewayURL().
  service->ValidateGateway(GURL(args()[0].GetString()),
                           base::BindOnce(&IpfsValidateGatewayUrlFunction::OnDone,
                                          scoped_refptr<IpfsValidateGatewayUrlFunction>(this)));
  return RespondLater();
}

void IpfsValidateGatewayUrlFunction::OnDone(bool success) {
  Respond(WithArguments(success));
}

ExtensionFunction::ResponseAction IpfsGetSettingsFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  const PrefService* prefs = PrefsOf(browser_context());
  base::Value::Dict settings;
  settings.Set("gateway_auto_fallback_enabled",
               prefs->GetBoolean(ipfs::kIpfsAutoFallbackToGatewayPref));
  settings.Set("auto_redirect_to_configured_gateway",
               prefs->GetBoolean(ipfs::kIpfsAutoRedirectToConfiguredGatewayPref));
  settings.Set("storage_max", prefs->GetInteger(ipfs::kIpfsStorageMaxPref));
  settings.Set("gateway_url", prefs->GetString(ipfs::kIpfsPublicGatewayPref));
  settings.Set("nft_gateway_url", prefs->GetString(ipfs::kIpfsPublicNFTGatewayPref));
  // The preference holds a number, but the caller gets the name that setResolveMethod accepts. A
  // number outside 0 to 3 gets the fallback passed here.
  settings.Set("resolve_method",
               ResolveMethodName(prefs->GetInteger(ipfs::kIpfsResolveMethodPref), ""));
  std::string json;
  if (!base::JSONWriter::Write(settings, &json)) {
    return RespondNow(Error("Unable to write settings"));
  }
  return RespondNow(WithArguments(json));
}

// The setters.

ExtensionFunction::ResponseAction IpfsSetResolveMethodFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  const std::string& name = args()[0].GetString();
  // Matched by name, so the order of this table does not matter. The comparison is exact: "ask" is
  // accepted, while the display label "Ask" from getResolveMethodList is not.
  const struct {
    const char* name;
    ipfs::IpfsResolveMethod method;
  } methods[] = {{"ask", ipfs::IpfsResolveMethod::kAsk},
                 {"local", ipfs::IpfsResolveMethod::kLocal},
                 {"gateway", ipfs::IpfsResolveMethod::kGateway},
                 {"disabled", ipfs::IpfsResolveMethod::kDisabled}};
  for (const auto& method : methods) {
    if (name == method.name) {
      PrefsOf(browser_context())->SetInteger(ipfs::kIpfsResolveMethodPref,
                                             static_cast<int>(method.method));
      return RespondNow(WithArguments(true));
    }
  }
  // Reached only when no name matched; the preference is then unchanged.
  return RespondNow(Error("Wrong arguments"));
}

namespace {

// A gateway is a web server: http or https only.
bool IsGatewayURL(const GURL& url) {
  return url.is_valid() && url.SchemeIsHTTPOrHTTPS() && url.has_host();
}

}  // namespace

ExtensionFunction::ResponseAction IpfsSetPublicGatewayFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  const std::string& text = args()[0].GetString();
  if (!IsGatewayURL(GURL(text))) return RespondNow(Error("Wrong url format"));
  // The caller's text is stored as given, not the form GURL normalises it to, so getSettings
  // returns it as it was written.
  PrefsOf(browser_context())->SetString(ipfs::kIpfsPublicGatewayPref, text);
  return RespondNow(WithArguments(true));
}

ExtensionFunction::ResponseAction IpfsSetPublicNFTGatewayFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  const std::string& text = args()[0].GetString();
  if (!IsGatewayURL(GURL(text))) return RespondNow(Error("Wrong url format"));
  // Same test as for the public gateway but a preference of its own, so setting one leaves the
  // other alone.
  PrefsOf(browser_context())->SetString(ipfs::kIpfsPublicNFTGatewayPref, text);
  return RespondNow(WithArguments(true));
}

ExtensionFunction::ResponseAction IpfsSetAutoRedirectToConfiguredGatewayEnabledFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  // Only the preference is written; true confirms that the call was accepted.
  PrefsOf(browser_context())
      ->SetBoolean(ipfs::kIpfsAutoRedirectToConfiguredGatewayPref, args()[0].GetBool());
  return RespondNow(WithArguments(true));
}

ExtensionFunction::ResponseAction IpfsSetGatewayFallbackEnabledFunction::Run() {
  if (!IpfsEnabled()) return RespondNow(Error(kNotEnabledError));
  PrefsOf(browser_context())->SetBoolean(ipfs::kIpfsAutoFallbackToGatewayPref, args()[0].GetBool());
  return RespondNow(WithArguments(true));
}

}  // namespace extensions::api
