// Observes one render frame through its documents. An observer registers
// itself with the frame when made and is told OnDestruct() when the frame
// goes; observers that own themselves delete themselves there.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_RENDER_FRAME_OBSERVER_H_
#define RENDERER_FRAME_RENDER_FRAME_OBSERVER_H_

#include <cstdint>

#include "base/observer_list_types.h"
#include "url/gurl.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

class RenderFrameObserver : public base::CheckedObserver {
 public:
  RenderFrameObserver(const RenderFrameObserver&) = delete;
  RenderFrameObserver& operator=(const RenderFrameObserver&) = delete;

  RenderFrame* render_frame() const { return render_frame_; }

  // The frame is going away; the observer must not use it afterwards.
  virtual void OnDestruct() = 0;
  virtual void DidStartNavigation(const GURL& url) {}
  virtual void ReadyToCommitNavigation() {}
  virtual void DidCommitNavigation() {}
  virtual void DidCreateNewDocument() {}
  // A script context of `world_id` (0: the page's) was made for the
  // current document.
  virtual void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) {}
  // The document's DOMContentLoaded has been dispatched to its worlds (once
  // per document; a page's own dispatch of such an event is not this).
  virtual void DidDispatchDOMContentLoadedEvent() {}
  // The current document has a new window object in the page's world (told
  // right after DidCreateScriptContext of world 0): RenderFrame's
  // MainWorldContext() holds it.
  virtual void DidClearWindowObject() {}
  virtual void DidFinishLoad() {}

 protected:
  explicit RenderFrameObserver(RenderFrame* render_frame);
  ~RenderFrameObserver() override;

 private:
  friend class RenderFrame;
  void RenderFrameGone() { render_frame_ = nullptr; }

  RenderFrame* render_frame_;
};

}  // namespace content

#endif  // RENDERER_FRAME_RENDER_FRAME_OBSERVER_H_
