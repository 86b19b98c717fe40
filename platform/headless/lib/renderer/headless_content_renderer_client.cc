/*
 * Gives each render frame, as it is created, a control object that answers the shell's browser
 * side.
 */
#include "headless/lib/renderer/headless_content_renderer_client.h"

#include "headless/lib/renderer/headless_render_frame_control.h"

namespace headless {

void HeadlessContentRendererClient::RenderFrameCreated(content::RenderFrame* render_frame) {
  // Owned by the frame.
  new HeadlessRenderFrameControl(render_frame);
}

}  // namespace headless
