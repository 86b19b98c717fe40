// Cross-document messaging between the frames of one page: window.parent,
// window.top, window.frames and an <iframe>'s contentWindow give the other
// frames' windows, whose postMessage() sends them a message event carrying
// the data, the sender's origin and its window (to answer through).
//
// The data is JSON-like: null, booleans, numbers, strings, arrays and plain
// objects, at most kMaxMessageDepth deep and kMaxMessageBytes long once
// encoded; anything else throws a DataCloneError in the sender. The target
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

#include "base/values.h"

namespace script {
class ScriptContext;
struct WindowPostMessageOptionsOrUSVString;
}

namespace content {

class RenderFrame;

inline constexpr int kMaxMessageDepth = 32;
inline constexpr size_t kMaxMessageBytes = 1 << 20;

bool InstallMessaging(RenderFrame* frame, script::ScriptContext* context);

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
// Only data crosses to another document or a worker: true when `transfer`
// (an array, or undefined) is empty, else false with a DataCloneError.
bool RefuseTransferAcross(JSContext* cx, JS::HandleValue transfer, const std::string& prefix);

// `this` of MessagePort's members: a port message.js branded, else null
// with a TypeError thrown.
JSObject* ThisMessagePort(JSContext* cx, const JS::CallArgs& args);
// Copies `message` (its transferred ports handed on) to the port's other
// end; `transfer_or_options` is either form's second argument.
bool MessagePortPostMessage(JSContext* cx, JS::CallArgs& args, JSObject* self,
                            JS::HandleValue message, JS::HandleValue transfer_or_options);

// Sends `message` (converted as the glue's union says: the options, or
// the target origin with `transfer`). A document of the page hears it;
// nothing crosses to it but the data, so a non-empty transfer list is a
// DataCloneError.
bool WindowPostMessage(JSContext* cx, JS::CallArgs& args, const PostMessageTarget& self,
                       JS::HandleValue message,
                       const script::WindowPostMessageOptionsOrUSVString& options,
                       JS::HandleValue transfer);

// The data of a message that `interface_name`'s postMessage() (a
// "Window", a "Worker", a "DedicatedWorkerGlobalScope") sends, as it
// crosses: nullopt, with a DataCloneError (or the page's getter's
// exception) pending, when it is deeper than kMaxMessageDepth or longer
// than kMaxMessageBytes once encoded. A long text is refused before it is
// copied.
std::optional<base::Value> MessageDataOf(JSContext* cx, JS::HandleValue data,
                                         std::string_view interface_name);

}  // namespace content

#endif  // RENDERER_FRAME_MESSAGE_BINDING_H_
