// The main job's fingerprinting check ("--fingerprint-check"): loads a
// fingerprinting page on two sites with standard protection (site A, again
// in the same tab, in a new tab, then site B), with strict protection on
// both sites, and in a private window whose sites have protection off, and
// prints, for each load and each library the page ran, its id, the id of
// its same-site frame, the sources that reported an error and a digest of
// each source (and a line with a sample of each source's value); then,
// per library, whether the ids behave as the protection
// promises (one id per site and session, in its frames too; other sites
// other ids; the same id everywhere with protection off) and which sources
// changed between the sites.
//
// The page is the bundled fingerprinting page of the demo server, or the
// URL the main job was given with "--fingerprint-check=<host>" naming the
// second site's host. Either way the page hands its readings over as
// `window.fingerprintReport`: a promise of {<library>: {id, sources:
// {<name>: <digest>}, samples: {<name>: <text>}, errors: [<text>],
// durations: {<name>: <ms>}, frame: {id, sources, errors}}} (every member
// but id optional), read through the frame's script injector once the page
// has loaded; a page whose report is not there within kReportTimeout
// counts as one without an id.
//
// UI thread; owned by the main job's page part.
#ifndef BROWSER_ADBLOCK_DEMO_FINGERPRINT_CHECK_H_
#define BROWSER_ADBLOCK_DEMO_FINGERPRINT_CHECK_H_

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

class Profile;

namespace talvex_demo {

class FingerprintCheck : public content::WebContentsObserver {
 public:
  inline static constexpr char kSwitch[] = "fingerprint-check";
  // How long a loaded page has to hand over its report.
  static constexpr base::TimeDelta kReportTimeout = base::Seconds(30);

  // `site_a` and `site_b` are URLs of the fingerprinting page on two sites.
  FingerprintCheck(Profile* profile, GURL site_a, GURL site_b, std::ostream& out);
  FingerprintCheck(const FingerprintCheck&) = delete;
  FingerprintCheck& operator=(const FingerprintCheck&) = delete;
  ~FingerprintCheck() override;

  // Runs every load, then `done`.
  void Run(base::OnceClosure done);

  // content::WebContentsObserver:
  void DidStopLoading() override;

 private:
  enum class Protection { kStandard, kStrict, kOff };
  struct Step {
    const char* label;
    Protection protection;
    bool new_tab;
    bool site_b;
  };
  // One library's readings in one load.
  struct Reading {
    std::string id;
    std::string frame_id;
    std::map<std::string, std::string> sources;
    std::map<std::string, std::string> samples;
    std::vector<std::string> errors;
  };
  using StepReadings = std::map<std::string, Reading>;

  void StartStep();
  void OnReport(base::Value report);
  void OnReportTimeout();
  void NextStep();
  void PrintVerdict();

  Profile* const profile_;
  const GURL site_a_;
  const GURL site_b_;
  std::ostream& out_;
  base::OnceClosure done_;
  std::vector<Step> steps_;
  size_t step_ = 0;
  std::unique_ptr<content::WebContents> tab_;
  bool waiting_for_report_ = false;
  base::OneShotTimer report_timer_;
  std::vector<StepReadings> readings_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<FingerprintCheck> weak_factory_{this};
};

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_FINGERPRINT_CHECK_H_
