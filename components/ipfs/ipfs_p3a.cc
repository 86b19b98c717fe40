#include "components/ipfs/ipfs_p3a.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"

namespace ipfs {
namespace {

constexpr base::TimeDelta kDaemonUsageInterval = base::Seconds(60);

int ResolveMethodOf(const PrefService* prefs) {
  return prefs->FindPreference(kIpfsResolveMethodPref) ? prefs->GetInteger(kIpfsResolveMethodPref)
                                                       : 0;
}

int DetectionPromptAnswer(int count) {
  if (count <= 0) return 0;
  if (count == 1) return 1;
  if (count <= 5) return 2;
  return 3;
}

int DaemonRunTimeAnswer(base::TimeDelta elapsed) {
  if (elapsed <= base::Minutes(5)) return 0;
  if (elapsed <= base::Hours(1)) return 1;
  if (elapsed <= base::Hours(24)) return 2;
  return 3;
}

}  // namespace

IpfsP3A::IpfsP3A(IpfsService* service, PrefService* prefs) : service_(service), prefs_(prefs) {
  if (service_) {
    service_->AddObserver(this);
  }
  if (!prefs_) {
    return;
  }
  const int prompts =
      prefs_->FindPreference(kIpfsInfobarCountPref) ? prefs_->GetInteger(kIpfsInfobarCountPref) : 0;
  base::UmaHistogramExactLinear(kDetectionPromptCountHistogramName,
                                DetectionPromptAnswer(prompts), 4);
  base::UmaHistogramExactLinear(kGatewaySettingHistogramName, ResolveMethodOf(prefs_), 4);
  RecordLocalNodeRetention();
  if (prefs_->FindPreference(kIpfsResolveMethodPref)) {
    pref_change_registrar_.Init(prefs_);
    pref_change_registrar_.Add(kIpfsResolveMethodPref,
                               base::BindRepeating(&IpfsP3A::OnResolveMethodChanged,
                                                   base::Unretained(this)));
  }
}

IpfsP3A::~IpfsP3A() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (service_) {
    service_->RemoveObserver(this);
  }
}

void IpfsP3A::OnResolveMethodChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::UmaHistogramExactLinear(kGatewaySettingHistogramName, ResolveMethodOf(prefs_), 4);
  RecordLocalNodeRetention();
}

void IpfsP3A::RecordLocalNodeRetention() {
  const bool used =
      prefs_->FindPreference(kIpfsLocalNodeUsedPref) && prefs_->GetBoolean(kIpfsLocalNodeUsedPref);
  int answer = 0;
  switch (static_cast<IpfsResolveMethod>(ResolveMethodOf(prefs_))) {
    case IpfsResolveMethod::kAsk:
      answer = used ? 1 : 0;
      break;
    case IpfsResolveMethod::kLocal:
      if (!used && prefs_->FindPreference(kIpfsLocalNodeUsedPref)) {
        prefs_->SetBoolean(kIpfsLocalNodeUsedPref, true);
      }
      answer = 1;
      break;
    case IpfsResolveMethod::kGateway:
    case IpfsResolveMethod::kDisabled:
      answer = used ? 2 : 0;
      break;
  }
  base::UmaHistogramExactLinear(kLocalNodeRetentionHistogramName, answer, 3);
}

void IpfsP3A::OnIpfsLaunched(bool, int64_t) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A failed launch counts too: the node was asked to run.
  timer_.Start(FROM_HERE, kDaemonUsageInterval,
               base::BindRepeating(&IpfsP3A::RecordDaemonUsage, base::Unretained(this)));
  start_time_ = base::TimeTicks::Now();
}

void IpfsP3A::OnIpfsShutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  timer_.Stop();
  AddRunningTime();
  start_time_ = base::TimeTicks();
  RecordDaemonUsage();
}

void IpfsP3A::RecordDaemonUsage() {
  AddRunningTime();
  base::UmaHistogramExactLinear(kDaemonRunTimeHistogramName, DaemonRunTimeAnswer(elapsed_), 4);
}

void IpfsP3A::AddRunningTime() {
  if (start_time_.is_null()) {
    return;
  }
  const base::TimeTicks now = base::TimeTicks::Now();
  elapsed_ += now - start_time_;
  start_time_ = now;
}

}  // namespace ipfs
