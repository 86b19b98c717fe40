/*
 * Runs a local IPFS node for a profile and carries requests to it. A launch goes from LaunchDaemon
 * through LaunchNode to a utility process and ends in OnLaunched, which answers the queued callers
 * and then the observers. `pid_` above zero is the one sign that a node runs, while `launching_`
 * marks a launch still unanswered. API queries go over HTTP to the node's API port, and key and
 * command-line pin operations run the node program as a separate process. Imports start the node,
 * wait until it answers and then hand over to one worker per import key. The public methods and
 * callbacks belong to one sequence.
 */
#include "components/ipfs/ipfs_service.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/process/process.h"
#include "base/rand_util.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/ipfs/ipfs_cid.h"
#include "content/public/browser/service_process_host.h"
#include "components/ipfs/import/ipfs_import_worker.h"
#include "components/ipfs/ipfs_network_utils.h"
#include "components/ipfs/ipfs_p3a.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/command_output.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "components/prefs/pref_service.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "url/origin.h"

namespace ipfs {
namespace {

// Who may call the node's API: the IPFS companion extension (and, on the
// canary and unknown channels, the two further ones), and the API's own
// origin, which the browser's calls carry: a node that checks origins
// strictly refuses any it does not list.
std::vector<std::string> AllowedNodeOrigins(int channel, const GURL& api_server) {
  // Channels 0 and 1 end up with four origins, every other channel with two.
  std::vector<std::string> origins = {"redoze-extension://fpeoodllldobpkbkabpblcfaogecpndd"};
  if (channel == 0 || channel == 1) {
    origins.push_back("redoze-extension://ioajeblglaafjfaepefmbohjlncbaaof");
    origins.push_back("redoze-extension://beppdjjojnaodnioccaagpgngahdejnk");
  }
  // Taken from the same function that makes the request headers, so the origin the node is told to
  // accept and the one the calls carry cannot drift apart. The `at` lookup requires that function
  // to supply an "Origin" entry.
  origins.push_back(NodeRequestHeaders(api_server).at("Origin"));
  return origins;
}

// Blocks until the program ends or kNodeCommandTimeout runs out, so it belongs on a thread that
// may block; ExecuteNodeCommand posts it there. The program path becomes argv[0] and `args` follow
// in order.
std::optional<std::string> RunNodeProgram(const base::FilePath& program,
                                          const base::FilePath& data_root,
                                          const std::vector<std::string>& args) {
  std::vector<std::string> argv = {program.value()};
  argv.insert(argv.end(), args.begin(), args.end());
  base::LaunchOptions options;
  // IPFS_PATH is how the node program finds its repository. Without it the command would work on
  // the user's default repository instead of this profile's.
  options.environment["IPFS_PATH"] = data_root.value();
  return GetCommandOutputWithTimeout(argv, std::move(options),
                                     static_cast<int>(kNodeCommandTimeout.InSeconds()));
}

}  // namespace

IpfsService::Options::Options() = default;
IpfsService::Options::Options(const Options&) = default;
IpfsService::Options::~Options() = default;

// An empty port option falls back on the default for the channel. `keys_manager_` is built from
// `api_server_`, so the address must be initialised before it. The body attaches the parts that
// call back into the service and only then considers starting a node.
IpfsService::IpfsService(PrefService* prefs,
                         scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                         const Options& options, std::unique_ptr<IpfsDnsResolver> dns_resolver,
                         std::unique_ptr<IpfsServiceDelegate> delegate)
    : prefs_(prefs),
      options_(options),
      api_server_(LocalhostURLWithPort(options.api_port.empty() ? GetAPIPort(options.channel)
                                                                : options.api_port)),
      gateway_(LocalhostURLWithPort(options.gateway_port.empty()
                                        ? GetGatewayPort(options.channel)
                                        : options.gateway_port)),
      url_loader_factory_(url_loader_factory),
      api_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kIpfsServiceTrafficAnnotation, url_loader_factory)),
      keys_manager_(std::make_unique<IpnsKeysManager>(url_loader_factory, api_server_)) {
  // The list keeps a plain pointer to the keys manager, which the service also owns, so the
  // destructor has to take it out again.
  observers_.AddObserver(keys_manager_.get());
  // The usage recorder observes this service, so `observers_` must be usable by now and must
  // outlive the recorder.
  ipfs_p3a_ = std::make_unique<IpfsP3A>(this, prefs_);
  if (options_.client_updater) {
    client_updater_ = options_.client_updater->GetWeakPtr();
    client_updater_->AddObserver(this);
    // A program another profile's service already found starts nothing by
    // itself: it is stored for the first launch.
    if (base::FilePath known = client_updater_->GetExecutablePath(); !known.empty()) {
      // `pending_launches_` is still empty here, so this call stores the path and goes no further.
      OnExecutableReady(known);
    }
  }
  dns_resolver_ = std::move(dns_resolver);
  delegate_ = std::move(delegate);
  // 4. A change of the browser's DNS settings restarts a running node.
  if (dns_resolver_) {
    // The weak pointer turns a notification that comes after the service is gone into a no-op. The
    // new server is not passed on: LaunchNode asks the resolver for it when it builds the next
    // configuration.
    dns_subscription_ = dns_resolver_->AddObserver(base::BindRepeating(
        [](base::WeakPtr<IpfsService> self, std::optional<std::string>) {
          if (self) {
            self->RestartDaemon();
          }
        },
        weak_factory_.GetWeakPtr()));
  }
  if (prefs_) {
    pref_change_registrar_.Init(prefs_);
    // Unretained holds because the registrar is a member and Shutdown empties it. The resolve
    // method is read when this preference changes, not watched here.
    pref_change_registrar_.Add(kIpfsAlwaysStartModePref,
                               base::BindRepeating(&IpfsService::MaybeAlwaysStart,
                                                   base::Unretained(this)));
  }
  // Last, because a launch may begin at once and LaunchNode reads `dns_resolver_` and
  // `client_updater_` answers for a missing program.
  MaybeAlwaysStart();
}

