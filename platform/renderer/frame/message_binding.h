// Cross-document messaging between the frames of one page: window.parent,
// window.top, window.frames and an <iframe>'s contentWindow give the other
// frames' windows, whose postMessage() sends them a message event carrying
// the data, the sender's origin and its window (to answer through).
//
// The data is structured-serialised (structured_serialization.h) within
// kMessageLimits, its ArrayBuffers and MessagePorts optionally transferred
// (a port's pipe goes with the message, message_port_pipe.h); what cannot
// be copied throws a DataCloneError in the sender, and a message the
// receiver cannot read is a `messageerror` event there. The target
// origin ("*", "/" for the sender's own, or a URL whose origin the target
// document must have) is checked when the message is delivered, which is
// always from a task of its own, to the document the frame holds then.
// The frames of a page live in one renderer: messages go from frame to
// frame within it.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_MESSAGE_BINDING_H_
#define RENDERER_FRAME_MESSAGE_BINDING_H_

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "renderer/frame/structured_serialization.h"

namespace script {
class ScriptContext;
struct WindowPostMessageOptionsOrUSVString;
}

namespace content {

class RenderFrame;

inline constexpr uint32_t kMaxMessageDepth = kMessageLimits.max_depth;
inline constexpr size_t kMaxMessageBytes = kMessageLimits.max_bytes;

bool InstallMessaging(RenderFrame* frame, script::ScriptContext* context);

// How many child frames the frame's document has: its containers (iframe
// and frame elements) in the document that have a frame.
size_t ChildFrameCount(RenderFrame* frame);

// Defines natives.messageEvent(type, data, origin, lastEventId, source,
// ports) on a platform script's `natives`: a trusted MessageEvent of the
// window's interface (ports an array, or undefined). The script hands the
// values as the message brought them; a source that is no object is null.
// False when out of memory.
bool DefineMessageEventNative(script::ScriptContext* context, JS::HandleObject natives);

// `this` of window.postMessage (idl/messaging.idl): the calling world's
// window, or another frame's window as message.js hands it out (the same
// function is its postMessage). The frame that sends, and the routing id
// of the one it sends to; false, with a TypeError thrown, for another
// object.
struct PostMessageTarget {
  RenderFrame* sender = nullptr;
  int32_t target_id = -1;
  explicit operator bool() const { return sender != nullptr; }
};
PostMessageTarget ThisPostMessageWindow(JSContext* cx, const JS::CallArgs& args);
// The transfer list of postMessage(message, transfer) or
// postMessage(message, options) from its second argument (an iterable
// object is a transfer list, anything else the options), into `transfer`
// (an array, or undefined). False with the conversion's TypeError pending.
bool PostMessageTransferList(JSContext* cx, JS::HandleValue transfer_or_options,
                             const std::string& prefix, JS::MutableHandleValue transfer);

// `this` of MessagePort's members: a port message.js branded, else null
// with a TypeError thrown.
JSObject* ThisMessagePort(JSContext* cx, const JS::CallArgs& args);
// Copies `message` (its transferred ports' pipes with it) to the port's
// other end, wherever it is; `transfer_or_options` is either form's second
// argument. A detached or closed port sends nothing; a port whose other
// end holds kMaxQueuedPortMessages unread is a QuotaExceededError, before
// anything is copied or moved.
bool MessagePortPostMessage(JSContext* cx, JS::CallArgs& args, JSObject* self,
                            JS::HandleValue message, JS::HandleValue transfer_or_options);

// Sends `message` (converted as the glue's union says: the options, or
// the target origin with `transfer`). A document of the page hears it;
// its transferred ArrayBuffers and ports move with it.
bool WindowPostMessage(JSContext* cx, JS::CallArgs& args, const PostMessageTarget& self,
                       JS::HandleValue message,
                       const script::WindowPostMessageOptionsOrUSVString& options,
                       JS::HandleValue transfer);

// The message that `interface_name`'s postMessage() (a "Window", a
// "Worker", a "DedicatedWorkerGlobalScope") sends to another document or a
// worker, serialised within kMessageLimits with `transfer` (an array, or
// undefined): nullopt with the DataCloneError (or the page's getter's
// exception) pending. A long text is refused before it is copied.
std::optional<mojo::RawMessage> SerializeMessage(JSContext* cx, JS::HandleValue data,
                                                 JS::HandleValue transfer,
                                                 std::string_view interface_name,
                                                 PortTransfer ports = PortTransfer::kMove);
// A message that crossed, read in the current realm: its ports made of
// the pipes that came with it (`ports` an array of them, or undefined when
// none) and its value into `data`, and `failed` set to whether its
// receiver is to hear a `messageerror` instead (`data` null then: the
// bytes are no message, or name ports that did not come with them). False,
// nothing pending, when nothing is to be dispatched (the engine ran out of
// memory, or the budget ended).
[[nodiscard]] bool ReadMessage(JSContext* cx, mojo::RawMessage message,
                               JS::MutableHandleValue data, JS::MutableHandleValue ports,
                               JS::MutableHandleValue failed);

}  // namespace content

#endif  // RENDERER_FRAME_MESSAGE_BINDING_H_
