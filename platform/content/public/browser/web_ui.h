// An internal page shown in a tab: its controller, the interfaces the
// page's main frame may bind (the page handlers the controller offers) and
// the message handlers that answer the page's plain messages. The tab
// makes one when a main-frame navigation to a "redoze://" URL starts, keeps
// it when that navigation commits and drops it when another document
// commits.
//
// The page's script sends named messages (`redoze.send(name, [args])`)
// over a connection only the page's own committed main-frame document may
// open; each runs the callback a handler registered under its name, and
// handlers call back into the page through the same connection. Messages
// of no registered name, or that arrive after the page's document went,
// are dropped.
//
// Owned by its WebContents; lives on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "content/common/web_ui.mojom.h"
#include "content/public/common/interface_registry.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

namespace content {

class RenderFrameHost;
class WebContents;
class WebUIController;
class WebUIMessageHandler;

class WebUI : public mojom::WebUIHost {
 public:
  // What the page's script may use: the interface bridge to the
  // controller's page handlers, and plain messages. Both by default; a
  // controller that talks over message pipes only takes the messages away.
  enum Bindings : int {
    kBindingsMojo = 1 << 0,
    kBindingsMessages = 1 << 1,
  };
  using MessageCallback = base::RepeatingCallback<void(const base::Value::List&)>;

  // The page of `url` in `web_contents`; null when `url` is not an internal
  // page or the installed factory makes no controller for it.
  static std::unique_ptr<WebUI> CreateForURL(WebContents* web_contents, const GURL& url);

  WebUI(WebContents* web_contents, const GURL& url);
  WebUI(const WebUI&) = delete;
  WebUI& operator=(const WebUI&) = delete;
  ~WebUI() override;

  WebContents* GetWebContents() const { return web_contents_; }
  WebUIController* GetController() const { return controller_.get(); }
  const GURL& url() const { return url_; }

  // Where the controller offers its page handlers; the page's main frame
  // binds from it before the embedder's binders.
  InterfaceRegistry& interfaces() { return interfaces_; }

  int GetBindings() const { return bindings_; }
  void SetBindings(int bindings) { bindings_ = bindings; }

  // Takes `handler`, which registers its messages now.
  void AddMessageHandler(std::unique_ptr<WebUIMessageHandler> handler);
  const std::vector<std::unique_ptr<WebUIMessageHandler>>& GetHandlersForTesting() const {
    return handlers_;
  }
  // `callback` answers the page's messages named `message`; a second
  // registration of a name replaces the first.
  void RegisterMessageCallback(std::string_view message, MessageCallback callback);
  // Runs the callback registered for `message`; an unknown name is logged
  // and dropped.
  void ProcessWebUIMessage(const GURL& source_url, const std::string& message,
                           base::Value::List arguments);

  // Whether the page's document is there to call (it opened its message
  // connection and has not gone).
  bool CanCallJavascript() const;
  // Calls the page's function at `function_name` with `arguments`, whether
  // or not a handler allowed it (handlers use their own checked calls);
  // dropped when the page cannot be called or the name is no function path.
  void CallJavascriptFunctionUnsafe(std::string_view function_name, base::Value::List arguments);

  // The page's message connection, from `frame`: the tab's main frame
  // showing this page's document (RenderFrameHost checked it). A new
  // connection replaces the old one; calls into the page end until the
  // new document hands over its end.
  void BindWebUIHost(RenderFrameHost* frame, mojo::PendingReceiver<mojom::WebUIHost> receiver);

  // mojom::WebUIHost:
  void SetPage(mojo::PendingRemote<mojom::WebUIPage> page) override;
  void Send(const std::string& message, base::Value::List arguments) override;

 private:
  // The page's document went (or another took its connection): every
  // handler's calls into the page end.
  void OnPageGone();
  void DisallowJavascriptOnAllHandlers();
  // Whether the message connection still belongs to the page's document.
  bool IsFromCommittedPage() const;

  WebContents* const web_contents_;
  const GURL url_;
  InterfaceRegistry interfaces_;
  int bindings_ = kBindingsMojo | kBindingsMessages;
  std::unique_ptr<WebUIController> controller_;
  std::vector<std::unique_ptr<WebUIMessageHandler>> handlers_;
  std::map<std::string, MessageCallback, std::less<>> message_callbacks_;
  mojo::Receiver<mojom::WebUIHost> host_receiver_{this};
  mojo::Remote<mojom::WebUIPage> page_;
  // The frame and document the connection was opened from.
  int host_process_id_ = -1;
  int host_frame_id_ = -1;
  int64_t host_navigation_id_ = 0;
  bool page_set_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<WebUI> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_H_
