// The "Page" domain's page-graph commands in the renderer:
// "Page.generatePageGraph" answers with the GraphML of the inspected main
// frame, "Page.generatePageGraphNodeReport" with the report on one DOM
// node. Any other method is not found; a command the protocol cannot read
// is an error reply, never a dropped connection.
//
// Owned by its frame (goes in OnDestruct); renderer main thread.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_PAGE_GRAPH_DEVTOOLS_AGENT_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_PAGE_GRAPH_DEVTOOLS_AGENT_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "components/page_graph/common/mojom/page_graph.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "renderer/frame/render_frame_observer.h"

namespace page_graph {

// The protocol's reply to a command.
struct ProtocolResponse {
  static constexpr int kServerError = -32000;
  static constexpr int kInvalidParams = -32602;
  static constexpr int kMethodNotFound = -32601;
  static constexpr int kParseError = -32700;

  bool ok() const { return code == 0; }
  int code = 0;
  std::string message;
};

class PageGraphDevToolsAgent : public content::RenderFrameObserver,
                               public mojom::PageGraphDevTools {
 public:
  explicit PageGraphDevToolsAgent(content::RenderFrame* render_frame);

  // The agent methods behind the two commands.
  ProtocolResponse generatePageGraph(std::string* data);
  ProtocolResponse generatePageGraphNodeReport(int node_id, std::vector<std::string>* report);

  // The reply message to one command message.
  std::string HandleMessage(const std::string& message);

  // content::RenderFrameObserver:
  void OnDestruct() override;

  // mojom::PageGraphDevTools:
  void DispatchProtocolMessage(const std::string& message,
                               DispatchProtocolMessageCallback callback) override;
  void GenerateFrameGraph(GenerateFrameGraphCallback callback) override;
  void RecordBlockingRule(const std::string& url, const std::string& rule) override;

 private:
  ~PageGraphDevToolsAgent() override;
  void Bind(mojo::PendingReceiver<mojom::PageGraphDevTools> receiver);

  mojo::ReceiverSet<mojom::PageGraphDevTools> receivers_;
  base::WeakPtrFactory<PageGraphDevToolsAgent> weak_factory_{this};
};

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_PAGE_GRAPH_DEVTOOLS_AGENT_H_
