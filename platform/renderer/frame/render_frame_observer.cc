/*
 * Keeps an observer on its frame's list from construction to destruction.
 */
#include "renderer/frame/render_frame_observer.h"

#include "renderer/frame/render_frame.h"

namespace content {

RenderFrameObserver::RenderFrameObserver(RenderFrame* render_frame)
    : render_frame_(render_frame) {
  if (render_frame_) {
    render_frame_->AddObserver(this);
  }
}

RenderFrameObserver::~RenderFrameObserver() {
  // Null after RenderFrameGone(), so an observer outliving its frame skips removal.
  if (render_frame_) {
    render_frame_->RemoveObserver(this);
  }
}

}  // namespace content