// Starts the node only if the always-start preference is on, the resolve method is the local node
// and no node is up. Each FindPreference test comes before its read, since reading a preference
// that was never registered is an error in PrefService.
void IpfsService::MaybeAlwaysStart() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!prefs_ || !prefs_->FindPreference(kIpfsAlwaysStartModePref) ||
      !prefs_->GetBoolean(kIpfsAlwaysStartModePref) ||
      !prefs_->FindPreference(kIpfsResolveMethodPref) ||
      prefs_->GetInteger(kIpfsResolveMethodPref) != static_cast<int>(IpfsResolveMethod::kLocal) ||
      IsDaemonLaunched()) {
    return;
  }
  // The empty callback means nobody waits for the outcome; observers still hear of it through
  // OnLaunched.
  LaunchDaemon(BoolCallback());
}

// The order matters. Leaving the updater first keeps its events out of the teardown. Shutdown then
// tells the observers, among them the usage recorder and the keys manager, that a running node has
// stopped. Only after that are those two released, while `observers_` still exists.
IpfsService::~IpfsService() {
  if (client_updater_) {
    client_updater_->RemoveObserver(this);
  }
  Shutdown();
  ipfs_p3a_.reset();
  observers_.RemoveObserver(keys_manager_.get());
}

// Stores the path the updater found and wakes the launches that LaunchDaemon queued for want of a
// program. An empty path or an unregistered preference changes nothing, and a node already running
// or starting is left alone.
void IpfsService::OnExecutableReady(const base::FilePath& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (path.empty() || !prefs_ || !prefs_->FindPreference(kIpfsBinaryPathPref)) {
    return;
  }
  prefs_->SetFilePath(kIpfsBinaryPathPref, path);
  // Launches waiting for the program go ahead now.
  if (!pending_launches_.empty() && !launching_ && !IsDaemonLaunched()) {
    // The path is read back through the checks rather than used directly. If they refuse it, the
    // waiting callers are told of a failed launch instead of being left in the queue.
    const base::FilePath program = GetNodeProgramPath();
    if (program.empty()) {
      OnLaunched(false, -1);
      return;
    }
    LaunchNode(program);
  }
}

// Observers receive the event as a plain integer, whatever it is. Only an update error goes
// further, and only if launches are queued and no usable program exists: when an update fails but
// an earlier program is still installed, the queue is left untouched.
void IpfsService::OnInstallationEvent(ZelkoIpfsClientUpdater::Events event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (IpfsServiceObserver& observer : observers_) {
    observer.OnInstallationEvent(static_cast<int>(event));
  }
  // Launches waiting for a program that could not be installed learn it
  // now rather than never.
  if (event == ZelkoIpfsClientUpdater::Events::COMPONENT_UPDATE_ERROR &&
      !pending_launches_.empty() && !launching_ && !IsDaemonLaunched() &&
      GetNodeProgramPath().empty()) {
    OnLaunched(false, -1);
  }
}

// Ends the service's work for good. The preference and DNS subscriptions go before the node,
// because either could start it again. A second call, such as the destructor's after an explicit
// one, finds no pid and no queue and so notifies nobody twice.
void IpfsService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pref_change_registrar_.RemoveAll();
  dns_subscription_ = base::CallbackListSubscription();
  StopNode();
}

// Brings the state back to "no node" and tells everyone concerned. Resetting `utility_` also drops
// its disconnect handler and any reply still due, so a deliberate stop is not reported as a crash
// and an abandoned launch cannot reach OnLaunched later.
void IpfsService::StopNode() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  utility_.reset();
  utility_process_.reset();
  // Remembered before `pid_` is cleared, because the observers are told at the end and the
  // callbacks in between must already see the node as down.
  const bool was_running = pid_ > 0;
  pid_ = -1;
  launching_ = false;
  // Launches still waiting learn that none will come.
  std::vector<BoolCallback> waiting = std::move(pending_launches_);
  // The queue was moved into a local first, so a callback that calls LaunchDaemon again adds to
  // the empty member and does not disturb this loop.
  for (BoolCallback& callback : waiting) {
    std::move(callback).Run(false);
  }
  // A launch cut short before it got a pid yields only the `false` answers above, and no shutdown
  // notice for a node that never ran.
  if (was_running) {
    for (IpfsServiceObserver& observer : observers_) {
      observer.OnIpfsShutdown();
    }
  }
}

void IpfsService::AddObserver(IpfsServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The check exists in debug builds only; a caller must not rely on it to filter duplicates.
  DCHECK(!observers_.HasObserver(observer)) << "Observers can only be added once!";
  observers_.AddObserver(observer);
}

