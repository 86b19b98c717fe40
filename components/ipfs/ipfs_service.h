// The profile's IPFS service: launches the profile's node through the
// utility-side service, talks to the running node over its local HTTP
// interface and tells its observers what happens. Lives on the browser's
// main thread.
#ifndef COMPONENTS_IPFS_IPFS_SERVICE_H_
#define COMPONENTS_IPFS_IPFS_SERVICE_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/ipfs/ipfs_dns_resolver.h"
#include "components/ipfs/ipfs_json_parser.h"
#include "components/ipfs/ipfs_service_delegate.h"
#include "components/ipfs/ipfs_service_observer.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/services/ipfs/public/mojom/ipfs_service.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

class PrefService;

namespace api_request_helper {
class APIRequestHelper;
class APIRequestResult;
}  // namespace api_request_helper

namespace network {
class SharedURLLoaderFactory;
}

namespace content {
class ServiceProcess;
}

namespace ipfs {

class IpfsImportWorker;
class IpfsP3A;
class IpnsKeysManager;
enum class ImportState;

// Limits of every node program command.
inline constexpr base::TimeDelta kNodeCommandTimeout = base::Seconds(60);
inline constexpr int kDefaultPeersRetries = 5;

class IpfsService : public KeyedService, public ZelkoIpfsClientUpdater::Observer {
 public:
  using BoolCallback = base::OnceCallback<void(bool)>;
  using GetConnectedPeersCallback =
      base::OnceCallback<void(bool success, const std::vector<std::string>& peers)>;
  using AddPinCallback = base::OnceCallback<void(std::optional<AddPinResult>)>;
  using RemovePinCallback = base::OnceCallback<void(std::optional<RemovePinResult>)>;
  using GetPinsCallback = base::OnceCallback<void(std::optional<GetPinsResult>)>;
  using NodeCommandCallback = base::OnceCallback<void(std::optional<std::string>)>;
  using GarbageCollectionCallback =
      base::OnceCallback<void(bool success, const std::string& error)>;
  using NodeInfoCallback = base::OnceCallback<void(std::optional<NodeInfo>)>;
  using GetAddressesConfigCallback =
      base::OnceCallback<void(bool success, const AddressesConfig& config)>;
  using GetRepoStatsCallback = base::OnceCallback<void(bool success, const RepoStats& stats)>;

  struct Options {
    Options();
    Options(const Options&);
    ~Options();
    // The node's repository: "zelko_ipfs" inside the profile directory.
    base::FilePath data_root;
    // Where the node program component is installed; the program path read
    // from the preferences runs only from inside it.
    base::FilePath component_dir;
    // Channel number (stable 4): decides the node's ports.
    int channel = 4;
    // Ports override for tests and side-by-side runs; empty: the channel's.
    std::string api_port;
    std::string gateway_port;
    std::string swarm_port;
    std::optional<std::string> dns_resolver_url;
    // The browser's node program component; null where there is none (a
    // launch without a program then fails at once). The service stops using
    // it when it goes first.
    ZelkoIpfsClientUpdater* client_updater = nullptr;
  };

  // `dns_resolver` gives the node its DNS-over-HTTPS server and restarts a
  // running node when the browser's DNS settings change; `delegate` offers
  // the always-start infobar. Either may be null.
  IpfsService(PrefService* prefs,
              scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
              const Options& options, std::unique_ptr<IpfsDnsResolver> dns_resolver = nullptr,
              std::unique_ptr<IpfsServiceDelegate> delegate = nullptr);
  IpfsService(const IpfsService&) = delete;
  IpfsService& operator=(const IpfsService&) = delete;
  ~IpfsService() override;

  // KeyedService: ends the node.
  void Shutdown() override;

  // ZelkoIpfsClientUpdater::Observer:
  void OnExecutableReady(const base::FilePath& path) override;
  void OnInstallationEvent(ZelkoIpfsClientUpdater::Events event) override;

