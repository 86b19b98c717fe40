// Runs the scripts the browser sends over `script_injector.mojom.ScriptInjector`
// in the chosen world of its frame and answers with each script's value
// (none when it threw or has no plain form). A promise is waited for when
// asked. Requests with enumeration values other than 0 and 1 are bad
// messages: nothing runs and the connection closes.
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef COMPONENTS_SCRIPT_INJECTOR_RENDERER_SCRIPT_INJECTOR_FRAME_AGENT_H_
#define COMPONENTS_SCRIPT_INJECTOR_RENDERER_SCRIPT_INJECTOR_FRAME_AGENT_H_

#include <string>

#include "base/memory/weak_ptr.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "renderer/frame/render_frame_observer.h"

namespace script_injector {

class ScriptInjectorFrameAgent : public content::RenderFrameObserver,
                                 public mojom::ScriptInjector {
 public:
  explicit ScriptInjectorFrameAgent(content::RenderFrame* render_frame);

  // content::RenderFrameObserver:
  void OnDestruct() override;

  // mojom::ScriptInjector:
  void RequestAsyncExecuteScript(int32_t world_id, const std::u16string& script,
                                 int32_t user_activation, int32_t promise_option,
                                 RequestAsyncExecuteScriptCallback callback) override;

 private:
  ~ScriptInjectorFrameAgent() override;
  void Bind(mojo::PendingReceiver<mojom::ScriptInjector> receiver);

  mojo::ReceiverSet<mojom::ScriptInjector> receivers_;
  base::WeakPtrFactory<ScriptInjectorFrameAgent> weak_factory_{this};
};

}  // namespace script_injector

#endif  // COMPONENTS_SCRIPT_INJECTOR_RENDERER_SCRIPT_INJECTOR_FRAME_AGENT_H_
