// The page's network in its main world: `WebSocket`, `EventSource` and
// `fetch()`. The browser opens every connection for the frame
// (content.mojom.FrameNetwork), so the frame's shields, proxies and
// throttles see them; the renderer keeps the page-visible state, parses
// event streams and asks the embedder's connection gate before a WebSocket
// connects and before an event stream first connects.
//
// Lives on the renderer's main thread; a document's connections end with
// the document.
#ifndef RENDERER_FRAME_NETWORK_BINDING_H_
#define RENDERER_FRAME_NETWORK_BINDING_H_

#include <cstddef>
#include <string_view>

namespace script {
class ScriptContext;
}

namespace url {
class Origin;
}

namespace content {

class RenderFrame;

// A WebSocket message or an event stream's part larger than this fails
// the connection.
inline constexpr size_t kMaxWebSocketMessageSize = 16 << 20;

// False when the engine ran out of memory.
bool InstallNetwork(RenderFrame* frame, script::ScriptContext* context);

// Whether a document of `origin` is a secure context (its own origin only:
// its ancestors are not asked).
bool IsSecureOrigin(const url::Origin& origin);

// The length of the longest prefix of `bytes` that does not end inside a
// UTF-8 sequence (what can be decoded now; the rest waits for more bytes).
size_t CompleteUtf8Prefix(std::string_view bytes);

}  // namespace content

#endif  // RENDERER_FRAME_NETWORK_BINDING_H_