  void AddObserver(IpfsServiceObserver* observer);
  void RemoveObserver(IpfsServiceObserver* observer);

  bool IsDaemonLaunched() const;
  int64_t daemon_pid() const { return pid_; }
  GURL api_server() const { return api_server_; }
  GURL gateway() const { return gateway_; }

  // Answers true at once when the node runs; otherwise queues `callback`
  // (answered with the launch's result, in order) and starts the node unless
  // a launch is under way.
  void LaunchDaemon(BoolCallback callback);
  // Stops the node; answers true once it is down.
  void ShutdownDaemon(BoolCallback callback);

  // One query is in flight at a time: callers that come meanwhile share its
  // answer. A node that refuses the connection (it is starting) is asked
  // again after a pause, at most `retries` times.
  void GetConnectedPeers(GetConnectedPeersCallback callback,
                         int retries = kDefaultPeersRetries);
  void AddPin(const std::vector<std::string>& paths, bool recursive, AddPinCallback callback);
  void RemovePin(const std::vector<std::string>& cids, RemovePinCallback callback);
  void GetPins(const std::optional<std::vector<std::string>>& paths, const std::string& type,
               bool quiet, GetPinsCallback callback);
  void RunGarbageCollection(GarbageCollectionCallback callback);
  void GetNodeInfo(NodeInfoCallback callback);
  // The node's "Addresses" configuration; false and an empty record when no
  // node runs or its answer does not read.
  void GetAddressesConfig(GetAddressesConfigCallback callback);
  // The repository's statistics (human-readable sizes asked for); false and
  // an empty record likewise.
  void GetRepoStats(GetRepoStatsCallback callback);
  // The headers of a request to `url`: "Origin", the URL's serialized
  // origin (what every node request carries).
  static std::map<std::string, std::string> GetRequestHeaders(const GURL& url);

  // Runs the node program (with IPFS_PATH) off the main thread; its output,
  // absent when it failed, ran too long or printed too much.
  void ExecuteNodeCommand(const std::vector<std::string>& args, NodeCommandCallback callback);
  void ListRecursivePinsByCommand(NodeCommandCallback callback);
  void RemovePinsByCommand(std::set<std::string> cids, BoolCallback callback);

  // Imports into the node (started first when it does not run), copied into
  // a dated folder of its file space; a file or folder is also published
  // under `key` when one is given. Answered once per request: empty input
  // at once (kRequestEmpty), a node that cannot start with kAddFailed, and
  // a request for what is being imported already with that import's
  // outcome (one worker per file, folder, text or link at a time).
  using ImportCompletedCallback = base::OnceCallback<void(const ImportedData&, ImportState)>;
  void ImportFileToIpfs(const base::FilePath& path, const std::string& key,
                        ImportCompletedCallback callback);
  void ImportDirectoryToIpfs(const base::FilePath& folder, const std::string& key,
                             ImportCompletedCallback callback);
  void ImportTextToIpfs(const std::string& text, const std::string& host,
                        ImportCompletedCallback callback);
  void ImportLinkToIpfs(const GURL& url, ImportCompletedCallback callback);

  // Node program commands on the repository (the node must not hold it):
  // a new identity key, and a named key written to `target`.
  void RotateKey(BoolCallback callback);
  // The same, keeping the old identity key under `old_key_name`, which
  // goes to the program as part of one argument (never through a shell).
  // False at once for an empty name.
  void RotateKey(const std::string& old_key_name, BoolCallback callback);
  void ExportKey(const std::string& name, const base::FilePath& target, BoolCallback callback);

  // The node's IPNS keys; loaded after each successful launch.
  IpnsKeysManager* GetIpnsKeysManager() { return keys_manager_.get(); }

