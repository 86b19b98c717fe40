/*
 * Keeps a tab's session history: a list of entries, the index of the one on show (below zero until
 * something commits) and the state of the load under way. Loads, reloads and history moves become
 * LoadURLParams and meet in Navigate, which records what is pending and starts the load. The
 * pending load is either a new entry held apart from the list or an index into it.
 * DidCommitMainFrameNavigation brings it into the history, and
 * DidEndMainFrameNavigationWithoutCommit drops it. Moves within the loaded document need no load
 * and share its document sequence number.
 */
#include "content/public/browser/navigation_controller.h"

#include "net/base/net_errors.h"

#include <utility>

#include "content/public/browser/browser_url_handler.h"
#include "content/common/session_history_rules.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"

namespace content {

NavigationController::LoadURLParams::LoadURLParams(const GURL& url) : url(url) {}
NavigationController::LoadURLParams::LoadURLParams(const LoadURLParams&) = default;
NavigationController::LoadURLParams& NavigationController::LoadURLParams::operator=(
    const LoadURLParams&) = default;
NavigationController::LoadURLParams::~LoadURLParams() = default;

NavigationController::NavigationController(WebContents* web_contents)
    : web_contents_(web_contents) {}

NavigationController::~NavigationController() = default;

void NavigationController::LoadURL(const GURL& url) {
  LoadURLParams params(url);
  // The address bar flag matters later: if this load fails, it is what lets the typed entry stay
  // visible.
  params.transition_type =
      ui::PageTransitionFromInt(ui::PAGE_TRANSITION_TYPED | ui::PAGE_TRANSITION_FROM_ADDRESS_BAR);
  LoadURLWithParams(params);
}

base::WeakPtr<NavigationHandle> NavigationController::LoadURLWithParams(
    const LoadURLParams& params) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return Navigate(params, std::nullopt);
}

base::WeakPtr<NavigationHandle> NavigationController::LoadPostCommitErrorPage(
    RenderFrameHost* frame, const GURL& url, const std::string& error_page_html) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The error page replaces the tab's current entry, so a null frame or one other than the primary
  // main frame gets a null handle and changes nothing.
  if (!frame || frame != web_contents_->GetPrimaryMainFrame()) {
    return nullptr;
  }
  LoadURLParams params(url);
  params.transition_type = ui::PAGE_TRANSITION_LINK;
  // Replacing keeps the failed page's place in the list, with the entries before and after it
  // intact.
  params.should_replace_current_entry = true;
  params.post_commit_error_page_html = error_page_html;
  if (const NavigationEntry* entry = GetLastCommittedEntry()) {
    params.referrer = entry->GetReferrer();
  }
  return Navigate(params, std::nullopt);
}

void NavigationController::Reload(ReloadType reload_type, bool check_for_repost) {
  NavigationEntry* entry = GetLastCommittedEntry();
  if (!entry) {
    return;
  }
  // NONE would make Navigate record the load as something other than a reload.
  if (reload_type == ReloadType::NONE) {
    reload_type = ReloadType::NORMAL;
  }
  // The first call stops here with the reload type remembered. Once the user agrees,
  // ContinuePendingReload calls again with the check off and gets past this point. Without a
  // delegate to ask, the request stays remembered and nothing loads.
  if (entry->GetHasPostData() && check_for_repost) {
    // Posting a form again may buy twice: the user says so first.
    pending_repost_ = reload_type;
    if (WebContentsDelegate* delegate = web_contents_->GetDelegate()) {
      delegate->ShowRepostFormWarningDialog(web_contents_);
    }
    return;
  }
  pending_repost_.reset();
  LoadURLParams params(entry->GetVirtualURL());
  params.transition_type = ui::PAGE_TRANSITION_RELOAD;
  params.referrer = entry->GetReferrer();
  params.reload_type = reload_type;
  params.post_data = entry->GetPostData();
  params.post_content_type = entry->GetPostContentType();
  // Passing the current index makes the commit update this entry in place, so the forward history
  // survives a reload.
  Navigate(params, last_committed_index_);
}

