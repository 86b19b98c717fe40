#include "renderer/frame/cookie_binding.h"

#include <jsapi.h>

#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "content/common/frame_cookies.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

constexpr char kCookieStateKey[] = "content::DocumentCookieState";

// The browser's interface, per document: a new document asks anew.
class CookieState : public base::SupportsUserData::Data {
 public:
  mojom::FrameCookies* Cookies(RenderFrame* frame) {
    if (!cookies_) {
      frame->GetBrowserInterface(cookies_.BindNewPipeAndPassReceiver());
    }
    return cookies_.get();
  }

 private:
  mojo::Remote<mojom::FrameCookies> cookies_;
};

CookieState& StateOf(RenderFrame* frame) {
  return frame->GetOrCreateDocumentData<CookieState>(kCookieStateKey);
}

// Tells the page graph of a read (with its `result`) or a write (with the
// text the page set).
void ReportCookieUse(RenderFrame* frame, const char* name, base::Value::List arguments,
                     std::optional<base::Value> result) {
  if (!probe::PageGraphAgentsExist() || probe::ScopedWebApiReport::InProgress()) {
    return;
  }
  probe::ScopedWebApiReport reporting;
  base::Value::Dict receiver;
  receiver.Set("cookie_url", frame->document_url().spec());
  probe::Dispatch(frame->probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->WebApiUsed(frame->document(), name, receiver, arguments, result);
  });
}

enum class CookieDocument { kIllegal, kCookieAverse, kOpaque, kOwn };

// What the receiver is to the frame: its document (whose cookies are the
// frame's), another document (which has none), or not a document.
CookieDocument Classify(RenderFrame* frame, script::ScriptArguments& args) {
  JSObject* receiver = args.Receiver();
  dom::Node* node = receiver ? script::DomWorld::UnwrapNode(receiver) : nullptr;
  if (!node || !node->IsDocument()) {
    return CookieDocument::kIllegal;
  }
  if (node != frame->document()) {
    return CookieDocument::kCookieAverse;
  }
  if (frame->security_origin().opaque()) {
    return CookieDocument::kOpaque;
  }
  return frame->document_url().SchemeIsHTTPOrHTTPS() ? CookieDocument::kOwn
                                                     : CookieDocument::kCookieAverse;
}

bool RefuseAccess(script::ScriptArguments& args, CookieDocument kind, bool set) {
  if (kind == CookieDocument::kIllegal) {
    return args.ThrowTypeError("Illegal invocation");
  }
  return script::idl::ThrowDomException(
      args.cx(), script::idl::DomExceptionName::kSecurityError,
      set ? "Failed to set the 'cookie' property on 'Document': Access is denied for this "
            "document."
          : "Failed to read the 'cookie' property from 'Document': Access is denied for this "
            "document.");
}

bool GetCookie(RenderFrame* frame, script::ScriptArguments& args) {
  const CookieDocument kind = Classify(frame, args);
  if (kind == CookieDocument::kIllegal || kind == CookieDocument::kOpaque) {
    return RefuseAccess(args, kind, /*set=*/false);
  }
  std::string cookies;
  if (kind == CookieDocument::kOwn && !StateOf(frame).Cookies(frame)->GetCookies(&cookies)) {
    cookies.clear();
  }
  if (kind == CookieDocument::kOwn) {
    ReportCookieUse(frame, "Document.cookie.get", base::Value::List(), base::Value(cookies));
  }
  args.Return(std::string_view(cookies));
  return true;
}

bool SetCookie(RenderFrame* frame, script::ScriptArguments& args) {
  const CookieDocument kind = Classify(frame, args);
  if (kind == CookieDocument::kIllegal || kind == CookieDocument::kOpaque) {
    return RefuseAccess(args, kind, /*set=*/true);
  }
  // The value is a DOMString: converting it may run the page's code.
  std::optional<std::string> line = args.DomStringAt(0);
  if (!line) {
    return false;
  }
  args.args().rval().setUndefined();
  if (kind != CookieDocument::kOwn) {
    return true;
  }
  base::Value::List arguments;
  arguments.Append(*line);
  ReportCookieUse(frame, "Document.cookie.set", std::move(arguments), std::nullopt);
  if (line->size() > kMaxDocumentCookieBytes) {
    return true;
  }
  bool stored = false;
  StateOf(frame).Cookies(frame)->SetCookie(*line, &stored);
  return true;
}

}  // namespace

bool InstallDocumentCookie(RenderFrame* frame, script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return false;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject document_prototype(cx, world->InterfacePrototype("Document"));
  if (!document_prototype) {
    return false;
  }
  const bool ok = context->DefineAccessor(document_prototype, "cookie",
                                          base::BindRepeating(&GetCookie, frame),
                                          base::BindRepeating(&SetCookie, frame));
  if (!ok) {
    JS_ClearPendingException(cx);
  }
  return ok;
}

}  // namespace content
