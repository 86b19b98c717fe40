/*
 * Drives a fixed series of page loads one at a time, collects what each page reports about its
 * fingerprint and prints a verdict comparing them. Run starts the chain: StartStep loads a page,
 * DidStopLoading asks it for its report, OnReport prints and stores the answer, and NextStep moves
 * on or finishes. A timeout enters the same path with an empty report, so each step still leaves
 * one entry in readings_. PrintVerdict depends on this, because it looks up entries by step index.
 */
#include "browser/adblock_demo/fingerprint_check.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/tab_helpers.h"

namespace talvex_demo {
namespace {

// The steps' indices, for the verdict.
enum StepIndex : size_t {
  // These values index both steps_ and readings_, so a step added or moved here needs the same
  // change in the constructor's table. StartStep also changes the protection settings at
  // kStrictSiteA and kOffSiteA, which must therefore stay first in their groups.
  kSiteA,
  kSiteAReloaded,
  kSiteANewTab,
  kSiteB,
  kStrictSiteA,
  kStrictSiteB,
  kOffSiteA,
  kOffSiteB,
};

constexpr char kReportScript[] = "window.fingerprintReport";

// A missing key and a value that is not a string both give an empty string, which the callers
// treat as "no id".
std::string StringIn(const base::Value::Dict& dict, const char* key) {
  const std::string* value = dict.FindString(key);
  return value ? *value : std::string();
}

// The names of the sources whose digests differ between two readings (a
// source only one of them has counts as changed).
std::vector<std::string> ChangedSources(const std::map<std::string, std::string>& a,
                                        const std::map<std::string, std::string>& b) {
  // The set merges names found in both readings and sorts them. With a = {audio: 1, canvas: 2} and
  // b = {canvas: 3, fonts: 4} the result is audio, canvas, fonts; had both canvas digests been 2,
  // canvas would be absent.
  std::set<std::string> names;
  for (const auto& [name, digest] : a) {
    names.insert(name);
  }
  for (const auto& [name, digest] : b) {
    names.insert(name);
  }
  std::vector<std::string> changed;
  for (const std::string& name : names) {
    auto in_a = a.find(name);
    auto in_b = b.find(name);
    if (in_a == a.end() || in_b == b.end() || in_a->second != in_b->second) {
      changed.push_back(name);
    }
  }
  return changed;
}

std::string ListOrNone(const std::vector<std::string>& names) {
  return names.empty() ? "none" : base::JoinString(names, ", ");
}

}  // namespace

FingerprintCheck::FingerprintCheck(Profile* profile, GURL site_a, GURL site_b,
                                   std::ostream& out)
    : profile_(profile), site_a_(std::move(site_a)), site_b_(std::move(site_b)), out_(out) {
  // In the order of StepIndex.
  steps_ = {
      {"site A", Protection::kStandard, true, false},
      {"site A, reloaded", Protection::kStandard, false, false},
      {"site A, new tab", Protection::kStandard, true, false},
      {"site B", Protection::kStandard, true, true},
      {"strict: site A", Protection::kStrict, true, false},
      {"strict: site B", Protection::kStrict, true, true},
      {"protection off: site A", Protection::kOff, true, false},
      {"protection off: site B", Protection::kOff, true, true},
  };
}

FingerprintCheck::~FingerprintCheck() = default;

// Serves one run per object, since step_ and readings_ are not reset.
void FingerprintCheck::Run(base::OnceClosure done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  done_ = std::move(done);
  // The private window's settings live in memory only: the user's own
  // profile keeps its protection.
  Profile* incognito = profile_->GetPrimaryOTRProfile(true);
  // Both sites are set to ALLOW, the "protection off" state, before the first load. The settings
  // are only used by the last two steps, whose tabs StartStep creates in this same private
  // profile.
  if (HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(incognito)) {
    for (const GURL& site : {site_a_, site_b_}) {
      zelko_shields::SetFingerprintingControlType(map, zelko_shields::ControlType::ALLOW, site);
    }
  }
  StartStep();
}

void FingerprintCheck::StartStep() {
  const Step& step = steps_[step_];
  // Strict protection is the profile's setting for both sites while its
  // steps run, and the default again after them.
  if (step_ == kStrictSiteA || step_ == kOffSiteA) {
    // Written at two steps only: step 4 sets BLOCK, which still holds for step 5, and step 6 puts
    // DEFAULT back, since its own protection is kOff. The standard steps write nothing and run
    // with what the profile already has.
    if (HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_)) {
      for (const GURL& site : {site_a_, site_b_}) {
        zelko_shields::SetFingerprintingControlType(
            map,
            step.protection == Protection::kStrict ? zelko_shields::ControlType::BLOCK
                                                   : zelko_shields::ControlType::DEFAULT,
            site);
      }
    }
  }
  // Only "site A, reloaded" asks to keep its tab; the check of tab_ makes a step without a tab to
  // reuse create one.
  const bool reload = !step.new_tab && tab_;
  if (!reload) {
    // Stops observing before the assignment below destroys the previous tab, so its teardown does
    // not reach this object's callbacks.
    Observe(nullptr);
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(
        step.protection == Protection::kOff ? profile_->GetPrimaryOTRProfile(true) : profile_));
    TabHelpers::AttachTabHelpers(tab_.get());
  }
  Observe(tab_.get());
  // Set before the load starts so that its stop event finds the flag up.
  waiting_for_report_ = true;
  if (reload) {
    tab_->GetController().Reload(content::ReloadType::NORMAL, /*check_for_repost=*/false);
  } else {
    tab_->GetController().LoadURL(step.site_b ? site_b_ : site_a_);
  }
}

