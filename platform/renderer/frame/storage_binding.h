// `localStorage` and `sessionStorage` of a frame's main world. The first
// read of either asks the frame's content-settings client (after the
// browser's own storage-access answer) and throws a SecurityError when
// storage is refused; otherwise the area (the document's ephemeral one
// when the client names an ephemeral storage origin) is read from the
// browser once and kept in the renderer, and every change is written
// through (content.mojom.FrameStorage).
//
// Renderer main thread; a document's areas go with it.
#ifndef RENDERER_FRAME_STORAGE_BINDING_H_
#define RENDERER_FRAME_STORAGE_BINDING_H_

#include <optional>

#include "url/origin.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// False when the engine ran out of memory.
bool InstallStorage(RenderFrame* frame, script::ScriptContext* context);

// Asks the browser, synchronously, for the origin under which `frame`'s
// current document keeps its storage apart (its origin, the site for
// cookies and the top frame's origin go with the question); none when it
// has none or the browser cannot be asked.
std::optional<url::Origin> AskEphemeralStorageAccess(RenderFrame* frame);

}  // namespace content

#endif  // RENDERER_FRAME_STORAGE_BINDING_H_
