#include "components/talvex_wallet/browser/wallet_auto_pin_service.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/wallet_pin_service.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using mojom::TokenPinStatusCode;

constexpr base::TimeDelta kValidationInterval = base::Days(1);

std::optional<std::string> LocalPathOf(const mojom::BlockchainTokenPtr& token) {
  return token ? WalletPinService::PinPathOf(std::nullopt, *token) : std::nullopt;
}

}  // namespace

WalletAutoPinService::Intent::Intent(mojom::BlockchainTokenPtr token,
                                     IntentKind kind,
                                     std::optional<std::string> service)
    : token(std::move(token)), kind(kind), service(std::move(service)) {}
WalletAutoPinService::Intent::Intent(Intent&&) = default;
WalletAutoPinService::Intent& WalletAutoPinService::Intent::operator=(Intent&&) = default;
WalletAutoPinService::Intent::~Intent() = default;

WalletAutoPinService::WalletAutoPinService(PrefService* prefs,
                                           mojom::ZelkoWalletService* hub,
                                           WalletPinService* pin_service)
    : prefs_(prefs), hub_(hub), pin_service_(pin_service) {
  // The hub's asset events.
  hub_->AddTokenObserver(token_observer_receiver_.BindNewPipeAndPassRemote());
  // The setting, now and when it changes.
  if (IsEnabled()) StartAutoPin();
  pref_registrar_.Init(prefs_);
  pref_registrar_.Add(kAutoPinEnabledPref,
                      base::BindRepeating(&WalletAutoPinService::OnAutoPinPrefChanged,
                                          pref_weak_factory_.GetWeakPtr()));
  // The hub's other events (the wallet reset).
  hub_->AddObserver(hub_observer_receiver_.BindNewPipeAndPassRemote());
  if (pin_service_) {
    pins_reset_subscription_ = pin_service_->AddPinsResetCallback(base::BindRepeating(
        &WalletAutoPinService::OnPinsReset, pref_weak_factory_.GetWeakPtr()));
  }
}

void WalletAutoPinService::OnPinsReset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The reset dropped the answer of the running intent and every record:
  // without this the run would wait for that answer for ever. Start over
  // from the asset list while the setting is on.
  StopAutoPin();
  if (IsEnabled()) StartAutoPin();
}

WalletAutoPinService::~WalletAutoPinService() = default;

void WalletAutoPinService::Bind(mojo::PendingReceiver<mojom::WalletAutoPinService> receiver) {
  receivers_.Add(this, std::move(receiver));
}

bool WalletAutoPinService::IsEnabled() const {
  return prefs_->GetBoolean(kAutoPinEnabledPref);
}

void WalletAutoPinService::AddObserver(
    mojo::PendingRemote<mojom::WalletAutoPinServiceObserver> observer) {
  observers_.Add(std::move(observer));
}

void WalletAutoPinService::SetAutoPinEnabled(bool enabled) {
  prefs_->SetBoolean(kAutoPinEnabledPref, enabled);
}

void WalletAutoPinService::IsAutoPinEnabled(IsAutoPinEnabledCallback callback) {
  std::move(callback).Run(IsEnabled());
}

void WalletAutoPinService::OnAutoPinPrefChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool enabled = IsEnabled();
  if (enabled) {
    StartAutoPin();
  } else {
    StopAutoPin();
  }
  for (auto& observer : observers_) observer->OnAutoPinEnabledChanged(enabled);
}

void WalletAutoPinService::StartAutoPin() {
  if (!pin_service_) return;
  // The queue and the running intent stay.
  owned_paths_.clear();
  pin_service_->ScheduleLocalGc();
  hub_->GetAllUserAssets(base::BindOnce(&WalletAutoPinService::OnUserAssetsListed,
                                        run_weak_factory_.GetWeakPtr()));
}

void WalletAutoPinService::StopAutoPin() {
  // Work already with the pin service still finishes there; its answer is
  // dropped with the run.
  run_weak_factory_.InvalidateWeakPtrs();
  owned_paths_.clear();
  queue_.clear();
  running_.reset();
}

void WalletAutoPinService::OnUserAssetsListed(std::vector<mojom::BlockchainTokenPtr> tokens) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsEnabled() || !pin_service_) return;
  // The records the node should hold.
  std::set<std::string> stale = pin_service_->ListPinPaths(std::nullopt);
  // Each pinnable asset, by its stored state.
  for (mojom::BlockchainTokenPtr& token : tokens) {
    std::optional<std::string> path = LocalPathOf(token);
    if (!token || !WalletPinService::IsTokenPinnable(*token) || !path) continue;
    stale.erase(*path);
    owned_paths_.insert(*path);
    mojom::TokenPinStatusPtr status = pin_service_->GetPinStatus(std::nullopt, token);
    std::optional<IntentKind> kind = IntentKind::kPin;
    if (status && status->code == TokenPinStatusCode::kStatusPinningFailed && status->error &&
        status->error->error_code == mojom::WalletPinServiceErrorCode::kErrNonIpfsTokenUrl) {
      // Its content is not on IPFS and never will be.
      kind.reset();
    } else if (status && status->code == TokenPinStatusCode::kStatusPinned) {
      const base::Time now = base::Time::Now();
      const bool due = status->validate_time > now || now - status->validate_time > kValidationInterval;
      kind = due ? std::optional(IntentKind::kValidate) : std::nullopt;
    }
    if (kind) EnqueueIntent(Intent(std::move(token), *kind, std::nullopt));
  }
  // Records of NFTs no longer held.
  for (const std::string& path : stale) {
    if (mojom::BlockchainTokenPtr token = WalletPinService::TokenFromPinPath(path)) {
      EnqueueIntent(Intent(std::move(token), IntentKind::kUnpin, std::nullopt));
    }
  }
  RunNext();
}