void FingerprintCheck::DidStopLoading() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Loading can stop more than once in a step, for instance when the page starts a load of its own
  // later. Only the first stop requests a report.
  if (!waiting_for_report_) {
    return;
  }
  waiting_for_report_ = false;
  // The page's report, once its promise settles (a page without one
  // answers nothing, and the timer ends the wait).
  mojo::Remote<script_injector::mojom::ScriptInjector> injector;
  tab_->GetPrimaryMainFrame()->GetRemoteAssociatedInterface(
      injector.BindNewPipeAndPassReceiver());
  // The remote is moved into its own reply callback, which keeps the pipe open until the answer
  // comes. The call therefore goes through a pointer fetched before the move.
  auto* raw = injector.get();
  raw->RequestAsyncExecuteScript(
      0, base::ASCIIToUTF16(kReportScript), 0, 0,
      base::BindOnce(
          [](mojo::Remote<script_injector::mojom::ScriptInjector>,
             base::WeakPtr<FingerprintCheck> check, size_t step, base::Value report) {
            // Drops late answers. The step comparison rejects one from an earlier load; the timer
            // test rejects one arriving after the timeout but before NextStep has advanced step_,
            // which would otherwise record the step twice.
            if (check && check->step_ == step && check->report_timer_.IsRunning()) {
              check->report_timer_.Stop();
              check->OnReport(std::move(report));
            }
          },
          std::move(injector), weak_factory_.GetWeakPtr(), step_));
  // Starts once loading has stopped, so the 30 seconds cover the page's promise and not the load
  // itself.
  report_timer_.Start(FROM_HERE, kReportTimeout,
                      base::BindOnce(&FingerprintCheck::OnReportTimeout,
                                     weak_factory_.GetWeakPtr()));
}

void FingerprintCheck::OnReportTimeout() {
  out_ << "fingerprint: " << steps_[step_].label << ": no report within "
       << kReportTimeout.InSeconds() << " s\n";
  // An empty value is not a dictionary, so OnReport records the step without readings and the run
  // carries on.
  OnReport(base::Value());
}

// Turns the page's answer into one Reading per library, prints them, stores them and schedules the
// next step. The report is page-supplied, so each member's type is checked and wrongly typed parts
// are skipped or replaced.
void FingerprintCheck::OnReport(base::Value report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Step& step = steps_[step_];
  StepReadings readings;
  if (report.is_dict()) {
    for (const auto [library, value] : report.GetDict()) {
      if (!value.is_dict()) {
        continue;
      }
      const base::Value::Dict& dict = value.GetDict();
      Reading reading;
      reading.id = StringIn(dict, "id");
      if (const base::Value::Dict* frame = dict.FindDict("frame")) {
        reading.frame_id = StringIn(*frame, "id");
      }
      if (const base::Value::Dict* sources = dict.FindDict("sources")) {
        for (const auto [name, digest] : *sources) {
          // A digest that is not a string becomes "?", which keeps the source's name in the
          // comparison; two such digests count as equal.
          reading.sources[name] = digest.is_string() ? digest.GetString() : "?";
        }
      }
      if (const base::Value::Dict* samples = dict.FindDict("samples")) {
        for (const auto [name, text] : *samples) {
          reading.samples[name] = text.is_string() ? text.GetString() : "?";
        }
      }
      if (const base::Value::List* errors = dict.FindList("errors")) {
        for (const base::Value& error : *errors) {
          reading.errors.push_back(error.is_string() ? error.GetString() : "?");
        }
      }
      readings[library] = std::move(reading);
    }
  }
  const std::string host = (step.site_b ? site_b_ : site_a_).host();
  if (readings.empty()) {
    out_ << "fingerprint: " << step.label << "\t(no report)\t" << host << "\n";
  }
  for (const auto& [library, reading] : readings) {
    out_ << "fingerprint: " << step.label << "\t" << library << "\t"
         << (reading.id.empty() ? "(no id)" : reading.id) << "\t" << host << "\tframe "
         << (reading.frame_id.empty() ? "-" : reading.frame_id) << "\terrors "
         << reading.errors.size();
    if (!reading.errors.empty()) {
      out_ << " (" << base::JoinString(reading.errors, "; ") << ")";
    }
    out_ << "\n";
    for (const auto& [name, text] : reading.samples) {
      out_ << "fingerprint sample: " << step.label << "\t" << library << "\t" << name << "\t"
           << text << "\n";
    }
  }
  // Pushed even when empty: entry n must belong to step n for the verdict's lookups.
  readings_.push_back(std::move(readings));
  // Called from inside the tab's observers or a reply: the next load
  // starts from a task.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&FingerprintCheck::NextStep, weak_factory_.GetWeakPtr()));
}

