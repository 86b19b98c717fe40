/*
 * Walks one tab through a page with a listed sub-resource, then a malware page, its warning and
 * the way past it, writing what happened at each point. FetchLists has to come before Run, since
 * Run ends at once when no local list server was started. From there step_ carries the state: the
 * report's callback moves the first page on to the second, and DidStopLoading moves the warning on
 * to the end. Steps that start from inside a tab notification continue in a posted task, and those
 * tasks hold weak pointers, so they do nothing once the demo is gone.
 */
#include "browser/adblock_demo/safe_browsing_demo.h"

#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/adblock_demo/page_load_report.h"
#include "browser/safe_browsing/safe_browsing_content_client_parts.h"
#include "browser/safe_browsing/talvex_safe_browsing_service.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_blocking_page.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"
#include "components/talvex_safe_browsing/core/browser/db/test/v4_test_server.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/tab_helpers.h"

namespace talvex_demo {

namespace tsb = talvex_safe_browsing;

SafeBrowsingDemo::SafeBrowsingDemo(std::ostream& out) : out_(out) {}

SafeBrowsingDemo::~SafeBrowsingDemo() {
  // The override names the address of a server that dies with this object, so it must not outlast
  // it. FetchLists drops the server when it cannot start, so a non-null pointer here means the
  // override was set.
  if (stand_in_) {
    tsb::SetV4ServerBaseUrlOverride(std::string());
  }
}

// `done` runs before this returns when the service is off or the server cannot start, and later
// otherwise; callers must cope with both. In the early cases stand_in_ stays null, which makes a
// later Run end at once as well.
void SafeBrowsingDemo::FetchLists(base::OnceClosure done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  safe_browsing::TalvexSafeBrowsingService* service = safe_browsing::GetTalvexSafeBrowsingService();
  if (!service || !service->database_manager() || !service->enabled_by_prefs()) {
    out_ << "safe browsing: off\n";
    std::move(done).Run();
    return;
  }
  stand_in_ = std::make_unique<tsb::V4TestServer>();
  if (!stand_in_->Start()) {
    out_ << "safe browsing: the stand-in server cannot start\n";
    stand_in_.reset();
    std::move(done).Run();
    return;
  }
  // Stored before the callback is registered, because OnListsUpdated takes an empty lists_done_ to
  // mean that the wait is over.
  lists_done_ = std::move(done);
  // Has to precede the update request below, so that the request goes to the local server.
  tsb::SetV4ServerBaseUrlOverride(stand_in_->v4_base_url());
  scoped_refptr<tsb::V4LocalDatabaseManager> database = service->database_manager();
  database->RegisterDatabaseUpdatedCallback(
      base::BindRepeating(&SafeBrowsingDemo::OnListsUpdated, weak_factory_.GetWeakPtr()));
  // The database is used on its own task runner, so the request is posted there; the bound
  // reference keeps the database alive until the task has run.
  database->owning_task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&tsb::V4LocalDatabaseManager::RequestUpdateNow, database));
  lists_timeout_.Start(FROM_HERE, kListsTimeout,
                       base::BindOnce(&SafeBrowsingDemo::OnListsTimeout,
                                      weak_factory_.GetWeakPtr()));
}

void SafeBrowsingDemo::OnListsUpdated() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The registered callback is a repeating one and can run again on later updates. Running
  // lists_done_ empties it, so a second update, or one that arrives after the timeout, writes
  // nothing.
  if (!lists_done_) {
    return;
  }
  lists_timeout_.Stop();
  out_ << "safe browsing: lists fetched from the stand-in at " << stand_in_->v4_base_url()
       << "\n";
  // The download file-type table the service loaded from the resources.
  tsb::DownloadFileTypeTable* file_types = tsb::DownloadFileTypeTable::GetInstance();
  // Only passed to the table's lookups; nothing is fetched from it.
  const GURL download("https://downloads.test/setup.exe");
  out_ << "safe browsing: download file types version " << file_types->version()
       << ", .exe danger level " << file_types->DangerLevelOf("exe", download, nullptr)
       << ", .pdf danger level " << file_types->DangerLevelOf("pdf", download, nullptr) << "\n";
  std::move(lists_done_).Run();
}

// Leaves stand_in_ in place, so Run still loads its pages after a timeout. An update that comes in
// time stops the timer, so the two outcomes do not both write a line.
void SafeBrowsingDemo::OnListsTimeout() {
  out_ << "safe browsing: no lists from the stand-in within " << kListsTimeout.InSeconds()
       << " s\n";
  if (lists_done_) {
    std::move(lists_done_).Run();
  }
}

void SafeBrowsingDemo::Run(Profile* profile, talvex_shields::AdBlockService* ad_block,
                           const GURL& listed_subresource_page, const GURL& malware_page,
                           base::OnceClosure done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  safe_browsing::TalvexSafeBrowsingService* service = safe_browsing::GetTalvexSafeBrowsingService();
  // Nothing has been set up at this point, so `done` runs directly instead of from a posted task.
  if (!stand_in_ || !service) {
    std::move(done).Run();
    return;
  }
  done_ = std::move(done);
  ad_block_ = ad_block;
  malware_page_ = malware_page;
  tab_ = content::WebContents::Create(content::WebContents::CreateParams(profile));
  // Attached before the first load, so the helpers see it from its start. The later steps look up
  // the interstitial helper on this same tab.
  TabHelpers::AttachTabHelpers(tab_.get());
  content::WebContents* tab = tab_.get();
  Observe(tab);
  step_ = Step::kSubresourcePage;
  // The report calls back while its own method is still on the stack, and the next step destroys
  // the report; the posted task lets that method return first.
  report_ = std::make_unique<PageLoadReport>(
      tab, ad_block, out_,
      base::BindOnce([](base::WeakPtr<SafeBrowsingDemo> self,
                        PageLoadReport::Counts) {
        // Written from inside the tab's observers: go on from a task.
        base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
            FROM_HERE, base::BindOnce(&SafeBrowsingDemo::OnSubresourceReportWritten, self));
      }, weak_factory_.GetWeakPtr()));
  // Subscribed before the load starts, so that no verdict on the page is missed.
  report_->ObserveSafeBrowsing(service->ui_manager());
  tab->GetController().LoadURL(listed_subresource_page);
}

