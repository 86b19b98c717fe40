/*
 * Closes a tab's expiring infobars when a new document commits. Starting a main-frame navigation
 * records its id, each added infobar is stamped with the latest id, and a commit removes the
 * expiring ones with an older stamp.
 */
#include "components/infobars/content/content_infobar_manager.h"

#include <vector>

#include "content/public/browser/navigation_handle.h"

namespace infobars {

WEB_CONTENTS_USER_DATA_KEY_IMPL(ContentInfoBarManager);

ContentInfoBarManager::ContentInfoBarManager(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<ContentInfoBarManager>(*web_contents) {}

ContentInfoBarManager::~ContentInfoBarManager() = default;

void ContentInfoBarManager::DidStartNavigation(content::NavigationHandle* handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (handle->IsInMainFrame() && !handle->IsSameDocument()) {
    current_navigation_id_ = handle->GetNavigationId();
  }
}

void ContentInfoBarManager::DidFinishNavigation(content::NavigationHandle* handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!handle->IsInMainFrame() || !handle->HasCommitted() || handle->IsSameDocument()) {
    return;
  }
  // Collected first, because removing while indexing would shift the list and skip entries.
  std::vector<ConfirmInfoBarDelegate*> expired;
  for (size_t i = 0; i < infobar_count(); ++i) {
    ConfirmInfoBarDelegate* infobar = infobar_at(i);
    auto it = added_during_.find(infobar);
    // An infobar stamped 7 survives the commit of navigation 7 and closes at that of 8. This
    // relies on ids that grow.
    const bool added_before = it == added_during_.end() || it->second < handle->GetNavigationId();
    if (infobar->ShouldExpireOnNavigation() && added_before) {
      expired.push_back(infobar);
    }
  }
  for (ConfirmInfoBarDelegate* infobar : expired) {
    RemoveInfoBar(infobar);
  }
}

void ContentInfoBarManager::OnInfoBarAdded(ConfirmInfoBarDelegate* infobar) {
  added_during_[infobar] = current_navigation_id_;
}

void ContentInfoBarManager::OnInfoBarRemoved(ConfirmInfoBarDelegate* infobar) {
  // Otherwise a later delegate at the same address could meet a stale stamp.
  added_during_.erase(infobar);
}

}  // namespace infobars