void IpfsService::RemoveObserver(IpfsServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

// True only after OnLaunched has accepted a pid. While a launch is under way this is false and
// `launching_` is true, so code about to start a node has to look at both.
bool IpfsService::IsDaemonLaunched() const {
  return pid_ > 0;
}

// Gives the stored program path if it passes every check, otherwise an empty path, which callers
// treat as "no program". The checks run on each call because both the preference and the file can
// change between launches.
base::FilePath IpfsService::GetNodeProgramPath() const {
  if (!prefs_ || !prefs_->FindPreference(kIpfsBinaryPathPref)) {
    return base::FilePath();
  }
  const base::FilePath path = prefs_->GetFilePath(kIpfsBinaryPathPref);
  // A path written into the preferences by anyone else must not make the
  // browser run an arbitrary program: only the installed component's.
  const std::string dir = options_.component_dir.value();
  // The added "/" makes the prefix match whole directory names. With the directory "/d/ipfs",
  // "/d/ipfs/1/node" passes, "/d/ipfs-x/node" fails the prefix and "/d/ipfs/../node" is refused
  // for its parent reference, though its prefix matches. An empty directory setting refuses
  // everything.
  if (path.empty() || dir.empty() || !path.IsAbsolute() || path.ReferencesParent() ||
      !base::StartsWith(path.value(), dir + "/") || !base::PathExists(path)) {
    // An unset path is normal before the first installation and is not logged. The warning covers
    // any other refusal, including a file that no longer exists.
    if (!path.empty()) {
      LOG(WARNING) << "IPFS node program outside its component directory refused";
    }
    return base::FilePath();
  }
  return path;
}

// A running node answers `true` before this returns. Otherwise the callback is queued, and
// OnLaunched, or StopNode if the launch is abandoned, answers it later. An empty callback is
// accepted and not queued.
void IpfsService::LaunchDaemon(BoolCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (IsDaemonLaunched()) {
    if (callback) {
      std::move(callback).Run(true);
    }
    return;
  }
  if (callback) {
    pending_launches_.push_back(std::move(callback));
  }
  // Queued just above, this caller shares the outcome of the launch under way; a second
  // StartDaemon would be a second node on the same ports and repository.
  if (launching_) {
    return;
  }
  const base::FilePath program = GetNodeProgramPath();
  if (program.empty()) {
    if (client_updater_) {
      // The callers wait for the component to bring the program.
      client_updater_->Register();
      return;
    }
    // With no updater nothing will ever bring the program, so the launch fails now, along the same
    // route as any other failure.
    OnLaunched(false, -1);
    return;
  }
  LaunchNode(program);
}

// Makes sure there is a utility process, gathers the node's configuration and asks for the start.
// Callers have already checked `program` and that no launch is running. The answer comes through
// OnLaunched, or through OnUtilityDisconnected if the process dies without giving one.
void IpfsService::LaunchNode(const base::FilePath& program) {
  launching_ = true;
  // A connection that is still bound, for instance after the utility process answered an earlier
  // launch with a failure, is used again with the handlers it already has.
  if (!utility_.is_bound()) {
    // A utility process of its own runs the launcher; the previous one (its
    // node crashed) goes first.
    utility_process_.reset();
    utility_process_ = content::ServiceProcessHost::LaunchOwned(
        utility_.BindNewPipeAndPassReceiver(),
        content::ServiceProcessHost::Options().WithDisplayName("IPFS Service"));
    // Two separate signals: this one fires when the utility process itself goes away, the crash
    // notice below when the process reports that the node ended. Both handlers work once, so they
    // are set with each new connection.
    utility_.set_disconnect_handler(
        base::BindOnce(&IpfsService::OnUtilityDisconnected, weak_factory_.GetWeakPtr()));
    utility_->NotifyOnDaemonCrash(
        base::BindOnce(&IpfsService::OnNodeCrashed, weak_factory_.GetWeakPtr()));
  }
  auto config = mojom::IpfsNodeConfig::New();
  config->node_program_path = program;
  config->data_root = options_.data_root;
  config->config_path = options_.data_root.Append("config");
  // Read back from the URLs the service calls, so the node listens exactly where its requests will
  // go.
  config->api_port = api_server_.port();
  config->gateway_port = gateway_.port();
  config->swarm_port =
      options_.swarm_port.empty() ? GetSwarmPort(options_.channel) : options_.swarm_port;
  const int storage_gb =
      prefs_ && prefs_->FindPreference(kIpfsStorageMaxPref) ? prefs_->GetInteger(kIpfsStorageMaxPref) : 1;
  // The preference counts whole gigabytes: 10 becomes "10GB", and without the preference the limit
  // is "1GB".
  config->storage_max = base::StringPrintf("%dGB", storage_gb);
  config->dns_over_https_server =
      dns_resolver_ ? dns_resolver_->GetFirstDnsOverHttpsServer() : options_.dns_resolver_url;
  config->allowed_api_origins = AllowedNodeOrigins(options_.channel, api_server_);
  // An existing directory counts as success. On failure OnLaunched clears `launching_` and answers
  // the queue, so a later launch can try again.
  if (!base::CreateDirectory(options_.data_root)) {
    OnLaunched(false, -1);
    return;
  }
  utility_->StartDaemon(std::move(config),
                   base::BindOnce(&IpfsService::OnLaunched, weak_factory_.GetWeakPtr()));
}

// Every launch attempt that gets an outcome ends here, whether it succeeded, failed or never
// reached the utility process. The state is settled first, then the waiting callers are answered,
// then the observers, so all of them see the right value from IsDaemonLaunched.
void IpfsService::OnLaunched(bool result, int64_t pid) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  launching_ = false;
  // Both parts are needed, since `pid_` above zero means "running" throughout: a success with pid
  // 0 is treated as a failure.
  const bool launched = result && pid > 0;
  pid_ = launched ? pid : -1;
  // Keeps the program up to date, whether or not it started.
  if (client_updater_) {
    client_updater_->Register();
  }
  // Moved out before the loop, so a callback that asks for another launch is queued for that one.
  std::vector<BoolCallback> waiting = std::move(pending_launches_);
  for (BoolCallback& callback : waiting) {
    std::move(callback).Run(launched);
  }
  for (IpfsServiceObserver& observer : observers_) {
    observer.OnIpfsLaunched(launched, pid);
  }
  // The keys are read through the node's API and so have to wait for a running node. Observers
  // hear separately, through OnIpnsKeysLoaded, when they are there.
  if (launched) {
    keys_manager_->LoadKeys(
        base::BindOnce(&IpfsService::OnIpnsKeysLoaded, weak_factory_.GetWeakPtr()));
  }
}

