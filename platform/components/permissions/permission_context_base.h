// The permission of one content-settings type in one browser context. A
// request is answered from the stored decision when there is one; otherwise
// the user is asked in the requesting frame's tab, and the answer is stored
// for the pair of origins (the page's, and its top-level page's) and given
// to the caller.
//
// The steps are virtual so that a context of a particular type can change
// one of them: DecidePermission() makes the prompt's request and keeps it
// pending under its identifier's text; PermissionDecided() takes the
// user's answer; NotifyPermissionSet() stores it and tells the caller;
// CleanUpRequest() forgets the request once its prompt is done with it.
//
// Owned by its browser context's permission manager. Lives on the UI thread.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_CONTEXT_BASE_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_CONTEXT_BASE_H_

#include <map>
#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "components/permissions/permission_decision_recorder.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_request_data.h"
#include "url/gurl.h"

class HostContentSettingsMap;

namespace content {
class BrowserContext;
class RenderFrameHost;
class WebContents;
}  // namespace content

namespace permissions {

// The answer a caller gets: ALLOW, BLOCK, or DEFAULT when the user
// dismissed the prompt.
using BrowserPermissionCallback = base::OnceCallback<void(ContentSetting)>;

class PermissionContextBase {
 public:
  // Gives the browser context's content settings (null once gone).
  using SettingsGetter = base::RepeatingCallback<HostContentSettingsMap*()>;

  PermissionContextBase(content::BrowserContext* browser_context,
                        ContentSettingsType content_settings_type, SettingsGetter settings);
  PermissionContextBase(const PermissionContextBase&) = delete;
  PermissionContextBase& operator=(const PermissionContextBase&) = delete;
  virtual ~PermissionContextBase();

  ContentSettingsType content_settings_type() const { return content_settings_type_; }
  content::BrowserContext* browser_context() const { return browser_context_; }

  // A frame asks. `callback` runs once, at once when the decision is
  // stored (or the request is refused), else when the user answers.
  virtual void RequestPermission(PermissionRequestData data, BrowserPermissionCallback callback);

  // The stored decision for the pair (ASK when there is none); BLOCK for an
  // insecure requesting origin when the type needs a secure one.
  ContentSetting GetPermissionStatus(const GURL& requesting_origin,
                                     const GURL& embedding_origin) const;
  // Forgets the stored decision of the pair.
  void ResetPermission(const GURL& requesting_origin, const GURL& embedding_origin);

  // Whether only secure origins may be granted the permission.
  virtual bool IsRestrictedToSecureOrigins() const;

  // Whom every decision is told before it is stored (none by default).
  void set_lifetime_manager_getter(PermissionDecisionRecorderGetter getter) {
    lifetime_manager_getter_ = std::move(getter);
  }
  const PermissionDecisionRecorderGetter& lifetime_manager_getter() const {
    return lifetime_manager_getter_;
  }

  // The tab of the frame a request came from; null when it is gone.
  static content::WebContents* WebContentsOf(const PermissionRequestID& id);

 protected:
  struct PendingRequest {
    PendingRequest(PermissionRequest* request, BrowserPermissionCallback callback);
    PendingRequest(PendingRequest&&);
    PendingRequest& operator=(PendingRequest&&);
    ~PendingRequest();
    // Owned by the tab's request manager; valid until CleanUpRequest().
    PermissionRequest* request;
    BrowserPermissionCallback callback;
  };

  // Asks the user in the frame's tab (refused without a tab to ask in).
  virtual void DecidePermission(PermissionRequestData data, BrowserPermissionCallback callback);
  // The prompt's answer for the request named `id`.
  virtual void PermissionDecided(const PermissionRequestID& id, const GURL& requesting_origin,
                                 const GURL& embedding_origin, ContentSetting setting,
                                 bool is_one_time, bool is_final_decision);
  // Stores the decision when `persist` is set, then answers `callback`.
  void NotifyPermissionSet(const PermissionRequestID& id, const GURL& requesting_origin,
                           const GURL& embedding_origin, BrowserPermissionCallback callback,
                           bool persist, ContentSetting setting, bool is_one_time,
                           bool is_final_decision);
  virtual void UpdateContentSetting(const GURL& requesting_origin, const GURL& embedding_origin,
                                    ContentSetting setting, bool is_one_time);
  // The request named `id` is done with.
  virtual void CleanUpRequest(const PermissionRequestID& id);
  // The user answered a prompt of this context (nothing by default).
  virtual void UserMadePermissionDecision(const PermissionRequestID& id,
                                          const GURL& requesting_origin,
                                          const GURL& embedding_origin, ContentSetting setting) {}

  HostContentSettingsMap* settings_map() const { return settings_ ? settings_.Run() : nullptr; }

  // Pending requests by their identifier's text.
  std::map<std::string, PendingRequest>& pending_requests() { return pending_requests_; }

  SEQUENCE_CHECKER(sequence_checker_);

 private:
  void OnRequestDecided(const PermissionRequestID& id, const GURL& requesting_origin,
                        const GURL& embedding_origin, ContentSetting setting, bool is_one_time,
                        bool is_final_decision);
  void OnRequestFinished(const PermissionRequestID& id);

  content::BrowserContext* const browser_context_;
  const ContentSettingsType content_settings_type_;
  SettingsGetter settings_;
  PermissionDecisionRecorderGetter lifetime_manager_getter_;
  std::map<std::string, PendingRequest> pending_requests_;
  base::WeakPtrFactory<PermissionContextBase> weak_factory_{this};
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_CONTEXT_BASE_H_
