// The browser's end of the page graph's DevTools-style commands: sends one
// command ("Page.generatePageGraph", "Page.generatePageGraphNodeReport") to
// a frame and answers with the protocol's reply, and fetches each frame's
// own graph. A frame that goes (or never answers before it goes) answers
// with a server error.
//
// UI thread.
#ifndef COMPONENTS_PAGE_GRAPH_BROWSER_PAGE_GRAPH_DEVTOOLS_CLIENT_H_
#define COMPONENTS_PAGE_GRAPH_BROWSER_PAGE_GRAPH_DEVTOOLS_CLIENT_H_

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/values.h"

namespace content {
class RenderFrameHost;
}

namespace page_graph {

// The reply: {"id", "result"} or {"id", "error": {"code", "message"}}.
using ProtocolReplyCallback = base::OnceCallback<void(base::Value::Dict reply)>;
void SendPageGraphCommand(content::RenderFrameHost* frame, const std::string& method,
                          base::Value::Dict params, ProtocolReplyCallback callback);

// The frame's own graph as GraphML; nothing when it has no recorder.
using FrameGraphCallback = base::OnceCallback<void(std::optional<std::string> graphml)>;
void GenerateFrameGraph(content::RenderFrameHost* frame, FrameGraphCallback callback);

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_BROWSER_PAGE_GRAPH_DEVTOOLS_CLIENT_H_