void IpfsService::OnIpnsKeysLoaded(bool success) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (IpfsServiceObserver& observer : observers_) {
    observer.OnIpnsKeysLoaded(success);
  }
}

void IpfsService::OnUtilityDisconnected() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A launch the utility process never answered (it could not run the
  // launcher) has failed; a running node has ended with it.
  if (launching_) {
    // Unbinding here makes the next LaunchNode start a fresh process rather than use the broken
    // connection.
    utility_.reset();
    utility_process_.reset();
    OnLaunched(false, -1);
    return;
  }
  // Passing the current pid satisfies the comparison in OnNodeCrashed, so the running node is
  // taken as ended.
  OnNodeCrashed(pid_);
}

// Handles an end nobody asked for; no restart follows from here. The pid must match the current
// node: with `pid_` at 43, a late report about 42 is ignored and does not mark the new node as
// down.
void IpfsService::OnNodeCrashed(int64_t pid) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (pid_ <= 0 || pid != pid_) {
    return;
  }
  LOG(INFO) << "IPFS node " << pid << " ended";
  // A new crash handler for the next launch.
  utility_.reset();
  pid_ = -1;
  for (IpfsServiceObserver& observer : observers_) {
    observer.OnIpfsShutdown();
  }
}

// The callback gets `true` and runs before this method returns, even if no node was running.
// RestartDaemon depends on that order to launch again straight away.
void IpfsService::ShutdownDaemon(BoolCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The stop request must go out before StopNode unbinds the connection, and an unbound remote
  // cannot be called at all.
  if (utility_.is_bound()) {
    utility_->StopDaemon();
  }
  // The node stops; the service keeps watching its settings.
  StopNode();
  if (callback) {
    std::move(callback).Run(true);
  }
}

// The common way to the node's HTTP API for the peer, pin, repository and configuration queries.
// It does not test whether the node runs; the methods that use it do so first. Parameters are a
// list of pairs, not a map, because "arg" may occur several times.
void IpfsService::PostNodeCall(
    const std::string& path, const std::vector<std::pair<std::string, std::string>>& params,
    base::OnceCallback<void(api_request_helper::APIRequestResult)> callback) {
  PostToNode(*api_request_helper_, NodeAPIURL(api_server_, path, params), "", "",
             std::move(callback));
}

// Answers `false` at once if no node runs. Otherwise callers gather in `pending_peers_` behind a
// single request. The `retries` of the caller that started the request hold for all who join it.
void IpfsService::GetConnectedPeers(GetConnectedPeersCallback callback, int retries) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    if (callback) {
      std::move(callback).Run(false, {});
    }
    return;
  }
  if (callback) {
    pending_peers_.push_back(std::move(callback));
  }
  // However many pages wait, one query answers them all.
  if (peers_in_flight_) {
    return;
  }
  peers_in_flight_ = true;
  RequestPeers(retries);
}

// Kept apart from GetConnectedPeers so that a retry can send again while `peers_in_flight_` is
// still set; through the public method it would be stopped by that flag.
void IpfsService::RequestPeers(int retries) {
  PostNodeCall("/api/v0/swarm/peers", {},
               base::BindOnce(&IpfsService::OnPeers, weak_factory_.GetWeakPtr(), retries));
}

void IpfsService::OnPeers(int retries, api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only a refused connection is retried; other errors are answered at once. With `retries` at 2
  // there are at most three requests, with two waits of 350 to 1050 ms between them. The flag
  // stays set meanwhile, so new callers join. If the node has stopped, the waiting ends with a
  // failure.
  if (result.error_code() == net::ERR_CONNECTION_REFUSED && retries > 0 && IsDaemonLaunched()) {
    // The node is still starting.
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&IpfsService::RequestPeers, weak_factory_.GetWeakPtr(), retries - 1),
        base::Milliseconds(base::RandInt(350, 1050)));
    return;
  }
  std::vector<std::string> peers;
  if (!result.Is2XXResponseCode()) {
    VLOG(1) << "Fail to get connected peers, response_code = " << result.response_code();
    AnswerPeers(false, peers);
    return;
  }
  const bool success = IpfsJsonParser::ParseSwarmPeersReply(result.value_body(), &peers);
  AnswerPeers(success, peers);
}

// The flag is cleared and the queue emptied before any callback runs, so a callback that asks for
// the peers again starts a new request instead of joining the finished one.
void IpfsService::AnswerPeers(bool success, const std::vector<std::string>& peers) {
  peers_in_flight_ = false;
  std::vector<GetConnectedPeersCallback> waiting = std::move(pending_peers_);
  for (GetConnectedPeersCallback& callback : waiting) {
    std::move(callback).Run(success, peers);
  }
  for (IpfsServiceObserver& observer : observers_) {
    observer.OnGetConnectedPeers(success, peers);
  }
}

