// The page graph of one frame: while the feature "PageGraph" is on, every
// frame gets a recorder, and everything the pages of its frame tree do (DOM
// changes, scripts, requests, storage, Web API and builtin use, console
// writes) becomes typed nodes and edges of one graph, who did what to
// whom. The graph is never pruned; it can be written as one GraphML
// document at any time, or summarised for one DOM node.
//
// Owned by its frame's data (goes right after the frame's observers heard
// OnDestruct); renderer main thread.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_PAGE_GRAPH_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_PAGE_GRAPH_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/page_graph/common/features.h"
#include "components/page_graph/renderer/graph_edge.h"
#include "components/page_graph/renderer/graph_node.h"
#include "components/page_graph/renderer/request_tracker.h"
#include "components/page_graph/renderer/skipped_events.h"
#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/frame/render_frame_observer.h"

namespace dom {
class Node;
}

namespace page_graph {

class ScriptNodeRegistry;

class PageGraph : public GraphItemContext,
                  public probe::PageGraphAgent,
                  public content::RenderFrameObserver {
 public:
  // Gives `frame` its recorder when the feature is on (asked once per
  // process).
  static void ProvideToFrame(content::RenderFrame* frame);
  // The frame's recorder, or null.
  static PageGraph* FromFrame(content::RenderFrame* frame);
  // The feature is asked again at the next frame.
  static void ResetFeatureStateForTesting();

  // The whole graph as one GraphML document. Element nodes make their
  // structure and listener edges as they write, so each export draws ids.
  std::string GenerateGraphML();
  // What was done to the DOM node and by whom, then the requests for the
  // resources it points to; nothing for an unknown id.
  void GenerateNodeReport(int32_t dom_node_id, std::vector<std::string>& report) const;

  // The shields' filter `rule` refused the load of `url`: an "ad filter"
  // node for the rule (one per rule) with a "filter" edge to the resource.
  // Nothing when the graph never saw a request for `url`.
  void RecordBlockingRule(const std::string& url, const std::string& rule);

  // GraphItemContext:
  uint64_t GetNextGraphItemId() override { return ++last_item_id_; }
  base::TimeTicks GetGraphStartTime() const override { return start_time_; }
  void AddGraphItem(std::unique_ptr<GraphItem> item) override;

  // probe::PageGraphAgent:
  void DocumentParsed(dom::Document* document) override;
  void NodeCreated(dom::Node* node) override;
  void NodeInserted(dom::Node* node) override;
  void NodeWillBeRemoved(dom::Node* node) override;
  void AttributeSet(dom::Element* element, std::string_view name,
                    std::string_view value) override;
  void AttributeRemoved(dom::Element* element, std::string_view name) override;
  void EventListenerAdded(dom::Node* target, std::string_view type, int32_t listener_id,
                          int32_t script_id) override;
  void EventListenerRemoved(dom::Node* target, std::string_view type, int32_t listener_id,
                            int32_t script_id) override;
  void ClassicScriptCompiled(dom::Document* document,
                             const probe::CompiledScript& script) override;
  void ModuleScriptCompiled(dom::Document* document,
                            const probe::CompiledScript& script) override;
  void EvalScriptCompiled(dom::Document* document,
                          const probe::CompiledScript& script) override;
  void AttributeHandlerCompiled(dom::Element* element, std::string_view name,
                                std::string_view source, int32_t script_id) override;
  void WillRunJavaScriptUrl(dom::Document* document, std::string_view url) override;
  void WillSendRequest(dom::Document* document, const probe::RequestInfo& request) override;
  void DidRedirectRequest(uint64_t request_id, std::string_view new_url,
                          const probe::ResponseInfo& response) override;
  void DidReceiveResponse(uint64_t request_id, const probe::ResponseInfo& response) override;
  void DidReceiveData(uint64_t request_id, std::string_view data) override;
  void DidFinishLoading(uint64_t request_id, int64_t encoded_data_length) override;
  void DidFailLoading(uint64_t request_id, int32_t net_error) override;
  void DidBlockRequest(uint64_t request_id, std::string_view rule) override;
  void DocumentRequestStarted(uint64_t request_id, std::string_view url,
                              probe::FrameKind frame_kind) override;
  void DocumentRequestFinished(dom::Document* document, uint64_t request_id,
                               int64_t encoded_data_length) override;
  void DidCommitLoad(dom::Document* document) override;
  void WebApiUsed(dom::Document* document, std::string_view name,
                  const base::Value::Dict& receiver_data, const base::Value::List& args,
                  const std::optional<base::Value>& result) override;
  void BuiltInCalled(dom::Document* document, std::string_view name,
                     const std::vector<std::string>& args,
                     const std::optional<std::string>& result) override;
  void ConsoleMessageAdded(dom::Document* document,
                           const probe::ConsoleMessage& message) override;

  // content::RenderFrameObserver:
  void OnDestruct() override;
  // The page's world gets the builtins that report their calls.
  void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) override;

