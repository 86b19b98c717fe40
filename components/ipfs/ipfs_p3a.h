// The profile's anonymous IPFS usage answers: how often the detection
// prompt was shown, the resolve method chosen, whether the local node is or
// was used, and how long the node has run in this session.
//
// Owned by the profile's IPFS service, which it observes; lives on the UI
// thread.
#ifndef COMPONENTS_IPFS_IPFS_P3A_H_
#define COMPONENTS_IPFS_IPFS_P3A_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/ipfs/ipfs_service_observer.h"
#include "components/prefs/pref_change_registrar.h"

class PrefService;

namespace ipfs {

class IpfsService;

inline constexpr char kDetectionPromptCountHistogramName[] = "Zelko.IPFS.DetectionPromptCount";
inline constexpr char kGatewaySettingHistogramName[] = "Zelko.IPFS.GatewaySetting";
inline constexpr char kLocalNodeRetentionHistogramName[] = "Zelko.IPFS.LocalNodeRetention";
inline constexpr char kDaemonRunTimeHistogramName[] = "Zelko.IPFS.DaemonRunTime";

class IpfsP3A : public IpfsServiceObserver {
 public:
  // Either may be null; `service` and `prefs` must outlive this object.
  IpfsP3A(IpfsService* service, PrefService* prefs);
  IpfsP3A(const IpfsP3A&) = delete;
  IpfsP3A& operator=(const IpfsP3A&) = delete;
  ~IpfsP3A() override;

  // IpfsServiceObserver:
  void OnIpfsLaunched(bool launched, int64_t pid) override;
  void OnIpfsShutdown() override;

 private:
  void OnResolveMethodChanged();
  void RecordLocalNodeRetention();
  void RecordDaemonUsage();
  void AddRunningTime();

  SEQUENCE_CHECKER(sequence_checker_);
  base::RepeatingTimer timer_;
  IpfsService* const service_;
  // When the current running stretch began; null while the node is down.
  base::TimeTicks start_time_;
  base::TimeDelta elapsed_;
  PrefService* const prefs_;
  PrefChangeRegistrar pref_change_registrar_;
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_P3A_H_
