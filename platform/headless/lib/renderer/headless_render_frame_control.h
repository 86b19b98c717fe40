// The renderer's end of the headless shell's requests about one frame.
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef HEADLESS_LIB_RENDERER_HEADLESS_RENDER_FRAME_CONTROL_H_
#define HEADLESS_LIB_RENDERER_HEADLESS_RENDER_FRAME_CONTROL_H_

#include <cstdint>

#include "base/memory/weak_ptr.h"
#include "headless/lib/common/headless_render_frame_control.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "renderer/frame/render_frame_observer.h"

namespace headless {

class HeadlessRenderFrameControl : public content::RenderFrameObserver,
                                   public mojom::HeadlessRenderFrameControl {
 public:
  explicit HeadlessRenderFrameControl(content::RenderFrame* render_frame);

  // content::RenderFrameObserver:
  void OnDestruct() override;

  // mojom::HeadlessRenderFrameControl:
  void SerializeDocument(uint32_t max_bytes, SerializeDocumentCallback callback) override;

 private:
  ~HeadlessRenderFrameControl() override;
  void Bind(mojo::PendingReceiver<mojom::HeadlessRenderFrameControl> receiver);

  mojo::ReceiverSet<mojom::HeadlessRenderFrameControl> receivers_;
  base::WeakPtrFactory<HeadlessRenderFrameControl> weak_factory_{this};
};

}  // namespace headless

#endif  // HEADLESS_LIB_RENDERER_HEADLESS_RENDER_FRAME_CONTROL_H_
