// Runs the extension function calls of a browser context's pages and
// extensions. Each connection is bound by the browser with the caller it
// stands for, so a caller cannot speak for another. A frame's connection
// stands for whatever document the frame holds when a call or an event
// arrives (its URL, and the extension a "redoze-extension://" URL names
// while that extension is enabled): a connection kept across a navigation
// has the new document's rights, not the old one's. A call is checked
// against the feature row that governs the function, then its arguments
// against the function's schema; arguments that do not match are a bad
// message that closes the caller's connection and ends the renderer that
// sent them.
//
// It is also the context's event router: listeners registered over a
// caller's connection hear broadcast events that the caller's rows admit.
// A frame holds at most kMaxListenersPerFrame listeners over all of its
// connections, and at most kMaxConnectionsPerFrame connections (a caller
// that is no frame's, kMaxListenersPerConnection per connection); one more
// is a bad message that ends the frame's renderer.
//
// The browser context's user data; UI thread.
#ifndef EXTENSIONS_BROWSER_EXTENSION_FUNCTION_DISPATCHER_H_
#define EXTENSIONS_BROWSER_EXTENSION_FUNCTION_DISPATCHER_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/supports_user_data.h"
#include "extensions/browser/extension_function.h"
#include "extensions/common/extension.h"
#include "extensions/common/features/feature.h"
#include "extensions/common/mojom/extension_function_dispatcher.mojom.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
class RenderFrameHost;
}

namespace extensions {

// The error of a call that its feature rows do not allow, or of a function
// nobody registered.
inline constexpr char kAccessDeniedError[] = "Access to extension API denied.";
// The scheme of extensions' own documents.
inline constexpr char kExtensionScheme[] = "redoze-extension";

class ExtensionFunctionDispatcher : public mojom::ExtensionFunctionDispatcher,
                                    public base::SupportsUserData::Data {
 public:
  struct Caller {
    Caller();
    Caller(const Caller&);
    Caller& operator=(const Caller&);
    ~Caller();

    // Null for a page that is no extension's.
    scoped_refptr<const Extension> extension;
    ContextType context = ContextType::kWebPage;
    GURL url;
    // The calling document's frame (its renderer's id and its frame tree
    // node id); 0 for a caller that is no frame's.
    int render_process_id = 0;
    int render_frame_id = 0;
    // Whether the fields above are read again from the frame's current
    // document at each call (BindForFrame).
    bool follows_frame = false;
  };

  // Listeners one connection of a caller that is no frame's may register.
  static constexpr size_t kMaxListenersPerConnection = 64;
  // Listeners one frame may register over all of its connections: its
  // document listens once per event name.
  static constexpr size_t kMaxListenersPerFrame = 64;
  // Connections one frame may hold at once: its documents' (one each, an
  // old and a new one across a navigation), with room to spare.
  static constexpr size_t kMaxConnectionsPerFrame = 8;

  // What the browser knows of `frame`'s current document as a caller: the
  // extension of a "redoze-extension://" document (privileged extension
  // context; a web page when that extension is not enabled), web UI for
  // the browser's own "redoze://" pages, else a web page.
  static Caller CallerForFrame(content::RenderFrameHost* frame);

  // The context's dispatcher, made on first use.
  static ExtensionFunctionDispatcher* ForBrowserContext(content::BrowserContext* context);

  ExtensionFunctionDispatcher(const ExtensionFunctionDispatcher&) = delete;
  ExtensionFunctionDispatcher& operator=(const ExtensionFunctionDispatcher&) = delete;
  ~ExtensionFunctionDispatcher() override;

  void Bind(mojo::PendingReceiver<mojom::ExtensionFunctionDispatcher> receiver, Caller caller);
  // A frame's connection: its caller follows the frame's document.
  void BindForFrame(mojo::PendingReceiver<mojom::ExtensionFunctionDispatcher> receiver,
                    content::RenderFrameHost* frame);

  // mojom::ExtensionFunctionDispatcher:
  void Request(mojom::RequestParamsPtr params, RequestCallback callback) override;
  void AddEventListener(const std::string& event_name,
                        mojo::PendingRemote<mojom::EventListener> listener) override;
  void DescribeNamespace(const std::string& name, DescribeNamespaceCallback callback) override;

  // Sends the event to every listener of its name whose caller the
  // governing row (the event's own, else its namespace's) admits; answers
  // how many got it.
  size_t BroadcastEvent(const std::string& event_name, const base::Value::List& arguments);
  // The same, only to the listeners of extensions `admit` answers yes for.
  size_t BroadcastEvent(const std::string& event_name, const base::Value::List& arguments,
                        const base::RepeatingCallback<bool(const Extension*)>& admit);

  base::WeakPtr<ExtensionFunctionDispatcher> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  explicit ExtensionFunctionDispatcher(content::BrowserContext* context);
  static void OnResponse(RequestCallback callback, ExtensionFunction::ResponseType type,
                         base::Value::List arguments, const std::string& error);

  struct Listener {
    std::string event_name;
    Caller caller;
    mojo::ReceiverId connection = 0;
    mojo::Remote<mojom::EventListener> remote;
  };

  // The caller as of now: a frame's as its current document says; none
  // when the frame has gone.
  static std::optional<Caller> CurrentCaller(const Caller& bound);

  void OnConnectionClosed(mojo::ReceiverId connection);

  content::BrowserContext* const browser_context_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  // The frame (renderer id, frame tree node id) of each open connection
  // made by BindForFrame.
  std::map<mojo::ReceiverId, std::pair<int, int>> connection_frames_;
  mojo::ReceiverSet<mojom::ExtensionFunctionDispatcher, Caller> receivers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ExtensionFunctionDispatcher> weak_factory_{this};
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_FUNCTION_DISPATCHER_H_