void SafeBrowsingDemo::OnSubresourceReportWritten() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Dropped before the next navigation, so the report does not go on listening to the malware
  // page.
  report_.reset();
  // The refused sub-resource's warning went over the committed page.
  auto* interstitials =
      security_interstitials::SecurityInterstitialTabHelper::FromWebContents(web_contents());
  auto* page = interstitials && interstitials->IsDisplayingInterstitial()
                   ? interstitials->current_page()
                   : nullptr;
  // The type is compared first because static_cast checks nothing itself; another kind of
  // interstitial ends up in the "no warning page" line.
  if (page && page->GetTypeForTesting() == tsb::SafeBrowsingBlockingPage::kTypeForTesting) {
    const auto* blocking = static_cast<tsb::SafeBrowsingBlockingPage*>(page);
    out_ << "safe browsing: " << web_contents()->GetLastCommittedURL().spec()
         << ": warning page over the committed page ("
         << tsb::ThreatTypeName(blocking->unsafe_resources().front().threat_type) << " for "
         << blocking->unsafe_resources().front().url.path() << ")\n";
  } else {
    out_ << "safe browsing: no warning page over the committed page\n";
  }
  // Both are set before LoadURL, so that events of the new load count for the new step.
  // Sub-resources counted during the first page are thrown away here.
  step_ = Step::kWarning;
  subresource_loads_ = 0;
  web_contents()->GetController().LoadURL(malware_page_);
}

void SafeBrowsingDemo::ResourceLoadComplete(content::RenderFrameHost* frame,
                                            const content::ResourceLoadInfo& info) {
  // Leaves out the document itself and loads that ended in an error, blocked ones included. A page
  // with two good images and one refused script counts 2.
  if (info.resource_type != content::ResourceType::kMainFrame && info.net_error == net::OK) {
    ++subresource_loads_;
  }
}

// Acts only in the last two steps; the first page is ended by its report instead. A case that
// breaks out of the switch ends the run, while one that returns keeps the demo observing the tab.
void SafeBrowsingDemo::DidStopLoading() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto* interstitials =
      security_interstitials::SecurityInterstitialTabHelper::FromWebContents(web_contents());
  auto* page = interstitials && interstitials->IsDisplayingInterstitial()
                   ? interstitials->current_page()
                   : nullptr;
  const bool warning = page && page->GetTypeForTesting() ==
                                   tsb::SafeBrowsingBlockingPage::kTypeForTesting;
  switch (step_) {
    case Step::kIdle:
    case Step::kSubresourcePage:
      return;
    case Step::kWarning: {
      // Without a warning there is nothing to proceed from, so the run ends here.
      if (!warning) {
        out_ << "safe browsing: " << malware_page_.spec() << ": no warning page\n";
        break;
      }
      const auto* blocking = static_cast<tsb::SafeBrowsingBlockingPage*>(page);
      out_ << "safe browsing: " << malware_page_.spec() << ": warning page shown ("
           << tsb::ThreatTypeName(blocking->unsafe_resources().front().threat_type)
           << "), " << subresource_loads_ << " sub-resources of the page loaded\n";
      // Moved on before the command is posted: accepting it starts another load, whose stop must
      // be handled as kProceeded. The count restarts too, so it covers just the loads after
      // proceeding.
      step_ = Step::kProceeded;
      subresource_loads_ = 0;
      // The warning page's own frame sends its proceed command.
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(
                         [](base::WeakPtr<SafeBrowsingDemo> self) {
                           // A lambda that takes the weak pointer as an argument still runs after
                           // the demo is gone, unlike a method bound to one, so it has to check
                           // for itself.
                           if (!self) return;
                           auto* helper = security_interstitials::SecurityInterstitialTabHelper::
                               FromWebContents(self->web_contents());
                           // A missing helper and a refused command both come out as "refused".
                           const bool taken =
                               helper && helper->HandleCommand(
                                             self->web_contents()->GetPrimaryMainFrame(), "1");
                           self->out_ << "safe browsing: proceed from the warning page: "
                                      << (taken ? "accepted" : "refused") << "\n";
                         },
                         weak_factory_.GetWeakPtr()));
      return;
    }
    case Step::kProceeded:
      out_ << "safe browsing: after proceeding: "
           << (warning ? "still the warning page"
                       : web_contents()->GetLastCommittedURL().spec() + " loaded with " +
                             std::to_string(subresource_loads_) + " sub-resources")
           << "\n";
      break;
  }
  step_ = Step::kIdle;
  // Ends the notifications before `done_` is posted, so a later stop in the tab cannot run the
  // ending again. web_contents() is null from here on.
  Observe(nullptr);
  if (done_) {
    // Posted because whoever gets `done_` may destroy the demo, and with it the tab that is still
    // notifying its observers.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(done_));
  }
}

}  // namespace talvex_demo
