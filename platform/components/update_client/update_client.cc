#include "components/update_client/update_client.h"

#include <deque>
#include <set>

#include <openssl/sha.h>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/strings/string_util.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/crx_file/crx_unpacker.h"
#include "components/update_client/configurator.h"
#include "components/update_client/persisted_data.h"
#include "components/update_client/update_checker.h"
#include "components/update_client/update_context.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace update_client {

CrxComponent::CrxComponent() = default;
CrxComponent::CrxComponent(const CrxComponent&) = default;
CrxComponent& CrxComponent::operator=(const CrxComponent&) = default;
CrxComponent::~CrxComponent() = default;
CrxUpdateItem::CrxUpdateItem() = default;
CrxUpdateItem::CrxUpdateItem(const CrxUpdateItem&) = default;
CrxUpdateItem& CrxUpdateItem::operator=(const CrxUpdateItem&) = default;
CrxUpdateItem::~CrxUpdateItem() = default;

namespace {

using Events = UpdateClient::Observer::Events;

constexpr net::NetworkTrafficAnnotationTag kDownloadAnnotation =
    net::DefineNetworkTrafficAnnotation("component_updater_download", R"(
      semantics { description: "Downloads a new version of a data component that the
        update server offered." trigger: "An update check found a newer version."
        data: "None." }
      policy { cookies_allowed: NO })");

constexpr size_t kMaxPackageSize = 256 * 1024 * 1024;

struct InstallOutcome {
  ErrorCategory category = ErrorCategory::kNone;
  int error = 0;
  int extra = 0;
};

std::string Sha256Hex(std::string_view data) {
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(data.data()), data.size(), digest);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : digest) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

UnpackerError ToUnpackerError(crx_file::UnpackerError error) {
  switch (error) {
    case crx_file::UnpackerError::kNone:
      return UnpackerError::kNone;
    case crx_file::UnpackerError::kInvalidFile:
      return UnpackerError::kInvalidFile;
    case crx_file::UnpackerError::kUnsafeEntry:
      return UnpackerError::kUnzipPathError;
    case crx_file::UnpackerError::kUnzipFailed:
    case crx_file::UnpackerError::kTooLarge:
      return UnpackerError::kUnzipFailed;
    case crx_file::UnpackerError::kWriteFailed:
      return UnpackerError::kIoError;
  }
  return UnpackerError::kUnzipFailed;
}

// Runs on a blocking sequence: checks the download against the hash the
// server gave, verifies and unpacks it into a fresh staging directory under
// `work_dir`, and hands that to the installer. Nothing lands in an install
// directory unless every step succeeded.
void VerifyUnpackAndInstall(std::string package, std::string expected_hash,
                            std::vector<uint8_t> pk_hash, scoped_refptr<CrxInstaller> installer,
                            base::FilePath work_dir,
                            base::OnceCallback<void(InstallOutcome)> done) {
  auto fail = [&](ErrorCategory category, int error, int extra = 0) {
    std::move(done).Run(InstallOutcome{category, error, extra});
  };
  if (expected_hash.empty()) {
    return fail(ErrorCategory::kDownload, static_cast<int>(CrxDownloaderError::NO_HASH));
  }
  if (!base::EqualsCaseInsensitiveASCII(Sha256Hex(package), expected_hash)) {
    return fail(ErrorCategory::kDownload, static_cast<int>(CrxDownloaderError::BAD_HASH));
  }
  const base::FilePath crx_path = work_dir.AppendASCII("package.crx");
  const base::FilePath unpack_dir = work_dir.AppendASCII("unpacked");
  if (!base::WriteFile(crx_path, package) || !base::CreateDirectory(unpack_dir)) {
    return fail(ErrorCategory::kDownload, static_cast<int>(CrxDownloaderError::GENERIC_ERROR));
  }
  package.clear();
  crx_file::UnpackResult unpacked = crx_file::UnpackCrx(crx_path, {pk_hash}, unpack_dir);
  if (unpacked.error != crx_file::UnpackerError::kNone) {
    LOG(WARNING) << "component package refused: "
                 << crx_file::UnpackerErrorToString(unpacked.error) << " ("
                 << crx_file::VerifierResultToString(unpacked.verifier_result) << ")";
    return fail(ErrorCategory::kUnpack, static_cast<int>(ToUnpackerError(unpacked.error)),
                static_cast<int>(unpacked.verifier_result));
  }
  installer->Install(unpack_dir, unpacked.public_key_base64,
                     base::BindOnce(
                         [](base::OnceCallback<void(InstallOutcome)> done,
                            const CrxInstaller::Result& result) {
                           InstallOutcome outcome;
                           if (result.error) {
                             outcome = {ErrorCategory::kInstall, result.error,
                                        result.extended_error};
                           }
                           std::move(done).Run(outcome);
                         },
                         std::move(done)));
}