  // The node program to run: the preference's path when it lies inside the
  // component directory, else empty.
  base::FilePath GetNodeProgramPath() const;
  // Whether there is a node program to run (GetNodeProgramPath is not
  // empty: a path outside the component's directory does not count).
  bool IsIPFSExecutableAvailable() const { return !GetNodeProgramPath().empty(); }
  // Whether `gateway` (http or https) serves the gateway checker's known
  // content: one small request, bounded in time and size.
  void ValidateGateway(const GURL& gateway, BoolCallback callback);
  // One HEAD request to a shareable gateway link (bounded in time and
  // size); the reply is ignored. Only http(s) links are asked.
  void PreWarmShareableLink(const GURL& url);

  // The node's repository directory (its IPFS_PATH).
  const base::FilePath& data_root() const { return options_.data_root; }
  // Where node programs may run from.
  const base::FilePath& component_dir() const { return options_.component_dir; }

 private:
  // Starts the node when the profile uses the local node and asks for it to
  // be started always.
  void MaybeAlwaysStart();
  // A running node starts again (with the DNS server of now); a stopped
  // one stays stopped.
  void RestartDaemon();
  // Ends the node and answers waiting launches with false.
  void StopNode();
  void OfferAlwaysStartInfobar();
  void LaunchNode(const base::FilePath& program);
  void OnLaunched(bool result, int64_t pid);
  // The keys manager loaded (or failed to load) the node's keys after a
  // launch: the observers are told.
  void OnIpnsKeysLoaded(bool success);
  void OnNodeCrashed(int64_t pid);
  void OnUtilityDisconnected();
  void PostNodeCall(const std::string& path, const std::vector<std::pair<std::string, std::string>>& params,
                    base::OnceCallback<void(api_request_helper::APIRequestResult)> callback);
  void RequestPeers(int retries);
  void OnPeers(int retries, api_request_helper::APIRequestResult result);
  void AnswerPeers(bool success, const std::vector<std::string>& peers);
  void WhenNodeAnswers(base::OnceClosure next);
  // Starts an import's worker once the node runs; `import_key` names what
  // is imported, `publish_key` the IPNS key to publish under.
  using WorkerStart = base::OnceCallback<void(IpfsImportWorker*)>;
  void StartImport(const std::string& import_key, const std::string& publish_key,
                   WorkerStart start, ImportCompletedCallback callback);
  void OnImportNodeLaunched(const std::string& import_key, const std::string& publish_key,
                            WorkerStart start, ImportCompletedCallback callback, bool launched);
  void RunImport(const std::string& import_key, const std::string& publish_key,
                 WorkerStart start, ImportCompletedCallback callback);
  void OnImportFinished(const std::string& import_key, ImportCompletedCallback callback,
                        const ImportedData& data, ImportState state);
  void RemoveNextPinByCommand(std::set<std::string> cids, BoolCallback callback,
                              std::optional<std::string> output);

  const raw_ptr<PrefService> prefs_;
  const Options options_;
  const GURL api_server_;
  const GURL gateway_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::unique_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  std::unique_ptr<IpnsKeysManager> keys_manager_;
  std::unique_ptr<IpfsP3A> ipfs_p3a_;
  base::WeakPtr<ZelkoIpfsClientUpdater> client_updater_;
  std::map<std::string, std::unique_ptr<IpfsImportWorker>> import_workers_;
  std::map<std::string, std::vector<ImportCompletedCallback>> import_waiters_;
  // The utility process that runs the node's launcher (IpfsServiceImpl);
  // its end stops the node and joins the process's thread.
  std::unique_ptr<content::ServiceProcess> utility_process_;
  PrefChangeRegistrar pref_change_registrar_;
  mojo::Remote<mojom::IpfsService> utility_;
  std::unique_ptr<IpfsDnsResolver> dns_resolver_;
  base::CallbackListSubscription dns_subscription_;
  std::unique_ptr<IpfsServiceDelegate> delegate_;
  int64_t pid_ = -1;
  bool launching_ = false;
  std::vector<BoolCallback> pending_launches_;
  bool peers_in_flight_ = false;
  std::vector<GetConnectedPeersCallback> pending_peers_;
  base::ObserverList<IpfsServiceObserver> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IpfsService> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_SERVICE_H_