  // What the tests look at.
  const std::vector<Node*>& nodes() const { return nodes_; }
  const std::vector<Edge*>& edges() const { return edges_; }
  size_t item_count() const { return items_.size(); }
  const RequestTracker& request_tracker() const { return request_tracker_; }
  // What the page made the recorder leave out, by kind.
  const SkippedEventCounts& skipped_events() const { return skipped_events_; }

  ~PageGraph() override;

 private:
  explicit PageGraph(content::RenderFrame* frame);

  struct ExecutionContextNodes {
    ParserNode* parser = nullptr;
    ExtensionsNode* extensions = nullptr;
  };

  void AddFixedNodes();
  // The registrations.
  void NodeFullyCreated(dom::Node* node);
  void RegisterDocumentNodeCreated(dom::Document* document);
  void RegisterHTMLTextNodeCreated(dom::Node* node);
  void RegisterHTMLElementNodeCreated(dom::Node* node);
  void RegisterScriptCompilation(dom::Document* document, int32_t script_id,
                                 const ScriptData& data);
  void RegisterStorageRead(dom::Document* document, const std::string& key,
                           const base::Value& value, StorageLocation location);
  void RegisterStorageWrite(dom::Document* document, const std::string& key,
                            const base::Value& value, StorageLocation location);
  void RegisterWebAPICall(dom::Document* document, std::string_view method,
                          const base::Value::List& args);
  void RegisterJSBuiltInCall(dom::Document* document, std::string_view name,
                             const base::Value::List& args);
  void RegisterJSBuiltInResponse(dom::Document* document, std::string_view name,
                                 const base::Value& result);

  // Lookups.
  HTMLElementNode* GetHTMLElementNode(dom::Node* node);
  HTMLElementNode* GetHTMLElementNodeById(int32_t dom_node_id);
  HTMLNode* GetHTMLNode(int32_t dom_node_id);
  // The script running in `document`'s context, else its parser; the
  // extensions node for a script of no page (the embedder's).
  Node* GetCurrentActingNode(dom::Document* document);
  ScriptNode* GetCurrentScriptNode(dom::Document* document);
  // Where in `script`'s source the innermost frame is (its character
  // offset), 0 when that frame is not the script's own.
  int32_t CurrentScriptPosition(const ScriptNode* script) const;
  ScriptNode* GetScriptNode(int32_t script_id);
  ExecutionContextNodes* NodesOf(dom::Document* document);
  ResourceNode* GetOrCreateResourceNode(const std::string& url);
  JSWebAPINode* GetOrCreateWebAPINode(std::string_view name);
  JSBuiltinNode* GetOrCreateJSBuiltinNode(std::string_view name);
  StorageNode* StorageNodeOf(StorageLocation location);
  static dom::Document* DocumentOf(dom::Node* node);
  static int32_t FrameIdOf(dom::Document* document);
  uint64_t isolate_key() const;
  bool IsRootFrame() const;

  // Kept: the frame clears its observers' pointer before they go.
  content::RenderFrame* const frame_;
  // The renderer's, which outlive every frame.
  ScriptNodeRegistry& script_nodes_;
  struct RendererRecorders;
  RendererRecorders& renderer_recorders_;
  const base::TimeTicks start_time_;
  const int32_t graph_frame_id_;
  uint64_t last_item_id_ = 0;
  // Before the tracker, which counts into it.
  SkippedEventCounts skipped_events_;
  RequestTracker request_tracker_;
  std::vector<std::unique_ptr<GraphItem>> items_;
  std::vector<Edge*> edges_;
  std::vector<Node*> nodes_;
  std::map<int32_t, ExecutionContextNodes> context_nodes_;
  // DOM nodes made while no document of theirs was registered yet.
  std::map<int32_t, HTMLElementNode*> element_nodes_;
  std::map<int32_t, HTMLTextNode*> text_nodes_;
  std::map<std::string, ResourceNode*> resource_nodes_;
  std::map<std::string, JSWebAPINode*, std::less<>> web_api_nodes_;
  std::map<std::string, JSBuiltinNode*, std::less<>> builtin_nodes_;
  // javascript: URL sources by document id, waiting for their compilation.
  std::map<int32_t, std::vector<std::pair<std::string, int32_t>>> javascript_url_sources_;
  std::map<uint64_t, int32_t> request_frame_ids_;
  std::map<std::string, AdFilterNode*> filter_nodes_;
  std::string graph_url_;
  ShieldsNode* shields_node_ = nullptr;
  ShieldNode* ad_shield_ = nullptr;
  StorageCookieJarNode* cookie_jar_ = nullptr;
  StorageLocalStorageNode* local_storage_ = nullptr;
  StorageSessionStorageNode* session_storage_ = nullptr;
  // Last member: the recorder leaves the sink before anything else goes.
  std::unique_ptr<probe::PageGraphAgentRegistration> sink_registration_;
};

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_PAGE_GRAPH_H_
