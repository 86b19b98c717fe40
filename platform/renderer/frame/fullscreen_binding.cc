/*
 * Keeps one full-screen state per document and lets page script and the browser's own controls
 * change it. The functions at the end find the frame of the current world, fetch the state stored
 * with the frame's document and call Request() or Exit() on it. The state asks the browser over
 * mojo when a first element goes in, and passes along a pipe through which the browser can end
 * full screen later. Failures travel as short reason strings that become the page's TypeErrors,
 * while events are posted so that they fire after the call.
 */
#include "renderer/frame/fullscreen_binding.h"

#include <jsapi.h>
#include <js/Promise.h>

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "base/task/single_thread_task_runner.h"
#include "content/common/fullscreen.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

constexpr char kFullscreenKey[] = "content::DocumentFullscreen";

// Why a request fails (each becomes the page's TypeError).
constexpr char kNotConnected[] = "NotConnected";
constexpr char kNotAllowed[] = "NotAllowed";
constexpr char kDisallowedFrame[] = "DisallowedFrame";
constexpr char kRefused[] = "Refused";

// The full-screen state of one document.
class DocumentFullscreen : public base::SupportsUserData::Data,
                           public mojom::FullscreenClient,
                           public dom::DocumentObserver {
 public:
  ~DocumentFullscreen() override {
    if (document_) {
      document_->RemoveObserver(this);
    }
  }

  // Runs on each lookup through FullscreenOf(), but attaches to the document once: document_ stays
  // set afterwards, so the observer is not added twice. While the frame has no document this does
  // nothing more, and a later call tries again.
  void set_frame(RenderFrame* frame) {
    frame_ = frame;
    if (!document_ && frame->document()) {
      document_ = frame->document();
      document_->AddObserver(this);
    }
  }

  dom::Element* element() const { return element_.get(); }

  // "" when `element` is now full screen, else the reason it is not.
  std::string Request(dom::Element* element, bool browser_initiated) {
    // The order matters: the activation is consumed after the element and frame checks have
    // passed, so a request for a detached element or from a child frame leaves the user's gesture
    // unspent. Each failure also queues fullscreenerror at the element.
    if (!element->IsConnected() || element->document() != document_.get()) {
      return Fail(element, kNotConnected);
    }
    if (!frame_->IsMainFrame()) {
      return Fail(element, kDisallowedFrame);
    }
    if (!browser_initiated && !frame_->ConsumeTransientUserActivation()) {
      return Fail(element, kNotAllowed);
    }
    // A repeated request for the current element succeeds without a new event, though a page's
    // request has spent its activation by now.
    if (element_.get() == element) {
      return "";
    }
    // The browser is asked when nothing is in full screen yet. With A in full screen, a request
    // for B skips this block, keeps the same pipe and just swaps the element.
    if (!element_) {
      mojo::PendingRemote<mojom::FullscreenClient> client = receiver_.BindNewPipeAndPassRemote();
      bool granted = false;
      // The call waits for its answer in `granted` and returns false when the pipe breaks; both
      // count as a refusal. The receiver is reset then, because the next request binds it again
      // and mojo does not allow binding a bound receiver.
      if (!Host()->EnterFullscreen(std::move(client), &granted) || !granted) {
        receiver_.reset();
        return Fail(element, kRefused);
      }
    }
    // The previous element (if any) hands full screen on to this one.
    scoped_refptr<dom::Element> previous = std::move(element_);
    element_ = element;
    // With A handing over to B, A's event is queued before B's, so listeners hear of them in that
    // order.
    if (previous) {
      Queue(previous.get(), "fullscreenchange");
    }
    Queue(element, "fullscreenchange");
    return "";
  }

  // False when the document has no element in full screen.
  bool Exit() {
    if (!element_) {
      return false;
    }
    if (host_) {
      host_->ExitFullscreen();
    }
    // Does not wait for the browser's answer. Left() drops the receiver, so a late
    // ExitedByBrowser() cannot end a later session.
    Left();
    return true;
  }

  // mojom::FullscreenClient:
  void ExitedByBrowser() override { Left(); }

  // dom::DocumentObserver: the element taken out of the tree ends full
  // screen (checked once the script that moved it is done).
  void OnMutation(const dom::MutationRecord& record) override {
    // The removed nodes are not compared with the element, as it may sit deep inside what was
    // removed. check_pending_ folds a burst of removals into one posted check: an element taken
    // out and put back by the same script is connected again by then and stays full screen.
    if (record.type != dom::MutationRecord::Type::kChildList || !record.removed || !element_ ||
        check_pending_) {
      return;
    }
    check_pending_ = true;
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&DocumentFullscreen::OnMaybeRemoved, weak_factory_.GetWeakPtr()));
  }

 private:
  mojom::FullscreenHost* Host() {
    if (!host_) {
      frame_->GetBrowserInterface(host_.BindNewPipeAndPassReceiver());
    }
    return host_.get();
  }

  std::string Fail(dom::Element* element, const char* reason) {
    Queue(element, "fullscreenerror");
    return reason;
  }

  // Full screen is over: the element hears of it (or the document, when
  // the element is no longer in it).
  void Left() {
    // Moving the reference out empties element_, and the local one keeps the element alive until
    // its event is queued. A second call finds nothing and queues no event.
    scoped_refptr<dom::Element> left = std::move(element_);
    receiver_.reset();
    if (!left) {
      return;
    }
    if (left->IsConnected()) {
      Queue(left.get(), "fullscreenchange");
    } else {
      Queue(document_.get(), "fullscreenchange");
    }
  }

  void OnMaybeRemoved() {
    check_pending_ = false;
    if (element_ && !element_->IsConnected()) {
      Exit();
    }
  }

  // Events fire from a task of their own, after the call that caused them.
  void Queue(dom::Node* target, const char* type) {
    // The weak pointer drops the event when this state goes away first; the task holds its own
    // reference to the target.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&DocumentFullscreen::Fire, weak_factory_.GetWeakPtr(),
                                  scoped_refptr<dom::Node>(target), std::string(type)));
  }

  void Fire(scoped_refptr<dom::Node> target, const std::string& type) {
    // The main world is looked up when the task runs, not when it was queued. Without one the
    // event is dropped.
    script::ScriptContext* context = frame_->MainWorldContext();
    if (script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr) {
      world->DispatchEvent(target.get(), type);
    }
  }

  RenderFrame* frame_ = nullptr;
  scoped_refptr<dom::Document> document_;
  scoped_refptr<dom::Element> element_;
  bool check_pending_ = false;
  mojo::Remote<mojom::FullscreenHost> host_;
  mojo::Receiver<mojom::FullscreenClient> receiver_{this};
  // Declared last, so it is destroyed first and pending tasks lose their pointer before the other
  // fields go.
  base::WeakPtrFactory<DocumentFullscreen> weak_factory_{this};
};