void FingerprintCheck::NextStep() {
  // With eight steps, step_ goes from 7 to 8 after the last report and the run ends.
  if (++step_ < steps_.size()) {
    StartStep();
    return;
  }
  // Observation ends before the tab is destroyed, and `done` runs last, after the verdict has been
  // written.
  Observe(nullptr);
  tab_.reset();
  PrintVerdict();
  std::move(done_).Run();
}

void FingerprintCheck::PrintVerdict() {
  const auto yes = [](bool value) { return value ? "yes" : "NO"; };
  // Gathers libraries from all steps, so one that reported in a single load still gets its verdict
  // lines.
  std::set<std::string> libraries;
  for (const StepReadings& step : readings_) {
    for (const auto& [library, reading] : step) {
      libraries.insert(library);
    }
  }
  if (libraries.empty()) {
    out_ << "fingerprint: no page reported\n";
    return;
  }
  for (const std::string& library : libraries) {
    // One slot per step, in StepIndex order, null where the library gave no reading. The pointers
    // refer into readings_, which does not change while the verdict is printed.
    std::vector<const Reading*> at;
    for (const StepReadings& step : readings_) {
      auto it = step.find(library);
      at.push_back(it == step.end() ? nullptr : &it->second);
    }
    // True only if the library gave an id in all eight loads. It guards the id comparisons below,
    // where two missing ids would otherwise compare equal; one load without an id turns all three
    // answers to "NO".
    const bool all_ids = std::none_of(at.begin(), at.end(), [](const Reading* reading) {
      return !reading || reading->id.empty();
    });
    // Loads without a reading are ignored here, so this can say "yes" while the id answers say
    // "NO".
    const bool no_errors = std::none_of(at.begin(), at.end(), [](const Reading* reading) {
      return reading && !reading->errors.empty();
    });
    const auto id = [&](size_t step) { return at[step] ? at[step]->id : std::string(); };
    // Frames: every load of the first site ran one, with the top's id.
    std::string frames = "no frame";
    // A single frame id from any load is enough to make frames count; without one the answer is
    // "no frame" rather than a failure.
    if (std::any_of(at.begin(), at.end(),
                    [](const Reading* reading) { return reading && !reading->frame_id.empty(); })) {
      bool same = true;
      // Only the four standard-protection loads are compared. A load among them that lacks a
      // reading, or has an id but no frame id, makes the answer "NO".
      for (size_t step : {kSiteA, kSiteAReloaded, kSiteANewTab, kSiteB}) {
        same = same && at[step] && at[step]->frame_id == at[step]->id;
      }
      frames = yes(same);
    }
    out_ << "fingerprint: " << library << ": one id per site in a session: "
         << yes(all_ids && id(kSiteA) == id(kSiteAReloaded) && id(kSiteA) == id(kSiteANewTab))
         << "; its same-site frame: " << frames
         << "; other sites other ids: " << yes(all_ids && id(kSiteA) != id(kSiteB))
         << "; protection off, one id on every site: "
         << yes(all_ids && id(kOffSiteA) == id(kOffSiteB))
         << "; no source failed: " << yes(no_errors) << "\n";
    // Compares a library's digests between two steps: "none" means both loads gave identical
    // sources, while "(no readings)" means at least one load had nothing to compare.
    const auto changed = [&](size_t a, size_t b) {
      return at[a] && at[b] ? ListOrNone(ChangedSources(at[a]->sources, at[b]->sources))
                            : std::string("(no readings)");
    };
    out_ << "fingerprint: " << library << ": sources changed between the sites: standard "
         << changed(kSiteA, kSiteB) << "; strict " << changed(kStrictSiteA, kStrictSiteB)
         << "; protection off " << changed(kOffSiteA, kOffSiteB) << "\n";
  }
}

}  // namespace talvex_demo
