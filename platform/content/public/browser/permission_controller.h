// A browser context's permissions, as pages' documents hold them: what a
// frame's current document may do, and asking the user for more. The
// embedder's delegate (the profile's permission manager) keeps the answers;
// a context without one grants nothing.
//
// Owned by its BrowserContext (made on first use); UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_PERMISSION_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_PERMISSION_CONTROLLER_H_

#include <vector>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "url/gurl.h"

namespace content {

class BrowserContext;
class RenderFrameHost;

// The kinds of permission, by the numbers the browser stores and reports.
enum class PermissionType : int {
  kNotifications = 1,
  kGeolocation = 5,
  // A site's cross-site sign-in flows through the sign-in provider.
  kZelkoRozidoSignIn = 51,
};

enum class PermissionStatus : int {
  kGranted = 0,
  kDenied = 1,
  // Not decided: a request asks the user.
  kAsk = 2,
};

struct PermissionRequestDescription {
  PermissionRequestDescription();
  PermissionRequestDescription(const PermissionRequestDescription&);
  PermissionRequestDescription& operator=(const PermissionRequestDescription&);
  ~PermissionRequestDescription();

  std::vector<PermissionType> permissions;
  bool user_gesture = false;
  // Empty: the origin of the frame's current document.
  GURL requesting_origin;
};

// The answers, one per permission of the request, in its order.
using PermissionStatusesCallback =
    base::OnceCallback<void(const std::vector<PermissionStatus>&)>;

// What the embedder keeps for a context.
class PermissionControllerDelegate {
 public:
  virtual ~PermissionControllerDelegate() = default;
  virtual PermissionStatus GetPermissionStatusForCurrentDocument(PermissionType permission,
                                                                 RenderFrameHost* frame) = 0;
  // `callback` runs once every permission is answered (maybe at once);
  // never when the frame's tab goes first.
  virtual void RequestPermissionsFromCurrentDocument(
      RenderFrameHost* frame, const PermissionRequestDescription& description,
      PermissionStatusesCallback callback) = 0;
};

class PermissionController {
 public:
  explicit PermissionController(BrowserContext* browser_context);
  PermissionController(const PermissionController&) = delete;
  PermissionController& operator=(const PermissionController&) = delete;
  ~PermissionController();

  // Denied for a frame without a committed document.
  PermissionStatus GetPermissionStatusForCurrentDocument(PermissionType permission,
                                                         RenderFrameHost* frame);
  void RequestPermissionsFromCurrentDocument(RenderFrameHost* frame,
                                             const PermissionRequestDescription& description,
                                             PermissionStatusesCallback callback);

 private:
  PermissionControllerDelegate* Delegate();

  BrowserContext* const browser_context_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PERMISSION_CONTROLLER_H_