// Pins all `paths` in one request. The result is nullopt if the node is down, the request fails,
// the reply cannot be read or fewer or more pins come back than were asked for.
void IpfsService::AddPin(const std::vector<std::string>& paths, bool recursive,
                         AddPinCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  // Nothing to pin is a success with an empty result, settled without a request.
  if (paths.empty()) {
    AddPinResult empty;
    empty.recursive = recursive;
    std::move(callback).Run(std::move(empty));
    return;
  }
  std::vector<std::pair<std::string, std::string>> params;
  for (const std::string& path : paths) {
    params.emplace_back("arg", path);
  }
  params.emplace_back("recursive", recursive ? "true" : "false");
  // The weak pointer is an ordinary argument of a lambda here, so it does not cancel the reply.
  // The caller can still get its answer when the service is gone, and only the infobar is left
  // out.
  PostNodeCall(
      "/api/v0/pin/add", params,
      base::BindOnce(
          [](base::WeakPtr<IpfsService> self, size_t count, bool recursive,
             AddPinCallback callback, api_request_helper::APIRequestResult result) {
            if (!result.Is2XXResponseCode()) {
              VLOG(1) << "Fail to add pin, response_code = " << result.response_code();
              std::move(callback).Run(std::nullopt);
              return;
            }
            std::optional<AddPinResult> parsed =
                IpfsJsonParser::ParseAddPinReply(result.value_body());
            if (!parsed) {
              VLOG(1) << "Fail to add pin service, wrong format";
              std::move(callback).Run(std::nullopt);
              return;
            }
            // A partial result counts as a failure: three paths asked for and two pins reported
            // give nullopt. `count` is the length of the list, so a path given twice counts twice.
            if (parsed->pins.size() != count) {
              VLOG(1) << "Not all CIDs were added";
              std::move(callback).Run(std::nullopt);
              return;
            }
            // The pins are what was asked for, not what the parser assumes.
            parsed->recursive = recursive;
            if (self) {
              self->OfferAlwaysStartInfobar();
            }
            std::move(callback).Run(std::move(parsed));
          },
          weak_factory_.GetWeakPtr(), paths.size(), recursive, std::move(callback)));
}

// The three failures (node down, error status, unreadable reply) all arrive as nullopt; the log
// tells the last two apart.
void IpfsService::RemovePin(const std::vector<std::string>& cids, RemovePinCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  std::vector<std::pair<std::string, std::string>> params;
  for (const std::string& cid : cids) {
    params.emplace_back("arg", cid);
  }
  PostNodeCall("/api/v0/pin/rm", params,
               base::BindOnce(
                   [](RemovePinCallback callback, api_request_helper::APIRequestResult result) {
                     if (!result.Is2XXResponseCode()) {
                       VLOG(1) << "Fail to remove pin, response_code = " << result.response_code();
                       std::move(callback).Run(std::nullopt);
                       return;
                     }
                     std::optional<RemovePinResult> parsed =
                         IpfsJsonParser::ParseRemovePinReply(result.value_body());
                     if (!parsed) {
                       VLOG(1) << "Fail to remove pin, wrong response format";
                     }
                     std::move(callback).Run(std::move(parsed));
                   },
                   std::move(callback)));
}

void IpfsService::GetPins(const std::optional<std::vector<std::string>>& paths,
                          const std::string& type, bool quiet, GetPinsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  std::vector<std::pair<std::string, std::string>> params;
  // Without `paths` no "arg" is sent, and the node then lists all its pins of the given type.
  if (paths) {
    for (const std::string& path : *paths) {
      params.emplace_back("arg", path);
    }
  }
  params.emplace_back("type", type);
  params.emplace_back("quiet", quiet ? "true" : "false");
  PostNodeCall("/api/v0/pin/ls", params,
               base::BindOnce(
                   [](GetPinsCallback callback, api_request_helper::APIRequestResult result) {
                     if (!result.Is2XXResponseCode()) {
                       VLOG(1) << "Fail to get pins, response_code = " << result.response_code();
                       std::move(callback).Run(std::nullopt);
                       return;
                     }
                     std::optional<GetPinsResult> parsed =
                         IpfsJsonParser::ParsePinListReply(result.value_body());
                     if (!parsed) {
                       VLOG(1) << "Fail to get pins, wrong format";
                     }
                     std::move(callback).Run(std::move(parsed));
                   },
                   std::move(callback)));
}

// The string passed to the callback is the error text the node reported, and is empty when the
// node is down or the request failed.
void IpfsService::RunGarbageCollection(GarbageCollectionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    std::move(callback).Run(false, "");
    return;
  }
  PostNodeCall(
      "/api/v0/repo/gc", {},
      base::BindOnce(
          [](GarbageCollectionCallback callback, api_request_helper::APIRequestResult result) {
            if (!result.Is2XXResponseCode()) {
              std::move(callback).Run(false, "");
              return;
            }
            // The node answers one object per removed block; an empty reply
            // (nothing to collect) is a success too.
            std::string error;
            // The test for an empty body comes first, because the parser is only meant for a body
            // that has something in it.
            const bool parsed = result.value_body().is_none() ||
                                IpfsJsonParser::ParseRepoGcReply(result.value_body(), &error);
            // A reply can be well formed and still carry an error. Then the callback gets `false`
            // together with that text.
            std::move(callback).Run(parsed && error.empty(), error);
          },
          std::move(callback)));
}

