// Ties cosmetic filtering to the life of one frame: it owns the frame's
// CosmeticFiltersScriptHandler and decides when each step runs. Resources
// are asked for when a navigation is ready to commit, the `cf_worker`
// object is installed when the isolated world's context is made, and the
// rules are applied at document start once the resources are in.
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_JS_RENDER_FRAME_OBSERVER_H_
#define COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_JS_RENDER_FRAME_OBSERVER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "renderer/frame/render_frame_observer.h"
#include "url/gurl.h"

namespace cosmetic_filters {

class CosmeticFiltersScriptHandler;

class CosmeticFiltersJsRenderFrameObserver : public content::RenderFrameObserver {
 public:
  CosmeticFiltersJsRenderFrameObserver(content::RenderFrame* render_frame, int32_t world_id,
                                       base::RepeatingCallback<bool()> de_amp_enabled);
  // The frame's observer, or null (the per-frame registry).
  static CosmeticFiltersJsRenderFrameObserver* Get(content::RenderFrame* render_frame);

  // Applies the rules now, or once the resources are in.
  void RunScriptsAtDocumentStart();

  CosmeticFiltersScriptHandler* handler() const { return handler_.get(); }

  // content::RenderFrameObserver:
  void OnDestruct() override;
  void DidStartNavigation(const GURL& url) override;
  void ReadyToCommitNavigation() override;
  void DidCreateNewDocument() override;
  void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) override;

 private:
  ~CosmeticFiltersJsRenderFrameObserver() override;
  void OnUrlProcessed();
  void ApplyRules();

  const int32_t world_id_;
  std::unique_ptr<CosmeticFiltersScriptHandler> handler_;
  GURL url_;
  base::RepeatingCallback<bool()> de_amp_enabled_;
  // The ready event: signalled once the document's resources are in; what
  // waits on it runs then.
  bool ready_ = false;
  std::vector<base::OnceClosure> waiting_;
  base::WeakPtrFactory<CosmeticFiltersJsRenderFrameObserver> weak_factory_{this};
};

}  // namespace cosmetic_filters

#endif  // COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_JS_RENDER_FRAME_OBSERVER_H_
