/*
 * Records a tab's page visits and keeps their titles current. DidFinishNavigation adds the visit
 * with the title known at that moment; DidStopLoading and TitleWasSet write the title again as it
 * becomes known or changes. Each looks the service up anew and does nothing when the tab's context
 * has none.
 */
#include "redoze/browser/history/history_tab_helper.h"

#include "base/time/time.h"
#include "components/history/core/browser/history_service.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/history/history_service_factory.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(HistoryTabHelper);

HistoryTabHelper::HistoryTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<HistoryTabHelper>(*web_contents) {}

HistoryTabHelper::~HistoryTabHelper() = default;

void HistoryTabHelper::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  // A subframe load or a jump to a fragment is no new page, and a navigation that did not commit,
  // such as a download, showed none.
  if (!navigation_handle->IsInPrimaryMainFrame() || navigation_handle->IsSameDocument() ||
      !navigation_handle->HasCommitted() || navigation_handle->IsErrorPage()) {
    return;
  }
  // Off-the-record tabs have no history.
  if (history::HistoryService* history =
          HistoryServiceFactory::GetForBrowserContext(web_contents()->GetBrowserContext())) {
    history->AddPage(navigation_handle->GetURL(), base::Time::Now(),
                     navigation_handle->GetRedirectChain());
    history->SetPageTitle(navigation_handle->GetURL(), web_contents()->GetTitle());
  }
}

void HistoryTabHelper::DidStopLoading() {
  if (history::HistoryService* history =
          HistoryServiceFactory::GetForBrowserContext(web_contents()->GetBrowserContext())) {
    history->SetPageTitle(web_contents()->GetLastCommittedURL(), web_contents()->GetTitle());
  }
}

void HistoryTabHelper::TitleWasSet(content::NavigationEntry* entry) {
  // Error pages are not added as visits, so their titles are not kept here either.
  if (!entry || entry->GetPageType() == content::PageType::PAGE_TYPE_ERROR) {
    return;
  }
  if (history::HistoryService* history =
          HistoryServiceFactory::GetForBrowserContext(web_contents()->GetBrowserContext())) {
    history->SetPageTitle(entry->GetURL(), web_contents()->GetTitle());
  }
}
