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
  kAudioCapture = 8,
  kVideoCapture = 9,
  // A site's cross-site sign-in flows through the sign-in provider.
  kZelkoRozidoSignIn = 51,
  // Wallet accounts a site may see, one decision per account.
  kZelkoEthereum = 52,
  kZelkoSolana = 53,
  // A site reaches addresses on the local machine.
  kZelkoLocalhostAccess = 54,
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

  // The same, for an origin that is not the frame's own document's (the
  // embedder's per-account wallet origins). Denied by default.
  virtual void RequestPermissionsForOrigin(const std::vector<PermissionType>& permissions,
                                           RenderFrameHost* frame, const GURL& requesting_origin,
                                           bool user_gesture,
                                           PermissionStatusesCallback callback);
  virtual PermissionStatus GetPermissionStatusForOrigin(PermissionType permission,
                                                        RenderFrameHost* frame,
                                                        const GURL& requesting_origin);
  // Forgets the decision stored for the pair of origins.
  virtual void ResetPermission(PermissionType permission, const GURL& requesting_origin,
                               const GURL& embedding_origin) {}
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

  // For an origin other than the frame's document's; denied without a
  // frame or a delegate.
  void RequestPermissionsForOrigin(const std::vector<PermissionType>& permissions,
                                   RenderFrameHost* frame, const GURL& requesting_origin,
                                   bool user_gesture, PermissionStatusesCallback callback);
  PermissionStatus GetPermissionStatusForOrigin(PermissionType permission, RenderFrameHost* frame,
                                                const GURL& requesting_origin);
  void ResetPermission(PermissionType permission, const GURL& requesting_origin,
                       const GURL& embedding_origin);

 private:
  PermissionControllerDelegate* Delegate();

  BrowserContext* const browser_context_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PERMISSION_CONTROLLER_H_
