// The browser's end of a renderer frame's permission questions
// (content.mojom.PermissionService): each goes to the browser context's
// permission controller for the frame's committed document. The frame is
// looked up by its identifiers at each call, so a question that outlives
// its frame is answered "denied".
//
// One per pipe, owned by it; UI thread.
#ifndef CONTENT_BROWSER_PERMISSIONS_PERMISSION_SERVICE_IMPL_H_
#define CONTENT_BROWSER_PERMISSIONS_PERMISSION_SERVICE_IMPL_H_

#include <optional>

#include "base/memory/weak_ptr.h"
#include "content/common/permission.mojom.h"
#include "content/public/browser/permission_controller.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {

class RenderFrameHost;

class PermissionServiceImpl : public content::mojom::PermissionService {
 public:
  static void Create(RenderFrameHost* frame,
                     mojo::PendingReceiver<content::mojom::PermissionService> receiver);

  PermissionServiceImpl(int process_id, int routing_id);
  PermissionServiceImpl(const PermissionServiceImpl&) = delete;
  PermissionServiceImpl& operator=(const PermissionServiceImpl&) = delete;
  ~PermissionServiceImpl() override;

  static PermissionType TypeOf(content::mojom::PermissionName name);
  static content::mojom::PermissionStatus StatusOf(PermissionStatus status);

  // content::mojom::PermissionService:
  void HasPermission(content::mojom::PermissionName name, HasPermissionCallback callback) override;
  void RequestPermission(content::mojom::PermissionName name,
                         RequestPermissionCallback callback) override;

 private:
  RenderFrameHost* Frame() const;
  void OnRequestAnswered(RequestPermissionCallback callback,
                         const std::vector<PermissionStatus>& statuses);

  const int process_id_;
  const int routing_id_;
  base::WeakPtrFactory<PermissionServiceImpl> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_PERMISSIONS_PERMISSION_SERVICE_IMPL_H_
