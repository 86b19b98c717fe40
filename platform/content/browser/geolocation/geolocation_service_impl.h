// The browser's end of a renderer frame's geolocation (device.mojom.
// Geolocation). The first query of a connection asks the permission
// controller for the frame's document (the user is asked where nothing is
// decided) and answers with the machine's position, or with error 1 when
// the permission is refused; later queries of the connection (a page's
// watch) wait for the next position.
//
// This machine has no positioning hardware: positions come from the
// override a test or the embedder sets; without one the answer is error 2
// (position unavailable).
//
// One per pipe, owned by it; UI thread.
#ifndef CONTENT_BROWSER_GEOLOCATION_GEOLOCATION_SERVICE_IMPL_H_
#define CONTENT_BROWSER_GEOLOCATION_GEOLOCATION_SERVICE_IMPL_H_

#include <optional>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "content/common/geolocation.mojom.h"
#include "content/public/browser/permission_controller.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {

class RenderFrameHost;

class GeolocationServiceImpl : public device::mojom::Geolocation {
 public:
  static void Create(RenderFrameHost* frame,
                     mojo::PendingReceiver<device::mojom::Geolocation> receiver);

  // The position every connection reports from now on; null: unavailable.
  static void SetPositionOverride(device::mojom::GeopositionPtr position);

  GeolocationServiceImpl(int process_id, int routing_id);
  GeolocationServiceImpl(const GeolocationServiceImpl&) = delete;
  GeolocationServiceImpl& operator=(const GeolocationServiceImpl&) = delete;
  ~GeolocationServiceImpl() override;

  bool high_accuracy() const { return high_accuracy_; }

  // device::mojom::Geolocation:
  void SetHighAccuracy(bool high_accuracy) override;
  void QueryNextPosition(QueryNextPositionCallback callback) override;

 private:
  void OnPermission(QueryNextPositionCallback callback,
                    const std::vector<PermissionStatus>& statuses);

  const int process_id_;
  const int routing_id_;
  bool high_accuracy_ = false;
  bool answered_first_ = false;
  // Queries of a watch, waiting for a new position.
  std::vector<QueryNextPositionCallback> waiting_;
  base::WeakPtrFactory<GeolocationServiceImpl> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_GEOLOCATION_GEOLOCATION_SERVICE_IMPL_H_