void IpfsService::GetNodeInfo(NodeInfoCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  PostNodeCall("/api/v0/id", {},
               base::BindOnce(
                   [](NodeInfoCallback callback, api_request_helper::APIRequestResult result) {
                     // Filled by the parser and passed on only if the status and the parse both
                     // succeed, so a half-read identity does not reach the caller.
                     NodeInfo info;
                     if (!result.Is2XXResponseCode() ||
                         !IpfsJsonParser::ParseNodeIdReply(result.value_body(), &info)) {
                       std::move(callback).Run(std::nullopt);
                       return;
                     }
                     std::move(callback).Run(std::move(info));
                   },
                   std::move(callback)));
}

void IpfsService::GetAddressesConfig(GetAddressesConfigCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    std::move(callback).Run(false, AddressesConfig());
    return;
  }
  PostNodeCall("/api/v0/config", {{"arg", "Addresses"}},
               base::BindOnce(
                   [](GetAddressesConfigCallback callback,
                      api_request_helper::APIRequestResult result) {
                     AddressesConfig config;
                     if (!result.Is2XXResponseCode()) {
                       VLOG(1) << "Fail to get addresses config, response_code = "
                               << result.response_code();
                       std::move(callback).Run(false, AddressesConfig());
                       return;
                     }
                     const bool parsed =
                         IpfsJsonParser::ParseAddressesConfigReply(result.value_body(), &config);
                     // On a failed parse `config` may be partly filled, so a default one is handed
                     // over in its place.
                     std::move(callback).Run(parsed, parsed ? config : AddressesConfig());
                   },
                   std::move(callback)));
}

void IpfsService::GetRepoStats(GetRepoStatsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    std::move(callback).Run(false, RepoStats());
    return;
  }
  // "human" asks the node for sizes in readable units rather than plain byte counts.
  PostNodeCall("/api/v0/repo/stat", {{"human", "true"}},
               base::BindOnce(
                   [](GetRepoStatsCallback callback, api_request_helper::APIRequestResult result) {
                     RepoStats stats;
                     if (!result.Is2XXResponseCode()) {
                       VLOG(1) << "Fail to get repro stats, response_code = "
                               << result.response_code();
                       std::move(callback).Run(false, RepoStats());
                       return;
                     }
                     const bool parsed =
                         IpfsJsonParser::ParseRepoStatReply(result.value_body(), &stats);
                     std::move(callback).Run(parsed, parsed ? stats : RepoStats());
                   },
                   std::move(callback)));
}

// static
std::map<std::string, std::string> IpfsService::GetRequestHeaders(const GURL& url) {
  return NodeRequestHeaders(url);
}

// Runs the node program once with `args`, independently of whether the node is up. A missing or
// refused program answers nullopt before this returns; otherwise the output comes back later on
// the calling sequence. The arguments go in unchanged, so callers have to check values that come
// from outside.
void IpfsService::ExecuteNodeCommand(const std::vector<std::string>& args,
                                     NodeCommandCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::FilePath program = GetNodeProgramPath();
  if (program.empty()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&RunNodeProgram, program, options_.data_root, args), std::move(callback));
}

// `next` runs whether or not the peers were obtained, and at once if the node is already down.
void IpfsService::WhenNodeAnswers(base::OnceClosure next) {
  // A node just started refuses connections for a while; the peer query
  // retries (bounded) until it answers. The import then tells its own
  // outcome.
  GetConnectedPeers(base::BindOnce(
      [](base::OnceClosure next, bool, const std::vector<std::string>&) { std::move(next).Run(); },
      std::move(next)));
}

// The common path of the four imports. `import_key` names what is imported and joins equal
// requests; `publish_key` is only passed to the worker. `start` holds the one step that differs,
// telling the finished worker object what to import, and stays unused if the node does not come
// up.
void IpfsService::StartImport(const std::string& import_key, const std::string& publish_key,
                              WorkerStart start, ImportCompletedCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The node first; the import goes ahead once it answers.
  LaunchDaemon(base::BindOnce(&IpfsService::OnImportNodeLaunched, weak_factory_.GetWeakPtr(),
                              import_key, publish_key, std::move(start), std::move(callback)));
}

void IpfsService::OnImportNodeLaunched(const std::string& import_key,
                                       const std::string& publish_key, WorkerStart start,
                                       ImportCompletedCallback callback, bool launched) {
  if (!launched) {
    std::move(callback).Run(ImportedData(), ImportState::kAddFailed);
    return;
  }
  WhenNodeAnswers(base::BindOnce(&IpfsService::RunImport, weak_factory_.GetWeakPtr(), import_key,
                                 publish_key, std::move(start), std::move(callback)));
}

// The check for an equal import belongs here and not in StartImport, because two equal requests
// can both be waiting for the node. The first to arrive creates the worker and the second finds it
// in the map.
void IpfsService::RunImport(const std::string& import_key, const std::string& publish_key,
                            WorkerStart start, ImportCompletedCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The same thing is being imported already: one worker, and this caller
  // hears the same outcome.
  if (import_workers_.count(import_key)) {
    import_waiters_[import_key].push_back(std::move(callback));
    return;
  }
  auto worker = std::make_unique<IpfsImportWorker>(
      url_loader_factory_, api_server_,
      base::BindOnce(&IpfsService::OnImportFinished, weak_factory_.GetWeakPtr(), import_key,
                     std::move(callback)),
      publish_key);
  IpfsImportWorker* raw = worker.get();
  // Stored before it is started, so OnImportFinished finds the entry however soon the worker is
  // done.
  import_workers_[import_key] = std::move(worker);
  std::move(start).Run(raw);
}

