#include "components/script_injector/renderer/script_injector_frame_agent.h"

#include <jsapi.h>
#include <js/Promise.h>

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"

namespace script_injector {
namespace {

// The reply of one request, shared by the two settling functions of a
// promise (only the first that runs answers).
struct PendingReply {
  ScriptInjectorFrameAgent::RequestAsyncExecuteScriptCallback callback;
};

bool Settle(std::shared_ptr<PendingReply> reply, bool fulfilled, script::ScriptArguments& args) {
  if (reply->callback) {
    JS::RootedValue value(args.cx(), args.size() > 0 ? args.args()[0] : JS::UndefinedValue());
    std::move(reply->callback)
        .Run(fulfilled ? script::ToBaseValue(args.cx(), value) : base::Value());
  }
  return true;
}

}  // namespace

ScriptInjectorFrameAgent::ScriptInjectorFrameAgent(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {
  render_frame->associated_interfaces()->AddInterface<mojom::ScriptInjector>(base::BindRepeating(
      [](base::WeakPtr<ScriptInjectorFrameAgent> agent,
         mojo::PendingReceiver<mojom::ScriptInjector> receiver) {
        if (agent) {
          agent->Bind(std::move(receiver));
        }
      },
      weak_factory_.GetWeakPtr()));
}

ScriptInjectorFrameAgent::~ScriptInjectorFrameAgent() = default;

void ScriptInjectorFrameAgent::OnDestruct() {
  delete this;
}

void ScriptInjectorFrameAgent::Bind(mojo::PendingReceiver<mojom::ScriptInjector> receiver) {
  receivers_.Add(this, std::move(receiver));
}

void ScriptInjectorFrameAgent::RequestAsyncExecuteScript(
    int32_t world_id, const std::u16string& script, int32_t user_activation,
    int32_t promise_option, RequestAsyncExecuteScriptCallback callback) {
  if ((user_activation != 0 && user_activation != 1) ||
      (promise_option != 0 && promise_option != 1)) {
    receivers_.ReportBadMessage("ScriptInjector: an enumeration value is out of range");
    return;
  }
  // No user activations exist in this renderer: the script runs as without
  // a gesture either way.
  script::ScriptContext* context = world_id == 0 ? render_frame()->MainWorldContext()
                                                 : render_frame()->IsolatedWorldContext(world_id);
  if (!context) {
    std::move(callback).Run(base::Value());
    return;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  auto reply = std::make_shared<PendingReply>(PendingReply{std::move(callback)});
  std::optional<script::ScriptError> error = context->ExecuteWithValue(
      base::UTF16ToUTF8(script), "script_injector",
      base::BindOnce(
          [](script::ScriptContext* context, std::shared_ptr<PendingReply> reply,
             int32_t promise_option, JS::HandleValue value) {
            JSContext* cx = context->cx();
            if (promise_option == 0 && value.isObject() &&
                JS::IsPromiseObject(JS::RootedObject(cx, &value.toObject()))) {
              JS::RootedObject promise(cx, &value.toObject());
              JSFunction* on_fulfilled = context->NewFunction(
                  "fulfilled", 1, base::BindRepeating(&Settle, reply, true));
              JSFunction* on_rejected = context->NewFunction(
                  "rejected", 1, base::BindRepeating(&Settle, reply, false));
              JS::RootedObject fulfilled(
                  cx, on_fulfilled ? JS_GetFunctionObject(on_fulfilled) : nullptr);
              JS::RootedObject rejected(
                  cx, on_rejected ? JS_GetFunctionObject(on_rejected) : nullptr);
              if (fulfilled && rejected &&
                  JS::AddPromiseReactions(cx, promise, fulfilled, rejected)) {
                return;
              }
              JS_ClearPendingException(cx);
            }
            if (reply->callback) {
              std::move(reply->callback).Run(script::ToBaseValue(cx, value));
            }
          },
          context, reply, promise_option));
  if (error && reply->callback) {
    std::move(reply->callback).Run(base::Value());
  }
  (void)cx;
}

}  // namespace script_injector