DocumentFullscreen& FullscreenOf(RenderFrame* frame) {
  DocumentFullscreen& state = frame->GetOrCreateDocumentData<DocumentFullscreen>(kFullscreenKey);
  state.set_frame(frame);
  return state;
}

// What the page's rejection says of a failed request.
const char* RequestFailure(const std::string& reason) {
  if (reason == kNotConnected) {
    return "The element is not connected to its document.";
  }
  if (reason == kNotAllowed) {
    return "Permissions check failed: API can only be initiated by a user gesture.";
  }
  if (reason == kDisallowedFrame) {
    return "Disallowed by permissions policy.";
  }
  return "The browser refused to enter full screen.";
}

bool ReturnResolved(JSContext* cx, JS::CallArgs& args) {
  // This is the engine's own Promise.resolve, so one that the page put in its place is not called.
  JSObject* promise = JS::CallOriginalPromiseResolve(cx, JS::UndefinedHandleValue);
  if (!promise) {
    return false;
  }
  args.rval().setObject(*promise);
  return true;
}

}  // namespace

std::string RequestFullscreenFromBrowser(RenderFrame* frame, dom::Element* element) {
  return FullscreenOf(frame).Request(element, /*browser_initiated=*/true);
}

bool ElementRequestFullscreen(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                              const script::FullscreenOptions&) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    return false;
  }
  const std::string reason = FullscreenOf(frame).Request(element, /*browser_initiated=*/false);
  if (!reason.empty()) {
    // The glue makes the failure the promise's rejection.
    return script::ThrowError(cx, JSEXN_TYPEERR,
                              std::string("Failed to execute 'requestFullscreen' on 'Element': ") +
                                  RequestFailure(reason));
  }
  return ReturnResolved(cx, args);
}

bool DocumentFullscreenEnabled(JSContext* cx, JS::CallArgs& args, dom::Node* document) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    return false;
  }
  args.rval().setBoolean(document == frame->document() && frame->IsMainFrame());
  return true;
}

bool DocumentFullscreenElement(JSContext* cx, JS::CallArgs& args, dom::Node* document) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    return false;
  }
  // A document that is not the frame's reads as null. An element that exists but cannot be wrapped
  // is a failure, not a null.
  dom::Element* element = document == frame->document() ? FullscreenOf(frame).element() : nullptr;
  script::DomWorld* world = script::DomWorld::FromCurrentRealm(cx);
  JSObject* wrapper = element && world ? world->Wrap(element) : nullptr;
  if (element && !wrapper) {
    return false;
  }
  args.rval().setObjectOrNull(wrapper);
  return true;
}

bool DocumentFullscreen(JSContext* cx, JS::CallArgs& args, dom::Node* document) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    return false;
  }
  args.rval().setBoolean(document == frame->document() && FullscreenOf(frame).element());
  return true;
}

bool DocumentExitFullscreen(JSContext* cx, JS::CallArgs& args, dom::Node* document) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    return false;
  }
  // The document is compared first, so a call on another document cannot end this one's full
  // screen.
  if (document != frame->document() || !FullscreenOf(frame).Exit()) {
    return script::ThrowError(cx, JSEXN_TYPEERR,
                              "Failed to execute 'exitFullscreen' on 'Document': "
                              "Document not active");
  }
  return ReturnResolved(cx, args);
}

}  // namespace content
