#include "renderer/zelko_web_api_hooks.h"

#include "common/zelko_geolocation_permission.mojom.h"
#include "components/talvex_drm/talvex_drm.mojom.h"
#include "content/public/renderer/content_renderer_client.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame.h"

void ZelkoWebApiHooks::WillRequestHighAccuracy(content::RenderFrame* frame) {
  // One message on a fresh remote, dropped at once: the queued message is
  // still delivered, and a browser without a binder just drops it.
  mojo::Remote<geolocation::mojom::ZelkoGeolocationPermission> permission;
  frame->GetBrowserInterface(permission.BindNewPipeAndPassReceiver());
  permission->ReportHighAccuracyRequest(true);
}

void ZelkoWebApiHooks::DidRequestMediaKeySystemAccess(content::RenderFrame* frame,
                                                      const std::string& key_system) {
  // Exactly this name: no other case, no further dotted part.
  if (key_system != content::kWidevineKeySystem) {
    return;
  }
  mojo::Remote<talvex_drm::mojom::TalvexDRM> drm;
  frame->GetBrowserInterface(drm.BindNewPipeAndPassReceiver());
  drm->NotifyWidevineRequest();
}