void IpfsService::OnImportFinished(const std::string& import_key,
                                   ImportCompletedCallback callback, const ImportedData& data,
                                   ImportState state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The worker goes once its answer is out (`data` is its record).
  ImportedData copy = data;
  // The call comes from the worker itself, so deleting it here would destroy an object whose
  // method is still running. The deletion is left to a later task, and the callbacks below use the
  // copy, which does not depend on the worker.
  base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(
      FROM_HERE, std::move(import_workers_[import_key]));
  import_workers_.erase(import_key);
  // The lookup creates an empty entry if nobody joined, and the next line removes it in either
  // case. With both maps cleared before the callbacks run, a callback can start the same import
  // again and gets a new worker.
  std::vector<ImportCompletedCallback> waiters = std::move(import_waiters_[import_key]);
  import_waiters_.erase(import_key);
  std::move(callback).Run(copy, state);
  for (ImportCompletedCallback& waiter : waiters) {
    std::move(waiter).Run(copy, state);
  }
  if (state == ImportState::kSuccess) {
    OfferAlwaysStartInfobar();
  }
}

void IpfsService::OfferAlwaysStartInfobar() {
  if (delegate_) {
    delegate_->OfferAlwaysStartInfobar();
  }
}

// The new node picks up the current DNS and storage settings, since LaunchNode builds its
// configuration afresh. A node that is down stays down.
void IpfsService::RestartDaemon() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsDaemonLaunched()) {
    return;
  }
  ShutdownDaemon(base::BindOnce(
      [](base::WeakPtr<IpfsService> self, bool stopped) {
        if (!stopped) {
          VLOG(1) << "Unable to shutdown daemon";
          return;
        }
        // StopNode has already informed callbacks and observers by now, so the service is reached
        // through the weak pointer.
        if (self) {
          self->LaunchDaemon(BoolCallback());
        }
      },
      weak_factory_.GetWeakPtr()));
}

// An empty path is refused before any node is started, as empty input is in the other imports.
void IpfsService::ImportFileToIpfs(const base::FilePath& path, const std::string& key,
                                   ImportCompletedCallback callback) {
  if (path.empty()) {
    std::move(callback).Run(ImportedData(), ImportState::kRequestEmpty);
    return;
  }
  // The prefix keeps the kinds of import apart: the file "/tmp/a" and the text "/tmp/a" become
  // "file:/tmp/a" and "text:/tmp/a" and never share a worker.
  StartImport("file:" + path.value(), key,
              base::BindOnce(
                  [](base::FilePath path, IpfsImportWorker* worker) {
                    // No type is worked out from the file, so each one is sent as plain bytes. The
                    // name is the last path component: "/tmp/a.txt" is imported as "a.txt".
                    worker->ImportFile(path, "application/octet-stream",
                                       path.BaseName().value());
                  },
                  path),
              std::move(callback));
}

void IpfsService::ImportDirectoryToIpfs(const base::FilePath& folder, const std::string& key,
                                        ImportCompletedCallback callback) {
  if (folder.empty()) {
    std::move(callback).Run(ImportedData(), ImportState::kRequestEmpty);
    return;
  }
  StartImport("folder:" + folder.value(), key,
              base::BindOnce([](base::FilePath folder,
                                IpfsImportWorker* worker) { worker->ImportDirectory(folder); },
                             folder),
              std::move(callback));
}

void IpfsService::ImportTextToIpfs(const std::string& text, const std::string& host,
                                   ImportCompletedCallback callback) {
  if (text.empty()) {
    std::move(callback).Run(ImportedData(), ImportState::kRequestEmpty);
    return;
  }
  // The whole text is part of the key, so only identical texts are joined. The empty second
  // argument means no publish key is given.
  StartImport("text:" + text, "",
              base::BindOnce([](std::string text, std::string host,
                                IpfsImportWorker* worker) { worker->ImportText(text, host); },
                             text, host),
              std::move(callback));
}

void IpfsService::ImportLinkToIpfs(const GURL& url, ImportCompletedCallback callback) {
  if (!url.is_valid()) {
    std::move(callback).Run(ImportedData(), ImportState::kRequestEmpty);
    return;
  }
  // `spec` is the normalised form, so two spellings that differ only in the case of the host name
  // give the same key.
  StartImport("link:" + url.spec(), "",
              base::BindOnce([](GURL url, IpfsImportWorker* worker) { worker->ImportLink(url); },
                             url),
              std::move(callback));
}

// Success means the command gave a result at all; its text is not looked at. This form names no
// key for the old identity, unlike the overload below.
void IpfsService::RotateKey(BoolCallback callback) {
  ExecuteNodeCommand({"key", "rotate"},
                     base::BindOnce([](BoolCallback callback, std::optional<std::string> output) {
                       std::move(callback).Run(output.has_value());
                     },
                                    std::move(callback)));
}

