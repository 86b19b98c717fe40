// `screen` and the window's geometry for a frame's documents: the screen's
// size and available area, the window's outer size and position on the
// screen, and its viewport (inner) size. A headless renderer has one
// screen and a fixed window; the embedder may change what pages read.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_SCREEN_BINDING_H_
#define RENDERER_FRAME_SCREEN_BINDING_H_

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// The headless window: viewport and outer size, and the screen.
inline constexpr int kViewportWidth = 1200;
inline constexpr int kViewportHeight = 800;

bool InstallScreen(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_SCREEN_BINDING_H_
