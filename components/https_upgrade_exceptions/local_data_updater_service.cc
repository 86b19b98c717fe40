/*
 * Registers the local-data component and passes each version it announces on to a list of
 * observers. An observer joins the list in its constructor, and OnComponentReady then calls it for
 * every version until it leaves or the service ends. AddObserver does not replay a version
 * announced earlier, so an observer that needs the first one must exist before that announcement.
 * The service's destructor tells the remaining observers, which then drop their pointers to it.
 */
#include "components/https_upgrade_exceptions/local_data_updater_service.h"

namespace https_upgrade_exceptions {
namespace {

// The component's key: base64 of a DER 2048-bit RSA public key. The id is
// the one the key yields.
constexpr char kComponentId[] = "oecbgaeijhgdpjjanfmmklhdlihhcggl";
constexpr char kComponentBase64PublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEApxoJ97FtoFU4re8r1XFPLqXp0nx48S9dDRYN9AsrSCgN"
    "ymFjsumIAxJKfjbuom8kSktFR8A53UmfwnxPoul/JdYaqPFKuoSIvfURyNBIF1a8JBVXjbJ29BXcld/gJbwwpnw0"
    "PdAkZo1Hq3U4V2iHZDxi8CgAWGhvWL30XNSemSGqcj9BQ87bNwcQm3BlFgkthD6C3oP4/d161qs0p3YvY4n+BbuQ"
    "BiZW7Ee/F7ywt1ItkZZn9k1tE3ZaggcAwRicZ63E8ndikaxPQrPnAEwmnmatZh6IF0ZksvYoqXSTt7xnbUNjn0yn"
    "VTxCLFNmen01CPUoCrseZXtPRxq4dOFQwQIDAQAB";

}  // namespace

LocalDataUpdaterObserver::LocalDataUpdaterObserver(LocalDataUpdaterService* service)
    : service_(service) {
  // A null service is allowed: the observer then exists but hears nothing.
  if (service_) {
    observation_.Observe(service_);
  }
}

LocalDataUpdaterObserver::~LocalDataUpdaterObserver() = default;

void LocalDataUpdaterObserver::OnLocalDataUpdaterServiceDestroyed() {
  // Has to happen while the service still exists, since ending the observation calls back into it;
  // this runs from the body of the service's destructor, where observers_ is still alive.
  observation_.Reset();
  service_ = nullptr;
}

// static
const std::string& LocalDataUpdaterService::ComponentId() {
  // Never freed, so the returned reference stays valid even during process exit.
  static const std::string* const kId = new std::string(kComponentId);
  return *kId;
}

// static
const std::string& LocalDataUpdaterService::ComponentBase64PublicKey() {
  static const std::string* const kKey = new std::string(kComponentBase64PublicKey);
  return *kKey;
}

LocalDataUpdaterService::LocalDataUpdaterService(Delegate* delegate) : ZelkoComponent(delegate) {}

LocalDataUpdaterService::~LocalDataUpdaterService() {
  // Observers remove themselves inside this loop, which base::ObserverList permits during
  // iteration.
  for (LocalDataUpdaterObserver& observer : observers_) {
    observer.OnLocalDataUpdaterServiceDestroyed();
  }
}

bool LocalDataUpdaterService::Start() {
  // Later calls report success without registering the component a second time.
  if (started_) {
    return true;
  }
  Register(kLocalDataUpdaterName, ComponentId(), ComponentBase64PublicKey());
  started_ = true;
  return true;
}

void LocalDataUpdaterService::AddObserver(LocalDataUpdaterObserver* observer) {
  // base::ObserverList does not accept the same observer twice, so a repeated add is made a no-op
  // here.
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void LocalDataUpdaterService::RemoveObserver(LocalDataUpdaterObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool LocalDataUpdaterService::HasObserver(LocalDataUpdaterObserver* observer) const {
  return observers_.HasObserver(observer);
}

void LocalDataUpdaterService::OnComponentReady(const std::string& component_id,
                                               const base::FilePath& install_dir,
                                               const std::string& manifest) {
  // An observer added by another one during this loop is reached as well, and hears the same
  // version.
  for (LocalDataUpdaterObserver& observer : observers_) {
    observer.OnComponentReady(component_id, install_dir, manifest);
  }
}

}  // namespace https_upgrade_exceptions