void NavigationController::ContinuePendingReload() {
  // The exchange empties the stored request before reloading, so a second call does nothing.
  if (std::optional<ReloadType> reload_type = std::exchange(pending_repost_, std::nullopt)) {
    Reload(*reload_type, /*check_for_repost=*/false);
  }
}

void NavigationController::CancelPendingReload() {
  pending_repost_.reset();
}

bool NavigationController::CanGoBack() const {
  return last_committed_index_ > 0;
}

bool NavigationController::CanGoForward() const {
  // The first test is needed because an index of -1 would otherwise pass the second as soon as the
  // list held an entry.
  return last_committed_index_ >= 0 && last_committed_index_ + 1 < GetEntryCount();
}

void NavigationController::GoBack() {
  if (CanGoBack()) {
    GoToIndex(last_committed_index_ - 1);
  }
}

void NavigationController::GoForward() {
  if (CanGoForward()) {
    GoToIndex(last_committed_index_ + 1);
  }
}

void NavigationController::GoToOffset(int offset) {
  if (offset == 0) {
    Reload(ReloadType::NORMAL, /*check_for_repost=*/true);
    return;
  }
  // Widened to 64 bits because the offset can be any int: index 3 plus the largest int would
  // overflow, whereas here it is merely out of range and ignored.
  const int64_t index = static_cast<int64_t>(last_committed_index_) + offset;
  if (last_committed_index_ >= 0 && index >= 0 && index < GetEntryCount()) {
    GoToIndex(static_cast<int>(index));
  }
}

void NavigationController::GoToIndex(int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (index < 0 || index >= GetEntryCount()) {
    return;
  }
  const NavigationEntry& entry = *entries_[static_cast<size_t>(index)];
  // Another entry of the document on show: it moves there, without
  // loading, unless a load is under way (which the entry's load replaces).
  const NavigationEntry* current = GetLastCommittedEntry();
  // RestoreSameDocumentEntry comes last because it acts on the page, and must not run unless the
  // other conditions hold. If it answers false, the entry is loaded in the ordinary way below.
  if (current && index != last_committed_index_ && !GetPendingEntry() &&
      entry.GetDocumentSequenceNumber() == current->GetDocumentSequenceNumber() &&
      web_contents_->GetPrimaryMainFrame()->RestoreSameDocumentEntry(entry, GetEntryCount(), index)) {
    last_committed_index_ = index;
    failed_typed_entry_.reset();
    web_contents_->OnMainFrameSameDocumentNavigation();
    return;
  }
  LoadURLParams params(entry.GetVirtualURL());
  // Keeps the core type of the original visit but swaps its qualifiers, so an entry once typed in
  // the address bar comes back as typed plus forward/back.
  params.transition_type = ui::PageTransitionFromInt(
      ui::PageTransitionStripQualifier(entry.GetTransitionType()) |
      ui::PAGE_TRANSITION_FORWARD_BACK);
  params.referrer = entry.GetReferrer();
  params.history_of_post = entry.GetHasPostData();
  params.post_data = entry.GetPostData();
  params.post_content_type = entry.GetPostContentType();
  // The current index is not moved here; it follows only when the load commits, so a failed move
  // leaves the tab where it was.
  Navigate(params, index);
}

void NavigationController::SetFormStateOfDocument(int64_t document_sequence_number,
                                                  const std::vector<uint8_t>& state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (document_sequence_number <= 0) {
    return;
  }
  // Goes through the whole list because one document can own several entries: same-document
  // navigations copy its number to each entry they add.
  for (const std::unique_ptr<NavigationEntry>& entry : entries_) {
    if (entry->GetDocumentSequenceNumber() == document_sequence_number) {
      entry->SetFormState(state);
    }
  }
}

NavigationEntry* NavigationController::GetLastCommittedEntry() const {
  return last_committed_index_ < 0 ? nullptr : GetEntryAtIndex(last_committed_index_);
}

NavigationEntry* NavigationController::GetEntryAtIndex(int index) const {
  if (index < 0 || index >= GetEntryCount()) {
    return nullptr;
  }
  return entries_[static_cast<size_t>(index)].get();
}

