/*
 * Answers reads and writes of document.cookie by asking the browser over a mojo pipe kept in the
 * frame's document data. ThisCookieDocument first sorts the receiver into a CookieDocument kind.
 * The getter and setter then act on that kind: they throw for an opaque origin, read empty or drop
 * the write for a cookie-averse document, and otherwise report to the page graph and call the
 * browser.
 */
#include "renderer/frame/cookie_binding.h"

#include <jsapi.h>

#include <optional>
#include <string>
#include <utility>

#include "base/supports_user_data.h"
#include "base/values.h"
#include "content/common/frame_cookies.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

constexpr char kCookieStateKey[] = "content::DocumentCookieState";

// The browser's interface, per document: a new document asks anew.
class CookieState : public base::SupportsUserData::Data {
 public:
  mojom::FrameCookies* Cookies(RenderFrame* frame) {
    // Bound on first use, so a document whose scripts never touch cookies opens no pipe; later
    // calls reuse the same remote.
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
  // Inside another scoped report nothing is sent, so a cookie access made while one is in progress
  // adds no second record.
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

}  // namespace

CookieReceiver ThisCookieDocument(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node =
      args.thisv().isObject() ? script::DomWorld::UnwrapNode(&args.thisv().toObject()) : nullptr;
  if (!node || !node->IsDocument()) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return {};
  }
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    return {};
  }
  // Another document (one the page made) has no browsing context.
  if (node != frame->document()) {
    return {frame, CookieDocument::kCookieAverse};
  }
  // Tested before the scheme, so an http document with an opaque origin throws instead of reaching
  // the jar. Tested after the identity check, so a document made by script in such a frame still
  // reads empty.
  if (frame->security_origin().opaque()) {
    return {frame, CookieDocument::kOpaque};
  }
  return {frame, frame->document_url().SchemeIsHTTPOrHTTPS() ? CookieDocument::kOwn
                                                             : CookieDocument::kCookieAverse};
}

bool DocumentCookie(JSContext* cx, JS::CallArgs& args, const CookieReceiver& self) {
  if (self.kind == CookieDocument::kOpaque) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kSecurityError,
        "Failed to read the 'cookie' property from 'Document': Access is denied for this "
        "document.");
  }
  std::string cookies;
  if (self.kind == CookieDocument::kOwn) {
    // Waits for the browser's reply. A failed call becomes an empty string, so script sees no
    // cookies rather than an exception, and the report below records that same empty result.
    if (!StateOf(self.frame).Cookies(self.frame)->GetCookies(&cookies)) {
      cookies.clear();
    }
    ReportCookieUse(self.frame, "Document.cookie.get", base::Value::List(),
                    base::Value(cookies));
  }
  return script::ReturnString(cx, args, cookies);
}

bool SetDocumentCookie(JSContext* cx, JS::CallArgs& args, const CookieReceiver& self,
                       const std::string& line) {
  if (self.kind == CookieDocument::kOpaque) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kSecurityError,
        "Failed to set the 'cookie' property on 'Document': Access is denied for this "
        "document.");
  }
  args.rval().setUndefined();
  if (self.kind != CookieDocument::kOwn) {
    return true;
  }
  base::Value::List arguments;
  arguments.Append(line);
  // Reported before the length check, so a text of 8193 bytes shows in the page graph though it
  // never goes to the browser; one of 8192 bytes goes on to it.
  ReportCookieUse(self.frame, "Document.cookie.set", std::move(arguments), std::nullopt);
  if (line.size() > kMaxDocumentCookieBytes) {
    return true;
  }
  bool stored = false;
  StateOf(self.frame).Cookies(self.frame)->SetCookie(line, &stored);
  return true;
}

}  // namespace content
