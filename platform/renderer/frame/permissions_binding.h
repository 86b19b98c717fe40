// The page's permission questions, in every world of a frame's documents:
// navigator.permissions.query() (idl/permissions.idl) and the Notification
// interface's permission state and requestPermission()
// (idl/notification.idl). Each goes to the browser over the frame's
// content.mojom.PermissionService, made for the document on first use; the
// browser answers for the document it committed.
//
//   navigator.permissions.query({name: "geolocation" | "notifications" |
//                                      "camera" | "microphone"})
//       -> Promise<PermissionStatus {name, state: "granted"|"denied"|"prompt"}>
//       (the descriptor is converted by the generated glue: a value that is
//       not an object, a missing name or a name of none of these rejects
//       with a TypeError)
//   Notification.permission  -> "granted" | "denied" | "default"
//   Notification.requestPermission([callback]) -> Promise<same>, and the
//       callback, when given, is called with the answer too
//   new Notification(title, options) -> a TypeError once the arguments
//       are converted: this browser shows no notifications
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_PERMISSIONS_BINDING_H_
#define RENDERER_FRAME_PERMISSIONS_BINDING_H_

#include <jsapi.h>

#include <cstdint>
#include <string>

namespace script {
struct NotificationOptions;
}

namespace content {

class RenderFrame;

// navigator.permissions and Permissions (`this`: a world's object of it).
bool NavigatorPermissions(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
RenderFrame* ThisPermissions(JSContext* cx, const JS::CallArgs& args);
bool PermissionsQuery(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                      JS::HandleObject permission_desc);

// PermissionStatus: `this` is its holder of name, state and handler.
JSObject* ThisPermissionStatus(JSContext* cx, const JS::CallArgs& args);
bool PermissionStatusState(JSContext* cx, JS::CallArgs& args, JSObject* status);
bool PermissionStatusName(JSContext* cx, JS::CallArgs& args, JSObject* status);
bool PermissionStatusOnchange(JSContext* cx, JS::CallArgs& args, JSObject* status);
bool SetPermissionStatusOnchange(JSContext* cx, JS::CallArgs& args, JSObject* status,
                                 JS::HandleValue handler);

// Notification's constructor and static members.
bool ConstructNotification(JSContext* cx, JS::CallArgs& args, const std::string& title,
                           const script::NotificationOptions& options);
bool NotificationPermissionNow(JSContext* cx, JS::CallArgs& args);
bool NotificationRequestPermission(JSContext* cx, JS::CallArgs& args,
                                   JS::HandleObject deprecated_callback);
uint32_t NotificationMaxActions(JSContext* cx);

}  // namespace content

#endif  // RENDERER_FRAME_PERMISSIONS_BINDING_H_