NavigationEntry* NavigationController::GetPendingEntry() const {
  // Navigate sets either the separate entry or the index. An index that no longer names an entry
  // gives null, as if nothing were pending.
  if (pending_entry_) {
    return pending_entry_.get();
  }
  return pending_index_ ? GetEntryAtIndex(*pending_index_) : nullptr;
}

NavigationEntry* NavigationController::GetVisibleEntry() const {
  NavigationEntry* pending = GetPendingEntry();
  // A load that a page started is not shown until it commits, so a page cannot display an address
  // it has not reached. Next comes a typed address that failed, and last the committed entry.
  if (pending && !pending_is_renderer_initiated_) {
    return pending;
  }
  if (failed_typed_entry_) {
    return failed_typed_entry_.get();
  }
  return GetLastCommittedEntry();
}

base::WeakPtr<NavigationHandle> NavigationController::Navigate(
    const LoadURLParams& requested, std::optional<int> pending_index) {
  // Works on a copy because the rewrite below changes the URL, and the caller's parameters are
  // const.
  LoadURLParams params = requested;
  // What a user or the browser asks for may name a page by another URL (the
  // browser's rewrites); the tab shows the loaded URL unless a reverse
  // rewrite names it otherwise. A page cannot use the rewrites.
  GURL virtual_url = params.url;
  if (!params.is_renderer_initiated) {
    BrowserURLHandler* handler = BrowserURLHandler::GetInstance();
    handler->RewriteURLIfNecessary(&params.url, web_contents_->GetBrowserContext());
    virtual_url = params.url;
    handler->ReverseURLRewrite(&virtual_url, web_contents_->GetBrowserContext());
  }
  // All the pending state is set before the load starts, so that an outcome reported during that
  // call would find it. It also overwrites whatever an earlier load had left pending.
  pending_index_ = pending_index;
  pending_is_reload_ = params.reload_type != ReloadType::NONE;
  pending_is_renderer_initiated_ = params.is_renderer_initiated;
  pending_replaces_entry_ = params.should_replace_current_entry;
  pending_entry_.reset();
  failed_typed_entry_.reset();
  // A reload or history move reuses an entry already in the list; only a fresh load builds one,
  // with status 0 until the commit supplies the real code.
  if (!pending_index) {
    pending_entry_ = std::make_unique<NavigationEntry>(params.url, virtual_url, 0);
    pending_entry_->SetTransitionType(params.transition_type);
    pending_entry_->SetReferrer(params.referrer);
  }
  return web_contents_->StartMainFrameNavigation(params);
}

void NavigationController::DidCommitMainFrameNavigation(const GURL& url, int http_status_code,
                                                        bool is_error_page) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<NavigationEntry> entry;
  // The index is checked again because the list may have changed since the load began; if it names
  // nothing, the commit is treated as a new entry.
  if (pending_index_ && GetEntryAtIndex(*pending_index_)) {
    // A history navigation or reload: its entry takes the new document.
    last_committed_index_ = *pending_index_;
    NavigationEntry* existing = GetEntryAtIndex(last_committed_index_);
    existing->SetURL(url);
    existing->SetHttpStatusCode(http_status_code);
    existing->SetPageType(is_error_page ? PageType::PAGE_TYPE_ERROR : PageType::PAGE_TYPE_NORMAL);
  } else {
    // There may be no pending entry, for instance after a same-document navigation dropped the
    // pending index. The URL is set again below because the committed one can differ from the one
    // requested, as after a redirect.
    entry = pending_entry_ ? std::move(pending_entry_)
                           : std::make_unique<NavigationEntry>(url, url, http_status_code);
    entry->SetURL(url);
    entry->SetHttpStatusCode(http_status_code);
    entry->SetPageType(is_error_page ? PageType::PAGE_TYPE_ERROR : PageType::PAGE_TYPE_NORMAL);
    // With entries 0 to 4 and entry 1 current, a replacing load swaps entry 1 and keeps 2 to 4,
    // while an ordinary one cuts the list to 0 and 1 and appends, making index 2 current. On the
    // first commit the index is -1, so there is nothing to replace and the entry is appended.
    if (pending_replaces_entry_ && last_committed_index_ >= 0) {
      // In place of the current entry; the forward history stays.
      entries_[static_cast<size_t>(last_committed_index_)] = std::move(entry);
    } else {
      // A new entry drops the forward history.
      entries_.resize(static_cast<size_t>(last_committed_index_ + 1));
      entries_.push_back(std::move(entry));
      last_committed_index_ = GetEntryCount() - 1;
    }
  }
  // Each loaded document is one of its own, even on an entry it had
  // before: the entries its earlier load made within itself load again.
  GetLastCommittedEntry()->SetDocumentSequenceNumber(next_document_sequence_number_++);
  PruneOldestEntries();
  pending_replaces_entry_ = false;
  pending_entry_.reset();
  failed_typed_entry_.reset();
  pending_index_.reset();
  pending_is_reload_ = false;
}

