// A tab's navigations and history: starting one, going back and forward,
// reloading, and the entries of the navigations that committed. Owned by
// its WebContents; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_

#include <memory>
#include <optional>
#include <string>
#include <cstdint>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/referrer.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class NavigationEntry;
class RenderFrameHost;
class WebContents;

class NavigationController {
 public:
  struct LoadURLParams {
    explicit LoadURLParams(const GURL& url);
    LoadURLParams(const LoadURLParams&);
    LoadURLParams& operator=(const LoadURLParams&);
    ~LoadURLParams();

    GURL url;
    ui::PageTransition transition_type = ui::PAGE_TRANSITION_LINK;
    Referrer referrer;
    // "Name: value" lines, each ended by "\r\n", sent with every request
    // of the navigation.
    std::string extra_headers;
    std::optional<url::Origin> initiator_origin;
    bool is_renderer_initiated = false;
    bool has_user_gesture = false;
    // The committed document takes the place of the current history entry.
    bool should_replace_current_entry = false;
    // URLs that led here before this navigation (kept by re-navigations).
    std::vector<GURL> redirect_chain;
    ReloadType reload_type = ReloadType::NONE;
    RestoreType restore_type = RestoreType::kNotRestored;
    // Set for a browser-made error page shown over the committed document:
    // the navigation commits this HTML under `url` without a request and
    // without throttles.
    std::optional<std::string> post_commit_error_page_html;
    // A form's POST: its body (at most kMaxPostDataSize bytes) and the
    // body's Content-Type. None: the navigation is a GET.
    std::optional<std::string> post_data;
    std::string post_content_type;
    // A history navigation to a posted document: it is never posted again
    // unasked, and without a stored copy it shows the resubmission error.
    bool history_of_post = false;
    // The document of an "about:srcdoc" frame (its element's attribute).
    std::string srcdoc;
  };

  // The largest form body a navigation carries.
  static constexpr size_t kMaxPostDataSize = 16 << 20;

  explicit NavigationController(WebContents* web_contents);
  NavigationController(const NavigationController&) = delete;
  NavigationController& operator=(const NavigationController&) = delete;
  ~NavigationController();

  // Navigates the main frame to `url` as if typed, replacing any load in
  // progress. The tab's observers hear of each step.
  void LoadURL(const GURL& url);
  // The started navigation, for attaching user data; null once it ended.
  base::WeakPtr<NavigationHandle> LoadURLWithParams(const LoadURLParams& params);

  // Shows `error_page_html` in `frame` (the primary main frame only) in
  // place of its committed document, under `url`, as an error page that
  // replaces the current history entry. The navigation commits from a task
  // posted now, so the caller can attach data to it first. Null when
  // `frame` is not the primary main frame.
  base::WeakPtr<NavigationHandle> LoadPostCommitErrorPage(RenderFrameHost* frame, const GURL& url,
                                                          const std::string& error_page_html);

  // Loads the committed entry again. A posted document is posted again
  // only when `check_for_repost` is false, or once the user agrees.
  void Reload(ReloadType reload_type, bool check_for_repost);
  // The answer to the delegate's repost question.
  void ContinuePendingReload();
  void CancelPendingReload();
  bool HasPendingRepost() const { return pending_repost_.has_value(); }
  bool CanGoBack() const;
  bool CanGoForward() const;
  void GoBack();
  void GoForward();
  void GoToIndex(int index);
  // Back or forward by `offset` entries (0 reloads); out of range does
  // nothing. An entry of the committed document is shown without loading.
  void GoToOffset(int offset);

  // Null until a main-frame navigation commits.
  NavigationEntry* GetLastCommittedEntry() const;
  int GetLastCommittedEntryIndex() const { return last_committed_index_; }
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  NavigationEntry* GetEntryAtIndex(int index) const;
  // The entry of the main-frame navigation in progress; null when none.
  NavigationEntry* GetPendingEntry() const;
  // What the tab shows: a browser-initiated pending entry, else the address
  // typed for a navigation that failed (below), else the last committed
  // entry.
  NavigationEntry* GetVisibleEntry() const;

  // The content layer's main-frame navigations report here.
  void DidCommitMainFrameNavigation(const GURL& url, int http_status_code, bool is_error_page);
  // The form state of the document `document_sequence_number` goes on
  // each entry that document showed (none: nothing kept).
  void SetFormStateOfDocument(int64_t document_sequence_number, const std::vector<uint8_t>& state);
  // The document that committed (above) was loaded by a POST of `data`.
  void SetLastCommittedPostData(std::optional<std::string> data, std::string content_type);
  // The main frame's document moved to `url` without loading (a fragment,
  // the History API): a new entry of the same document (the forward ones
  // go), or the current entry changed in place, with the page's state.
  void DidCommitSameDocumentNavigation(const GURL& url, bool replace_current_entry,
                                       std::optional<std::vector<uint8_t>> state);
  // A main-frame navigation ended without a document (`net_error` says
  // why). When the user typed its address and it led nowhere (no such
  // host, a refused connection, ...), the address stays in view until the
  // next navigation, for the user to see what failed and mend it; a stop,
  // a download or an empty answer (aborted) shows the committed page again.
  void DidEndMainFrameNavigationWithoutCommit(int net_error);

 private:
  // Drops the oldest entries past the tab's bound.
  void PruneOldestEntries();

  std::optional<ReloadType> pending_repost_;
  int64_t next_document_sequence_number_ = 1;
  base::WeakPtr<NavigationHandle> Navigate(const LoadURLParams& params,
                                           std::optional<int> pending_index);

  WebContents* const web_contents_;
  std::vector<std::unique_ptr<NavigationEntry>> entries_;
  int last_committed_index_ = -1;
  // A new navigation's entry, or the index of the entry a history
  // navigation goes to.
  std::unique_ptr<NavigationEntry> pending_entry_;
  std::optional<int> pending_index_;
  bool pending_is_reload_ = false;
  bool pending_is_renderer_initiated_ = false;
  bool pending_replaces_entry_ = false;
  // The typed address of the last navigation that failed; see above.
  std::unique_ptr<NavigationEntry> failed_typed_entry_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