class UpdateClientImpl : public UpdateClient {
 public:
  UpdateClientImpl(scoped_refptr<Configurator> config, UpdateCheckerFactory factory)
      : config_(std::move(config)),
        checker_factory_(std::move(factory)),
        blocking_runner_(base::ThreadPool::CreateSequencedTaskRunner(
            {base::MayBlock(), base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN})) {}

  void AddObserver(Observer* observer) override { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) override { observers_.RemoveObserver(observer); }

  void Update(const std::vector<std::string>& ids, CrxDataCallback crx_data_callback,
              CrxStateChangeCallback crx_state_change_callback, bool is_foreground,
              Callback callback) override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    pending_.push_back(Task{ids, std::move(crx_data_callback),
                            std::move(crx_state_change_callback), is_foreground,
                            std::move(callback)});
    if (!context_) {
      StartNext();
    }
  }

  bool IsUpdating(const std::string& id) const override {
    if (context_ && context_->components.count(id)) {
      return true;
    }
    for (const Task& task : pending_) {
      if (std::find(task.ids.begin(), task.ids.end(), id) != task.ids.end()) {
        return true;
      }
    }
    return false;
  }

  bool GetCrxUpdateState(const std::string& id, CrxUpdateItem* update_item) const override {
    auto it = states_.find(id);
    if (it == states_.end()) {
      return false;
    }
    *update_item = it->second;
    return true;
  }

  void Stop() override {
    while (!pending_.empty()) {
      Callback callback = std::move(pending_.front().callback);
      pending_.pop_front();
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(std::move(callback), Error::UPDATE_CANCELED));
    }
  }

 private:
  struct Task {
    std::vector<std::string> ids;
    CrxDataCallback crx_data_callback;
    CrxStateChangeCallback crx_state_change_callback;
    bool is_foreground = false;
    Callback callback;
  };

  ~UpdateClientImpl() override = default;

  void StartNext() {
    if (pending_.empty()) {
      return;
    }
    Task task = std::move(pending_.front());
    pending_.pop_front();
    context_ = base::MakeRefCounted<UpdateContext>(
        config_, config_->GetCrxCachePath(), task.is_foreground, /*is_install=*/false, task.ids,
        task.crx_state_change_callback,
        base::BindRepeating(&UpdateClientImpl::NotifyObservers, weak_factory_.GetWeakPtr()),
        std::move(task.callback), config_->GetPersistedData(), /*is_update_check_only=*/false);
    std::vector<std::optional<CrxComponent>> data =
        std::move(task.crx_data_callback).Run(task.ids);
    if (data.size() != task.ids.size()) {
      Complete(Error::BAD_CRX_DATA_CALLBACK);
      return;
    }
    for (size_t i = 0; i < task.ids.size(); ++i) {
      Component& component = *context_->components[task.ids[i]];
      if (!data[i]) {
        SetState(component, ComponentState::kUpdateError, ErrorCategory::kService,
                 static_cast<int>(Error::CRX_NOT_FOUND));
        NotifyObservers(Events::COMPONENT_UPDATE_ERROR, component.id);
        continue;
      }
      component.crx_component = std::move(data[i]);
      component.previous_version = component.crx_component->version;
      component.previous_fp = component.crx_component->fingerprint;
      context_->components_to_check_for_updates.push_back(component.id);
      SetState(component, ComponentState::kChecking);
      NotifyObservers(Events::COMPONENT_CHECKING_FOR_UPDATES, component.id);
    }
    if (context_->components_to_check_for_updates.empty()) {
      Complete(Error::NONE);
      return;
    }
    checker_ = checker_factory_.Run(config_, config_->GetPersistedData());
    checker_->CheckForUpdates(
        context_, {},
        base::BindOnce(&UpdateClientImpl::OnUpdateCheckDone, weak_factory_.GetWeakPtr()));
  }

  void OnUpdateCheckDone(const std::optional<ProtocolParser::Results>& results,
                         ErrorCategory category, int error, int retry_after_sec) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // The checker may still be unwinding; let it go on a later turn.
    base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(checker_));
    const std::vector<std::string> checked = context_->components_to_check_for_updates;
    if (error || !results) {
      for (const std::string& id : checked) {
        Component& component = *context_->components[id];
        SetState(component, ComponentState::kUpdateError, ErrorCategory::kUpdateCheck, error);
        NotifyObservers(Events::COMPONENT_UPDATE_ERROR, id);
      }
      Complete(retry_after_sec > 0 ? Error::RETRY_LATER : Error::UPDATE_CHECK_ERROR);
      return;
    }
    std::set<std::string> answered;
    for (const ProtocolParser::Result& result : results->list) {
      auto it = context_->components.find(result.extension_id);
      if (it == context_->components.end() || !it->second->crx_component ||
          !answered.insert(result.extension_id).second) {
        continue;
      }
      Component& component = *it->second;
      if (result.status == "noupdate") {
        SetState(component, ComponentState::kUpToDate);
        NotifyObservers(Events::COMPONENT_NOT_UPDATED, component.id);
        continue;
      }
      const base::Version version(result.manifest.version);
      if (result.status != "ok" || !version.IsValid()) {
        SetState(component, ComponentState::kUpdateError, ErrorCategory::kUpdateCheck,
                 static_cast<int>(result.status == "ok" ? ProtocolError::INVALID_VERSION
                                                        : ProtocolError::UNKNOWN_APPLICATION));
        NotifyObservers(Events::COMPONENT_UPDATE_ERROR, component.id);
        continue;
      }
      if (component.previous_version.IsValid() &&
          version.CompareTo(component.previous_version) <= 0) {
        SetState(component, ComponentState::kUpToDate);
        NotifyObservers(Events::COMPONENT_NOT_UPDATED, component.id);
        continue;
      }
      component.next_version = version;
      component.crx_urls = result.crx_urls;
      component.package_name = result.manifest.packages.front().name;
      component.hash_sha256 = result.manifest.packages.front().hash_sha256;
      component.next_fp = result.manifest.packages.front().fingerprint;
      SetState(component, ComponentState::kCanUpdate);
      NotifyObservers(Events::COMPONENT_UPDATE_FOUND, component.id);
      install_queue_.push_back(component.id);
    }
    for (const std::string& id : checked) {
      if (!answered.count(id)) {
        SetState(*context_->components[id], ComponentState::kUpdateError,
                 ErrorCategory::kUpdateCheck,
                 static_cast<int>(ProtocolError::UPDATE_RESPONSE_NOT_FOUND));
        NotifyObservers(Events::COMPONENT_UPDATE_ERROR, id);
      }
    }
    InstallNext();
  }

  void InstallNext() {
    if (install_queue_.empty()) {
      Complete(Error::NONE);
      return;
    }
    Component& component = *context_->components[install_queue_.front()];
    SetState(component, ComponentState::kDownloading);
    NotifyObservers(Events::COMPONENT_UPDATE_DOWNLOADING, component.id);
    download_url_index_ = 0;
    DownloadNext(component);
  }

  void DownloadNext(Component& component) {
    if (download_url_index_ >= component.crx_urls.size()) {
      FinishInstall(InstallOutcome{ErrorCategory::kDownload,
                                   last_download_error_ ? last_download_error_
                                                        : static_cast<int>(
                                                              CrxDownloaderError::NO_URL)});
      return;
    }
    const GURL url = component.crx_urls[download_url_index_++].Resolve(component.package_name);
    if (!url.is_valid()) {
      DownloadNext(component);
      return;
    }
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = url;
    request->credentials_mode = network::mojom::CredentialsMode::kOmit;
    loader_ = network::SimpleURLLoader::Create(std::move(request), kDownloadAnnotation);
    loader_->DownloadToString(
        config_->GetURLLoaderFactory().get(),
        base::BindOnce(&UpdateClientImpl::OnDownloaded, weak_factory_.GetWeakPtr()),
        kMaxPackageSize);
  }

  void OnDownloaded(std::optional<std::string> body) {
    Component& component = *context_->components[install_queue_.front()];
    const int net_error = loader_->NetError();
    loader_.reset();
    if (!body) {
      last_download_error_ = net_error != net::OK ? net_error : -1;
      DownloadNext(component);
      return;
    }
    SetState(component, ComponentState::kUpdating);
    NotifyObservers(Events::COMPONENT_UPDATE_READY, component.id);
    NotifyObservers(Events::COMPONENT_UPDATE_UPDATING, component.id);
    base::FilePath temp_root;
    if (!base::GetTempDir(&temp_root) ||
        !base::CreateTemporaryDirInDir(temp_root, "talvex_update_", &work_dir_)) {
      FinishInstall(InstallOutcome{ErrorCategory::kDownload,
                                   static_cast<int>(CrxDownloaderError::GENERIC_ERROR)});
      return;
    }
    blocking_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(&VerifyUnpackAndInstall, std::move(*body), component.hash_sha256,
                       component.crx_component->pk_hash, component.crx_component->installer,
                       work_dir_,
                       base::BindPostTask(
                           base::SequencedTaskRunner::GetCurrentDefault(),
                           base::BindOnce(&UpdateClientImpl::FinishInstall,
                                          weak_factory_.GetWeakPtr()))));
  }

  void FinishInstall(InstallOutcome outcome) {
    if (!work_dir_.empty()) {
      blocking_runner_->PostTask(FROM_HERE, base::BindOnce(
                                                [](base::FilePath dir) {
                                                  (void)base::DeletePathRecursively(dir);
                                                },
                                                work_dir_));
      work_dir_.clear();
    }
    const std::string id = install_queue_.front();
    install_queue_.pop_front();
    Component& component = *context_->components[id];
    if (outcome.error) {
      SetState(component, ComponentState::kUpdateError, outcome.category, outcome.error,
               outcome.extra);
      component.crx_component->installer->OnUpdateError(outcome.error);
      NotifyObservers(Events::COMPONENT_UPDATE_ERROR, id);
    } else {
      if (PersistedData* data = config_->GetPersistedData()) {
        data->SetProductVersion(id, component.next_version);
        data->SetFingerprint(id, component.next_fp);
      }
      SetState(component, ComponentState::kUpdated);
      NotifyObservers(Events::COMPONENT_UPDATED, id);
    }
    InstallNext();
  }

  void Complete(Error error) {
    Callback callback = std::move(context_->callback);
    context_ = nullptr;
    install_queue_.clear();
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), error));
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&UpdateClientImpl::StartNextIfIdle, weak_factory_.GetWeakPtr()));
  }

  void StartNextIfIdle() {
    if (!context_) {
      StartNext();
    }
  }

  void SetState(Component& component, ComponentState state,
                ErrorCategory category = ErrorCategory::kNone, int error = 0, int extra = 0) {
    component.state = state;
    component.error_category = category;
    component.error_code = error;
    component.extra_code1 = extra;
    CrxUpdateItem item = component.GetCrxUpdateItem();
    states_[component.id] = item;
    if (context_->crx_state_change_callback) {
      context_->crx_state_change_callback.Run(item);
    }
  }

  void NotifyObservers(Events event, const std::string& id) {
    for (Observer& observer : observers_) {
      observer.OnEvent(event, id);
    }
  }

  const scoped_refptr<Configurator> config_;
  const UpdateCheckerFactory checker_factory_;
  const scoped_refptr<base::SequencedTaskRunner> blocking_runner_;
  base::ObserverList<Observer>::Unchecked observers_;
  std::deque<Task> pending_;
  scoped_refptr<UpdateContext> context_;
  std::unique_ptr<UpdateChecker> checker_;
  std::deque<std::string> install_queue_;
  size_t download_url_index_ = 0;
  int last_download_error_ = 0;
  base::FilePath work_dir_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  std::map<std::string, CrxUpdateItem> states_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<UpdateClientImpl> weak_factory_{this};
};

}  // namespace

scoped_refptr<UpdateClient> UpdateClientFactory(scoped_refptr<Configurator> config) {
  return UpdateClientFactory(std::move(config), base::BindRepeating(&UpdateChecker::Create));
}

scoped_refptr<UpdateClient> UpdateClientFactory(scoped_refptr<Configurator> config,
                                                UpdateCheckerFactory update_checker_factory) {
  return base::MakeRefCounted<UpdateClientImpl>(std::move(config),
                                                std::move(update_checker_factory));
}

}  // namespace update_client
