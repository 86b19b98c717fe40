/*
 * Sends a frame's renderer a request for its DOM details and turns the mojo answer into the
 * report's own node type. Request opens a pipe, binds the frame's ids and the caller's reply into
 * OnDomDetails, and stores the connection; OnDomDetails converts the nodes, resolves iframes to
 * frame tree nodes and runs the reply.
 */
#include "components/talvex_safe_browsing/content/browser/threat_dom_details_request.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/stringprintf.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace talvex_safe_browsing {
namespace {

// Takes ids instead of a frame pointer, because the frame may be gone when the answer arrives.
// Null nodes and null attributes are skipped, not treated as errors.
void OnDomDetails(int render_process_id, int frame_tree_node_id, ThreatDomReply reply,
                  std::vector<mojom::ThreatDOMDetailsNodePtr> nodes) {
  std::vector<ThreatDomNode> converted;
  std::map<std::string, int> iframe_map;
  for (const mojom::ThreatDOMDetailsNodePtr& node : nodes) {
    if (!node) {
      continue;
    }
    ThreatDomNode& out = converted.emplace_back();
    out.node_id = node->node_id;
    out.url = node->url;
    out.tag_name = node->tag_name;
    out.parent = node->parent;
    out.parent_node_id = node->parent_node_id;
    out.children = node->children;
    for (const mojom::AttributeNameValuePtr& attribute : node->attributes) {
      if (attribute) {
        out.attributes.emplace_back(attribute->name, attribute->value);
      }
    }
    out.inner_html = node->inner_html;
    // An iframe names the frame it holds by a token of the sender's process.
    if (node->child_frame_token) {
      const ::tarnel::mojom::FrameToken& token = *node->child_frame_token;
      const base::UnguessableToken& value = token.is_local_frame_token()
                                                ? token.get_local_frame_token()->value
                                                : token.get_remote_frame_token()->value;
      // The lookup can fail, for instance when the child frame has gone since the renderer
      // answered. The element then stays in the node list but gets no map entry.
      if (content::RenderFrameHost* child =
              content::RenderFrameHost::FromFrameToken(render_process_id, value)) {
        // Node 12 in the frame with tree node id 7 gets the key "7-12"; the prefix keeps equal
        // node ids of different frames apart.
        iframe_map[base::StringPrintf("%d-%d", frame_tree_node_id, node->node_id)] =
            child->GetFrameTreeNodeId();
      }
    }
  }
  std::move(reply).Run(std::move(converted), std::move(iframe_map));
}

}  // namespace

struct ThreatDomDetailsRequests::Connection {
  mojo::Remote<mojom::ThreatReporter> reporter;
};

ThreatDomDetailsRequests::ThreatDomDetailsRequests() = default;
ThreatDomDetailsRequests::~ThreatDomDetailsRequests() = default;

void ThreatDomDetailsRequests::Request(content::RenderFrameHost* frame, ThreatDomReply reply) {
  if (!frame || !frame->HasRenderer()) {
    // The reply is dropped without being run, so a caller must not wait for it.
    return;
  }
  auto connection = std::make_unique<Connection>();
  frame->GetRemoteAssociatedInterface(connection->reporter.BindNewPipeAndPassReceiver());
  connection->reporter->GetThreatDOMDetails(base::BindOnce(
      &OnDomDetails, frame->GetProcessId(), frame->GetFrameTreeNodeId(), std::move(reply)));
  // Storing the connection keeps the pipe open past this call; letting it go here would close the
  // pipe and drop the pending reply.
  connections_.push_back(std::move(connection));
}

}  // namespace talvex_safe_browsing
