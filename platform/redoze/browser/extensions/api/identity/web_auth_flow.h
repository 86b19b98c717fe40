// A sign-in page an extension's authorization runs through: it loads the
// provider's address in a tab of its own (a popup window the user sees in
// interactive mode, a hidden tab in silent mode) and tells its delegate of
// every address the page goes to, including where a redirect to an
// application's own scheme pointed (which the tab does not follow), until
// the delegate has what it waits for. Only navigations the flow started,
// or that a document of the provider's own origin started inside the
// flow's tab, are reported: another page cannot hand the delegate an
// address. Failures: the user closed the window, a silent flow's page
// wants the user, or the page did not load.
//
// Owned by its delegate; DetachDelegateAndDelete() ends it from inside one
// of its own notifications. UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_IDENTITY_WEB_AUTH_FLOW_H_
#define REDOZE_BROWSER_EXTENSIONS_API_IDENTITY_WEB_AUTH_FLOW_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"
#include "url/origin.h"

class Profile;

namespace content {
class WebContents;
}

namespace extensions {

class WebAuthFlow : public content::WebContentsObserver {
 public:
  enum class Mode { kInteractive, kSilent };
  enum class Failure { kWindowClosed, kInteractionRequired, kLoadFailed };

  class Delegate {
   public:
    virtual void OnAuthFlowFailure(Failure failure) = 0;
    // The flow's page is at (or was redirected towards) `url`.
    virtual void OnAuthFlowURLChange(const GURL& url) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  WebAuthFlow(Delegate* delegate, Profile* profile, const GURL& provider_url, Mode mode,
              bool user_gesture);
  WebAuthFlow(const WebAuthFlow&) = delete;
  WebAuthFlow& operator=(const WebAuthFlow&) = delete;
  ~WebAuthFlow() override;

  void Start();

  // No notification reaches the delegate any more; the flow (and its
  // window) goes in a task of its own. The caller gives up its ownership.
  void DetachDelegateAndDelete();

  // The flow's tab while it lives; null before Start and after it closed.
  content::WebContents* GetWebContentsForTesting() const;

 private:
  // Whether `handle` may speak for the provider.
  bool IsTrusted(content::NavigationHandle* handle) const;
  void ReportURL(const GURL& url);
  void ReportFailure(Failure failure);

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* handle) override;
  void DidRedirectNavigation(content::NavigationHandle* handle) override;
  void DidFinishNavigation(content::NavigationHandle* handle) override;
  void DidStopLoading() override;
  void WebContentsDestroyed() override;

  Delegate* delegate_;
  Profile* const profile_;
  const GURL provider_url_;
  const url::Origin provider_origin_;
  const Mode mode_;
  const bool user_gesture_;

  // The hidden tab of a silent flow; an interactive flow's tab belongs to
  // its window.
  std::unique_ptr<content::WebContents> silent_contents_;
  base::WeakPtr<content::WebContents> contents_;
  bool awaiting_first_navigation_ = false;
  std::optional<int64_t> started_navigation_id_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<WebAuthFlow> weak_factory_{this};
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_API_IDENTITY_WEB_AUTH_FLOW_H_