void NavigationController::DidCommitSameDocumentNavigation(
    const GURL& url, bool replace_current_entry, std::optional<std::vector<uint8_t>> state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NavigationEntry* current = GetLastCommittedEntry();
  if (!current) {
    return;
  }
  failed_typed_entry_.reset();
  // Replacing changes only the address and state; the title, referrer and document number stay,
  // and so does the forward history.
  if (replace_current_entry) {
    current->SetURL(url);
    current->SetVirtualURL(url);
    current->SetState(std::move(state));
    return;
  }
  // The document is unchanged, so what describes it is copied. The shared sequence number is what
  // later lets GoToIndex move between these entries without loading.
  auto entry = std::make_unique<NavigationEntry>(url, url, current->GetHttpStatusCode());
  entry->SetTitle(current->GetTitle());
  entry->SetReferrer(current->GetReferrer());
  entry->SetPageType(current->GetPageType());
  entry->SetDocumentSequenceNumber(current->GetDocumentSequenceNumber());
  entry->SetState(std::move(state));
  // A history navigation under way to an entry that goes is forgotten.
  if (pending_index_ && *pending_index_ > last_committed_index_) {
    pending_index_.reset();
  }
  entries_.resize(static_cast<size_t>(last_committed_index_ + 1));
  entries_.push_back(std::move(entry));
  last_committed_index_ = GetEntryCount() - 1;
  PruneOldestEntries();
}

void NavigationController::PruneOldestEntries() {
  const int excess = GetEntryCount() - kMaxSessionHistoryEntries;
  // Does nothing when the surplus would include the current entry, as that would leave the tab
  // without a valid index.
  if (excess <= 0 || last_committed_index_ < excess) {
    return;
  }
  entries_.erase(entries_.begin(), entries_.begin() + excess);
  // Indices shift with the removed front: with a surplus of 1, current index 7 becomes 6 and a
  // pending 3 becomes 2, while a pending 0 named a removed entry and is forgotten.
  last_committed_index_ -= excess;
  if (pending_index_) {
    if (*pending_index_ < excess) {
      pending_index_.reset();
    } else {
      *pending_index_ -= excess;
    }
  }
}

void NavigationController::SetLastCommittedPostData(std::optional<std::string> data,
                                                    std::string content_type) {
  if (NavigationEntry* entry = GetLastCommittedEntry()) {
    entry->SetPostData(std::move(data), std::move(content_type));
  }
}

void NavigationController::DidEndMainFrameNavigationWithoutCommit(int net_error) {
  // Keeps a failed address that was typed, so GetVisibleEntry can go on showing what the user
  // entered. Loads that were aborted, ended without an error or were started by a page are simply
  // dropped, which brings the committed entry back into view.
  if (pending_entry_ && !pending_index_ && !pending_is_renderer_initiated_ &&
      net_error != net::OK && net_error != net::ERR_ABORTED &&
      (pending_entry_->GetTransitionType() & ui::PAGE_TRANSITION_FROM_ADDRESS_BAR)) {
    failed_typed_entry_ = std::move(pending_entry_);
  }
  pending_entry_.reset();
  pending_index_.reset();
  pending_is_reload_ = false;
}

}  // namespace content
