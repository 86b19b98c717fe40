// The page's permission questions, in every world of a frame's documents:
// navigator.permissions.query({name}) and the Notification interface's
// permission state and requestPermission(). Each goes to the browser over
// the frame's content.mojom.PermissionService, made for the document on first
// use; the browser answers for the document it committed.
//
//   navigator.permissions.query({name: "geolocation" | "notifications"})
//       -> Promise<PermissionStatus {name, state: "granted"|"denied"|"prompt"}>
//       (any other name, or a descriptor that is not an object, rejects
//       with a TypeError)
//   Notification.permission  -> "granted" | "denied" | "default"
//   Notification.requestPermission([callback]) -> Promise<same>, and the
//       callback, when it is a function, is called with the answer too
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_PERMISSIONS_BINDING_H_
#define RENDERER_FRAME_PERMISSIONS_BINDING_H_

#include <jsapi.h>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Installs navigator.permissions on `navigator` and Notification on the
// world's global. False when the engine ran out of memory.
bool InstallPermissionBindings(RenderFrame* frame, script::ScriptContext* context,
                               JS::HandleObject navigator);

}  // namespace content

#endif  // RENDERER_FRAME_PERMISSIONS_BINDING_H_
