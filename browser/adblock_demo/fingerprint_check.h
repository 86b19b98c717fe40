// The main job's fingerprinting check ("--fingerprint-check"): loads the
// fingerprinting page of the demo server on two sites, again in the same
// tab and in a new tab, and in a private window whose sites have
// fingerprinting protection off, and prints each load's id and whether the
// ids behave as the protection promises (one id per site and session,
// other sites other ids; the same id everywhere with protection off).
//
// UI thread; owned by the main job's page part.
#ifndef BROWSER_ADBLOCK_DEMO_FINGERPRINT_CHECK_H_
#define BROWSER_ADBLOCK_DEMO_FINGERPRINT_CHECK_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

class Profile;

namespace talvex_demo {

class FingerprintCheck : public content::WebContentsObserver {
 public:
  inline static constexpr char kSwitch[] = "fingerprint-check";

  // `site_a` and `site_b` are URLs of the fingerprinting page on two sites.
  FingerprintCheck(Profile* profile, GURL site_a, GURL site_b, std::ostream& out);
  FingerprintCheck(const FingerprintCheck&) = delete;
  FingerprintCheck& operator=(const FingerprintCheck&) = delete;
  ~FingerprintCheck() override;

  // Runs every load, then `done`.
  void Run(base::OnceClosure done);

  // content::WebContentsObserver:
  void DocumentLoadedInFrame(content::RenderFrameHost* frame,
                             const content::DocumentLoadReport& report) override;
  void DidStopLoading() override;

 private:
  struct Step {
    const char* label;
    bool private_window;
    bool new_tab;
    bool site_b;
  };
  void StartStep();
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
  std::string current_id_;
  std::vector<std::string> ids_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<FingerprintCheck> weak_factory_{this};
};

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_FINGERPRINT_CHECK_H_
