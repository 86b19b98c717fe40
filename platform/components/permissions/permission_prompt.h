// The view of a tab's permission prompt and what it talks to. The tab's
// request manager is the delegate: it owns the requests the prompt shows
// and takes the user's answer. A view (the bubble of the browser window)
// is made by the manager's prompt factory when a prompt starts and
// destroyed when it ends.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace permissions {

class PermissionRequest;

class PermissionPrompt {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // The requests of the prompt, in the order they were made; valid while
    // the prompt shows.
    virtual const std::vector<PermissionRequest*>& Requests() = 0;
    // The origin the prompt names: its first request's.
    virtual GURL GetRequestingOrigin() const = 0;
    virtual content::WebContents* GetAssociatedWebContents() = 0;
    // The user's answer for every request of the prompt.
    virtual void Accept() = 0;
    virtual void Deny() = 0;
    virtual void Dismiss() = 0;
    virtual base::WeakPtr<Delegate> GetWeakPtr() = 0;
  };

  // Makes the view of a prompt of `delegate`'s; null shows nothing.
  using Factory = base::RepeatingCallback<std::unique_ptr<PermissionPrompt>(
      content::WebContents* web_contents, Delegate* delegate)>;

  virtual ~PermissionPrompt() = default;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_H_
