/*
 * Adds up running time in a stored sum and reports it when a frame has lasted 24 hours. Init first
 * closes a frame that ran out while the browser was shut, then starts the timer behind
 * RecordUsage. Running time comes from the tick clock, but a frame's age from wall time, which
 * still has meaning after a restart.
 */
#include "components/misc_metrics/uptime_monitor.h"

#include <algorithm>
#include <limits>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/time/default_tick_clock.h"
#include "base/time/tick_clock.h"
#include "components/misc_metrics/answer_from_thresholds.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace misc_metrics {
namespace {

constexpr char kUsageSumPref[] = "zelko.misc_metrics.uptime_sum";
constexpr char kFrameStartPref[] = "zelko.misc_metrics.uptime_frame_start_time_v2";
constexpr base::TimeDelta kReportFrame = base::Hours(24);
constexpr base::TimeDelta kRecordInterval = base::Seconds(60);

}  // namespace

// static
void UptimeMonitor::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterTimeDeltaPref(kUsageSumPref, base::TimeDelta());
  registry->RegisterTimePref(kFrameStartPref, base::Time());
}

UptimeMonitor::UptimeMonitor(PrefService& local_state, const base::TickClock* tick_clock)
    : local_state_(local_state),
      tick_clock_(tick_clock ? tick_clock : base::DefaultTickClock::GetInstance()),
      report_frame_start_(local_state.GetTime(kFrameStartPref)),
      usage_sum_(local_state.GetTimeDelta(kUsageSumPref)) {}

UptimeMonitor::~UptimeMonitor() = default;

base::TimeDelta UptimeMonitor::UsageClockTotal() const {
  return IsRunning() ? tick_clock_->NowTicks() - usage_start_ : base::TimeDelta();
}

void UptimeMonitor::Init() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (IsRunning()) {
    return;
  }
  // 1.-2.
  if (report_frame_start_.is_null()) {
    ResetReportFrame();
  }
  if (base::Time::Now() - report_frame_start_ >= kReportFrame) {
    ReportUptime();
    ResetReportFrame();
  }
  // 3.-4.
  usage_start_ = tick_clock_->NowTicks();
  // Unretained is enough because the timer is a member: it stops when the monitor is destroyed.
  report_timer_.Start(FROM_HERE, kRecordInterval,
                      base::BindRepeating(&UptimeMonitor::RecordUsage, base::Unretained(this)));
}

void UptimeMonitor::RecordUsage() {
  const base::TimeDelta total = UsageClockTotal();
  // The reading runs from Init and is not reset with the frame, so only its growth is added: 180
  // seconds after a reading of 120 adds 60.
  if (total > last_usage_reading_) {
    usage_sum_ += total - last_usage_reading_;
    last_usage_reading_ = total;
    local_state_.SetTimeDelta(kUsageSumPref, usage_sum_);
  }
  // Checked after the addition, so the last interval counts for the ending frame; the report must
  // precede the reset, which zeroes the sum.
  if (base::Time::Now() - report_frame_start_ >= kReportFrame) {
    ReportUptime();
    ResetReportFrame();
  }
}

void UptimeMonitor::ReportUptime() {
  const int64_t minutes = std::clamp<int64_t>(usage_sum_.InMinutes(), 0,
                                              std::numeric_limits<int32_t>::max());
  // Seven thresholds leave eight ranges; 8 is the histogram's exclusive maximum, so answers 0 to 7
  // have their own buckets.
  base::UmaHistogramExactLinear(
      kBrowserOpenTimeHistogramName,
      AnswerFromThresholds(minutes, {30, 60, 120, 180, 300, 420, 600}), 8);
}

void UptimeMonitor::ResetReportFrame() {
  usage_sum_ = base::TimeDelta();
  report_frame_start_ = base::Time::Now();
  local_state_.SetTimeDelta(kUsageSumPref, usage_sum_);
  local_state_.SetTime(kFrameStartPref, report_frame_start_);
}

}  // namespace misc_metrics
