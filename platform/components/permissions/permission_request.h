// One question of a permission prompt: its type, the origin that asks, and
// what happens with the user's answer. A permission context makes one with
// the two callbacks below; other parts of the browser subclass it and
// override the answers.
//
// The tab's request manager owns every request it was given and, once the
// prompt is over, tells each request its answer, then RequestFinished(),
// then destroys it. Lives on the UI thread.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_H_

#include <optional>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "components/permissions/permission_request_data.h"
#include "components/permissions/request_type.h"
#include "url/gurl.h"

namespace permissions {

class PermissionRequest {
 public:
  // The answer: ALLOW, BLOCK or DEFAULT (dismissed), whether it holds once
  // only, and whether it is the last answer the request gets.
  using PermissionDecidedCallback =
      base::OnceCallback<void(ContentSetting setting, bool is_one_time, bool is_final_decision)>;

  // A request that nobody waits for (its subclass acts on the answers).
  PermissionRequest();
  PermissionRequest(RequestType request_type, GURL requesting_origin);
  // A context's request: `decided` hears the answer, `finished` runs when
  // the request is done with (either may be null).
  PermissionRequest(const PermissionRequestData& data, PermissionDecidedCallback decided,
                    base::OnceClosure finished);
  PermissionRequest(const PermissionRequest&) = delete;
  PermissionRequest& operator=(const PermissionRequest&) = delete;
  virtual ~PermissionRequest();

  RequestType request_type() const { return data_.request_type; }
  const GURL& requesting_origin() const { return data_.requesting_origin; }
  const GURL& embedding_origin() const { return data_.embedding_origin; }
  const PermissionRequestID& id() const { return data_.id; }
  bool user_gesture() const { return data_.user_gesture; }
  const PermissionRequestData& data() const { return data_; }

  // How long the decision is to hold: none, for ever; zero, until the
  // site's pages are gone; else that long. Written by the prompt.
  const std::optional<base::TimeDelta>& lifetime() const { return lifetime_; }
  void SetLifetime(std::optional<base::TimeDelta> lifetime) { lifetime_ = lifetime; }
  // The prompt's "don't ask again" box.
  bool dont_ask_again() const { return dont_ask_again_; }
  void set_dont_ask_again(bool dont_ask_again) { dont_ask_again_ = dont_ask_again; }

  // The user's answer. The defaults tell the context's callback.
  virtual void PermissionGranted();
  virtual void PermissionDenied();
  // Dismissed, or the prompt went away unanswered.
  virtual void Cancelled(bool is_final_decision = true);
  // The last call before the request is destroyed.
  virtual void RequestFinished();

 private:
  void Decide(ContentSetting setting, bool is_final_decision);

  PermissionRequestData data_;
  PermissionDecidedCallback decided_;
  base::OnceClosure finished_;
  std::optional<base::TimeDelta> lifetime_;
  bool dont_ask_again_ = false;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_H_
