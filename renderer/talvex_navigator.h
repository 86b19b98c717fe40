// The product's page-visible navigator attributes, in every frame's page
// world: `navigator.globalPrivacyControl` (whether the browser sends the
// Global Privacy Control signal; true while the feature
// ZelkoGlobalPrivacyControl is on) and `navigator.talvex`, one object per
// navigator whose `isTalvex()` answers a promise of true. Both are
// read-only accessors: assigning to them changes nothing.
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef RENDERER_TALVEX_NAVIGATOR_H_
#define RENDERER_TALVEX_NAVIGATOR_H_

#include "base/feature_list.h"
#include "renderer/frame/render_frame_observer.h"

BASE_DECLARE_FEATURE(kZelkoGlobalPrivacyControl);

class TalvexNavigator : public content::RenderFrameObserver {
 public:
  explicit TalvexNavigator(content::RenderFrame* render_frame);

  // content::RenderFrameObserver:
  void OnDestruct() override;
  void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) override;

  // Defines both attributes on `context`'s navigator (made when missing).
  static bool Install(script::ScriptContext* context);

 private:
  ~TalvexNavigator() override;
};

#endif  // RENDERER_TALVEX_NAVIGATOR_H_
