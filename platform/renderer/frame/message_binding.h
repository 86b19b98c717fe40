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
#include <optional>
#include <string_view>

#include "base/values.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

inline constexpr int kMaxMessageDepth = 32;
inline constexpr size_t kMaxMessageBytes = 1 << 20;

bool InstallMessaging(RenderFrame* frame, script::ScriptContext* context);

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