namespace {

// A tiny, immutable object every IPFS gateway can serve, and its text.
constexpr char kGatewayCheckPath[] = "/ipfs/bafkqae2xmvwgg33nmuqhi3zajfiemuzahiwss";
constexpr char kGatewayCheckText[] = "Hello from IPFS Gateway Checker";
constexpr base::TimeDelta kGatewayCheckTimeout = base::Seconds(15);
// Plenty for the 31 characters of the expected text, while a gateway that answers with a large
// page is cut off early.
constexpr uint64_t kGatewayCheckMaxBody = 4096;

}  // namespace

void IpfsService::PreWarmShareableLink(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // There is no callback, so an unusable address is dropped without a word.
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  // The gateway fetches the content now, so the first visitor of the link
  // does not wait; the answer itself does not matter.
  api_request_helper::APIRequestOptions options;
  options.timeout = kGatewayCheckTimeout;
  options.max_body_size = kGatewayCheckMaxBody;
  api_request_helper_->Request("HEAD", url, "", "",
                               base::BindOnce([](api_request_helper::APIRequestResult) {}), {},
                               options);
}

// Fetches a known object through the gateway and answers `true` only for a success status with
// exactly the expected text. A server that answers every path with its own page therefore does not
// pass.
void IpfsService::ValidateGateway(const GURL& gateway, BoolCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!gateway.is_valid() || !gateway.SchemeIsHTTPOrHTTPS()) {
    std::move(callback).Run(false);
    return;
  }
  api_request_helper::APIRequestOptions options;
  options.timeout = kGatewayCheckTimeout;
  options.max_body_size = kGatewayCheckMaxBody;
  api_request_helper_->Request(
      "GET", gateway.Resolve(kGatewayCheckPath), "", "",
      base::BindOnce(
          [](BoolCallback callback, api_request_helper::APIRequestResult result) {
            // The conversion below wraps the reply in a list of one string, so any other shape is
            // a failure. Trimming allows for a line break after the text.
            const base::Value::List* body = result.value_body().GetIfList();
            std::move(callback).Run(result.Is2XXResponseCode() && body && body->size() == 1 &&
                                    (*body)[0].is_string() &&
                                    base::TrimWhitespaceASCII((*body)[0].GetString(),
                                                              base::TRIM_ALL) == kGatewayCheckText);
          },
          std::move(callback)),
      {}, options,
      // The checker's answer is text: carried through as a JSON list of it.
      base::BindOnce([](const std::string& raw) -> std::optional<std::string> {
        // The request helper works with JSON, which bare text is not. The answer hi becomes
        // ["hi"], with quotes and line breaks escaped by the writer.
        base::Value::List wrapped;
        wrapped.Append(raw);
        std::string json;
        if (!base::JSONWriter::Write(wrapped, &json)) {
          return std::nullopt;
        }
        return json;
      }));
}

void IpfsService::RotateKey(const std::string& old_key_name, BoolCallback callback) {
  if (old_key_name.empty()) {
    std::move(callback).Run(false);
    return;
  }
  // The name is joined to its option in one argument, so even a name that begins with "-" is read
  // as the value of "--oldkey".
  ExecuteNodeCommand({"key", "rotate", "--oldkey=" + old_key_name},
                     base::BindOnce([](BoolCallback callback, std::optional<std::string> output) {
                       std::move(callback).Run(output.has_value());
                     },
                                    std::move(callback)));
}

void IpfsService::ExportKey(const std::string& name, const base::FilePath& target,
                            BoolCallback callback) {
  // A name that looks like an option would change what the command does.
  if (name.empty() || name[0] == '-') {
    std::move(callback).Run(false);
    return;
  }
  ExecuteNodeCommand({"key", "export", "-o=" + target.value(), name},
                     base::BindOnce([](BoolCallback callback, std::optional<std::string> output) {
                       std::move(callback).Run(output.has_value());
                     },
                                    std::move(callback)));
}

void IpfsService::ListRecursivePinsByCommand(NodeCommandCallback callback) {
  // "quiet" limits the output to the identifiers. The caller receives it as raw text, or nullopt
  // if the command failed.
  ExecuteNodeCommand({"pin", "ls", "--type=recursive", "--quiet=true"}, std::move(callback));
}

// Removes the pins one command at a time, taking turns with RemoveNextPinByCommand. For {A, B} it
// removes A, comes back with {B}, then with an empty set, which is the success case. The first
// failure ends the run with `false`, and pins removed until then stay removed.
void IpfsService::RemovePinsByCommand(std::set<std::string> cids, BoolCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (cids.empty()) {
    std::move(callback).Run(true);
    return;
  }
  if (GetNodeProgramPath().empty()) {
    std::move(callback).Run(false);
    return;
  }
  // A copy, because the set is moved into the callback in the same call that uses the identifier.
  const std::string cid = *cids.begin();
  // The identifier becomes an argument of a command: only a real CID.
  if (!IsValidCID(cid)) {
    std::move(callback).Run(false);
    return;
  }
  ExecuteNodeCommand({"pin", "rm", "-r=true", cid},
                     base::BindOnce(&IpfsService::RemoveNextPinByCommand,
                                    weak_factory_.GetWeakPtr(), std::move(cids),
                                    std::move(callback)));
}

void IpfsService::RemoveNextPinByCommand(std::set<std::string> cids, BoolCallback callback,
                                         std::optional<std::string> output) {
  if (!output) {
    std::move(callback).Run(false);
    return;
  }
  // The set is ordered and nobody has touched it since, so its first element is still the one
  // whose command has just succeeded.
  cids.erase(cids.begin());
  RemovePinsByCommand(std::move(cids), std::move(callback));
}

}  // namespace ipfs