bool WalletAutoPinService::IsQueuedOrRunning(const Intent& intent) const {
  auto same = [&](const Intent& other) {
    if (other.kind != intent.kind) return false;
    std::optional<std::string> a = WalletPinService::PinPathOf(intent.service, *intent.token);
    std::optional<std::string> b = WalletPinService::PinPathOf(other.service, *other.token);
    return a == b;
  };
  return (running_ && same(*running_)) || std::any_of(queue_.begin(), queue_.end(), same);
}

void WalletAutoPinService::EnqueueIntent(Intent intent) {
  if (!IsEnabled() || !pin_service_ || !intent.token || IsQueuedOrRunning(intent)) return;
  std::optional<std::string> path = LocalPathOf(intent.token);
  if (!path) return;
  const bool owned = owned_paths_.contains(*path);
  // Only held NFTs are pinned or validated; never a held one unpinned.
  if (intent.kind == IntentKind::kUnpin) {
    if (owned) return;
    pin_service_->MarkPendingUnpin(intent.token, intent.service);
  } else {
    if (!owned) return;
    if (intent.kind == IntentKind::kPin) pin_service_->MarkPendingPin(intent.token, intent.service);
  }
  queue_.push_back(std::move(intent));
  RunNext();
}

void WalletAutoPinService::RemoveQueuedIntentsOf(const std::string& path) {
  std::erase_if(queue_, [&](const Intent& intent) { return LocalPathOf(intent.token) == path; });
}

void WalletAutoPinService::RunNext() {
  if (!IsEnabled() || !pin_service_ || queue_.empty() || running_) return;
  running_.emplace(std::move(queue_.front()));
  queue_.pop_front();
  mojom::BlockchainTokenPtr token = running_->token.Clone();
  switch (running_->kind) {
    case IntentKind::kPin:
      pin_service_->AddPin(std::move(token), running_->service,
                           base::BindOnce(&WalletAutoPinService::OnIntentFinished,
                                          run_weak_factory_.GetWeakPtr()));
      return;
    case IntentKind::kUnpin:
      pin_service_->RemovePin(std::move(token), running_->service,
                              base::BindOnce(&WalletAutoPinService::OnIntentFinished,
                                             run_weak_factory_.GetWeakPtr()));
      return;
    case IntentKind::kValidate:
      pin_service_->Validate(std::move(token), running_->service,
                             base::BindOnce(&WalletAutoPinService::OnValidationFinished,
                                            run_weak_factory_.GetWeakPtr()));
      return;
  }
}

void WalletAutoPinService::OnIntentFinished(bool result, mojom::PinErrorPtr error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!running_) return;
  Intent finished = std::move(*running_);
  running_.reset();
  // A pin of content that is not on IPFS is not tried again.
  const bool never_on_ipfs =
      finished.kind == IntentKind::kPin && error &&
      error->error_code == mojom::WalletPinServiceErrorCode::kErrNonIpfsTokenUrl;
  if (!result && !never_on_ipfs) PostRetry(std::move(finished));
  RunNext();
}

void WalletAutoPinService::OnValidationFinished(mojom::PinValidationResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!running_) return;
  Intent finished = std::move(*running_);
  running_.reset();
  if (result == mojom::PinValidationResult::kInvalid) {
    // The content is gone: pin it again.
    EnqueueIntent(Intent(finished.token.Clone(), IntentKind::kPin, finished.service));
  } else if (result == mojom::PinValidationResult::kCheckFailed) {
    PostRetry(std::move(finished));
  }
  RunNext();
}

void WalletAutoPinService::PostRetry(Intent intent) {
  if (!IsEnabled()) return;
  ++intent.attempt;
  const base::TimeDelta delay = base::Minutes(2 * static_cast<int64_t>(intent.attempt));
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&WalletAutoPinService::OnRetryDue, run_weak_factory_.GetWeakPtr(),
                     std::move(intent)),
      delay);
}

void WalletAutoPinService::OnRetryDue(Intent intent) {
  EnqueueIntent(std::move(intent));
}

void WalletAutoPinService::OnTokenAdded(mojom::BlockchainTokenPtr token) {
  std::optional<std::string> path = LocalPathOf(token);
  if (!IsEnabled() || !token || !WalletPinService::IsTokenPinnable(*token) || !path) return;
  owned_paths_.insert(*path);
  RemoveQueuedIntentsOf(*path);
  EnqueueIntent(Intent(std::move(token), IntentKind::kPin, std::nullopt));
}

void WalletAutoPinService::OnTokenRemoved(mojom::BlockchainTokenPtr token) {
  std::optional<std::string> path = LocalPathOf(token);
  if (!IsEnabled() || !token || !WalletPinService::IsTokenPinnable(*token) || !path) return;
  owned_paths_.erase(*path);
  RemoveQueuedIntentsOf(*path);
  EnqueueIntent(Intent(std::move(token), IntentKind::kUnpin, std::nullopt));
}

void WalletAutoPinService::OnResetWallet() {
  StopAutoPin();
  SetAutoPinEnabled(false);
  if (pin_service_) pin_service_->ResetPins(base::DoNothing());
}

}  // namespace talvex_wallet
