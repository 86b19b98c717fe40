#include "browser/adblock_demo/fingerprint_check.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/tab_helpers.h"

namespace talvex_demo {

FingerprintCheck::FingerprintCheck(Profile* profile, GURL site_a, GURL site_b,
                                   std::ostream& out)
    : profile_(profile), site_a_(std::move(site_a)), site_b_(std::move(site_b)), out_(out) {
  steps_ = {
      {"site A", false, true, false},
      {"site A, reloaded", false, false, false},
      {"site A, new tab", false, true, false},
      {"site B", false, true, true},
      {"protection off: site A", true, true, false},
      {"protection off: site B", true, true, true},
  };
}

FingerprintCheck::~FingerprintCheck() = default;

void FingerprintCheck::Run(base::OnceClosure done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  done_ = std::move(done);
  // The private window's settings live in memory only: the user's own
  // profile keeps its protection.
  Profile* incognito = profile_->GetPrimaryOTRProfile(true);
  if (HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(incognito)) {
    for (const GURL& site : {site_a_, site_b_}) {
      zelko_shields::SetFingerprintingControlType(map, zelko_shields::ControlType::ALLOW, site);
    }
  }
  StartStep();
}

void FingerprintCheck::StartStep() {
  const Step& step = steps_[step_];
  if (step.new_tab || !tab_) {
    Observe(nullptr);
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(
        step.private_window ? profile_->GetPrimaryOTRProfile(true) : profile_));
    TabHelpers::AttachTabHelpers(tab_.get());
  }
  Observe(tab_.get());
  current_id_.clear();
  tab_->GetController().LoadURL(step.site_b ? site_b_ : site_a_);
}

void FingerprintCheck::DocumentLoadedInFrame(content::RenderFrameHost* frame,
                                             const content::DocumentLoadReport& report) {
  if (!frame->IsInPrimaryMainFrame()) {
    return;
  }
  for (const std::string& line : report.console_errors) {
    if (line.starts_with("fingerprint ")) {
      current_id_ = line.substr(12, 8);
    }
  }
}

void FingerprintCheck::DidStopLoading() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Step& step = steps_[step_];
  out_ << "fingerprint: " << step.label << "\t"
       << (current_id_.empty() ? "(no id)" : current_id_) << "\t"
       << (step.site_b ? site_b_ : site_a_).host() << "\n";
  ids_.push_back(current_id_);
  // Called from inside the tab's observers: the next load starts from a
  // task.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&FingerprintCheck::NextStep, weak_factory_.GetWeakPtr()));
}

void FingerprintCheck::NextStep() {
  if (++step_ < steps_.size()) {
    StartStep();
    return;
  }
  Observe(nullptr);
  tab_.reset();
  PrintVerdict();
  std::move(done_).Run();
}

void FingerprintCheck::PrintVerdict() {
  const auto yes = [](bool value) { return value ? "yes" : "NO"; };
  const bool all_ids = std::none_of(ids_.begin(), ids_.end(),
                                    [](const std::string& id) { return id.empty(); });
  out_ << "fingerprint: one id per site in a session: "
       << yes(all_ids && ids_[0] == ids_[1] && ids_[0] == ids_[2])
       << "; other sites other ids: " << yes(all_ids && ids_[0] != ids_[3])
       << "; protection off, one id on every site: " << yes(all_ids && ids_[4] == ids_[5])
       << "\n";
}

}  // namespace talvex_demo
