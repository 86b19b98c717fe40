// One frame of a tab: the main frame or a sub-frame, with the document it
// last committed. Owned by its WebContents; lives on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/network/public/cpp/websocket.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class BrowserContext;
class WebContents;

class RenderFrameHost {
 public:
  RenderFrameHost(WebContents* web_contents, RenderFrameHost* parent, int frame_tree_node_id,
                  int process_id);
  RenderFrameHost(const RenderFrameHost&) = delete;
  RenderFrameHost& operator=(const RenderFrameHost&) = delete;
  ~RenderFrameHost();

  // Unique in the process, never 0, never reused.
  int GetFrameTreeNodeId() const { return frame_tree_node_id_; }
  // The id of the renderer "process" the frame's documents run in.
  int GetProcessId() const { return process_id_; }
  // Null for the main frame.
  RenderFrameHost* GetParent() const { return parent_; }
  bool IsInPrimaryMainFrame() const { return parent_ == nullptr; }
  WebContents* GetWebContents() const { return web_contents_; }
  BrowserContext* GetBrowserContext() const;

  // Empty (and an opaque origin) until a document commits.
  const GURL& GetLastCommittedURL() const { return last_committed_url_; }
  const url::Origin& GetLastCommittedOrigin() const { return last_committed_origin_; }

  // The content layer's navigation commits a document (or, with
  // `is_error_page`, an error page in its place).
  void DidCommitNavigation(const GURL& url);
  void DidCommitNavigation(const GURL& url, int64_t navigation_id, bool is_error_page);
  // The id of the navigation whose document the frame shows; 0 before one.
  int64_t GetLastCommittedNavigationId() const { return last_committed_navigation_id_; }
  bool IsErrorDocument() const { return is_error_document_; }

  // Opens a WebSocket for the frame's document, through the content
  // browser client when it intercepts the frame's WebSockets, else straight
  // through the network (the handshake then lives as long as the frame).
  // `handshake_client` must outlive the frame.
  void CreateWebSocket(const GURL& url, const std::optional<std::string>& user_agent,
                       network::mojom::WebSocketHandshakeClient* handshake_client);

 private:
  WebContents* const web_contents_;
  RenderFrameHost* const parent_;
  const int frame_tree_node_id_;
  const int process_id_;
  GURL last_committed_url_;
  url::Origin last_committed_origin_;
  int64_t last_committed_navigation_id_ = 0;
  bool is_error_document_ = false;
  std::vector<std::unique_ptr<network::WebSocketHandshake>> websocket_handshakes_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
