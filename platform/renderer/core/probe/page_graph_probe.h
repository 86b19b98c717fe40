// The page graph's probe points: the places where the renderer tells the
// embedder's recorders what a page did. Each frame keeps one `ProbeSink`;
// the embedder adds its recorders (`PageGraphAgent`) to it, and the DOM,
// the script layer and the frame's loads report through the sink of the
// frame in which the event happened. A probe site tests one process-wide
// flag first, so a process without recorders pays one load per event.
//
// Renderer main thread, apart from the flag and the agent count.
#ifndef RENDERER_CORE_PROBE_PAGE_GRAPH_PROBE_H_
#define RENDERER_CORE_PROBE_PAGE_GRAPH_PROBE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/values.h"

namespace dom {
class Document;
class Element;
class Node;
}  // namespace dom

namespace probe {

// Where a compiled script came from.
enum class ScriptLocation : int32_t {
  kUnknown = 0,
  kExternalFile = 1,
  kInline = 2,
  kInlineInsideDocumentWrite = 3,
  kInlineInsideGeneratedElement = 4,
  kInternal = 5,
  kJavaScriptUrl = 6,
  kEvalForScheduledAction = 7,
  kInspector = 8,
};

// What the script layer knows of a classic script it compiled.
struct CompiledScript {
  int32_t script_id = 0;
  std::string source;
  // The script's own URL (empty for inline scripts) and the document's.
  std::string url;
  std::string base_url;
  ScriptLocation location = ScriptLocation::kUnknown;
  // The element that supplied it (0: none) and the script that ran it
  // (0: none).
  int32_t dom_node_id = 0;
  int32_t parent_script_id = 0;
};

// Whose navigation a document request is.
enum class FrameKind { kMainFrame, kSubFrame };

// Who started a subresource load.
struct RequestInitiator {
  // "fetch", "xmlhttprequest", "css", "link", ... or empty.
  std::string type;
  int32_t dom_node_id = 0;
  int32_t script_id = 0;
};

struct RequestInfo {
  uint64_t request_id = 0;
  std::string url;
  // The number of a content::ResourceType.
  int32_t resource_type = 0;
  RequestInitiator initiator;
};

struct ResponseInfo {
  int32_t status = 0;
  // In the order the map keeps them.
  std::map<std::string, std::string> headers;
};

// A console message as the page wrote it.
struct ConsoleMessage {
  // Names as the page graph prints them: "kConsoleApi", "kJavaScript", ...
  int32_t source = 0;
  int32_t level = 0;
  std::string text;
  std::string url;
  int32_t line = 0;
  int32_t column = 0;
  int32_t script_id = 0;
};

// One recorder. Every operation has an empty default: an agent overrides
// what it records.
class PageGraphAgent {
 public:
  virtual ~PageGraphAgent() = default;

  // The parser built `document` whole; its nodes were never reported.
  virtual void DocumentParsed(dom::Document* document) {}
  virtual void NodeCreated(dom::Node* node) {}
  virtual void NodeInserted(dom::Node* node) {}
  // Before the node leaves its parent.
  virtual void NodeWillBeRemoved(dom::Node* node) {}
  virtual void AttributeSet(dom::Element* element, std::string_view name,
                            std::string_view value) {}
  virtual void AttributeRemoved(dom::Element* element, std::string_view name) {}
  // `script_id`: the script whose function listens (0: not a script's).
  virtual void EventListenerAdded(dom::Node* target, std::string_view type, int32_t listener_id,
                                  int32_t script_id) {}
  virtual void EventListenerRemoved(dom::Node* target, std::string_view type,
                                    int32_t listener_id, int32_t script_id) {}
  virtual void ClassicScriptCompiled(dom::Document* document, const CompiledScript& script) {}
  // A module script was compiled: `script` has the element of a root
  // module (dom_node_id) or the module that imports it (parent_script_id).
  virtual void ModuleScriptCompiled(dom::Document* document, const CompiledScript& script) {}
  // Eval'd code or a Function constructor's body is about to compile:
  // `script` has its source, its id and the script that asked for it.
  virtual void EvalScriptCompiled(dom::Document* document, const CompiledScript& script) {}
  // The content attribute `name` of `element` ("onclick") was compiled
  // into a handler: the script `script_id` with `source`.
  virtual void AttributeHandlerCompiled(dom::Element* element, std::string_view name,
                                        std::string_view source, int32_t script_id) {}
  // A document is about to run a javascript: URL.
  virtual void WillRunJavaScriptUrl(dom::Document* document, std::string_view url) {}

  virtual void WillSendRequest(dom::Document* document, const RequestInfo& request) {}
  // `response` is the redirect's own.
  virtual void DidRedirectRequest(uint64_t request_id, std::string_view new_url,
                                  const ResponseInfo& response) {}
  virtual void DidReceiveResponse(uint64_t request_id, const ResponseInfo& response) {}
  virtual void DidReceiveData(uint64_t request_id, std::string_view data) {}
  virtual void DidFinishLoading(uint64_t request_id, int64_t encoded_data_length) {}
  virtual void DidFailLoading(uint64_t request_id, int32_t net_error) {}
  // The browser's shields refused the load: `rule` is the filter that
  // decided (empty when the browser did not say).
  virtual void DidBlockRequest(uint64_t request_id, std::string_view rule) {}
  // A frame's navigation: `frame_kind` says whose, and `document` is the
  // document it made (in a frame tree every recorder hears every frame's).
  virtual void DocumentRequestStarted(uint64_t request_id, std::string_view url,
                                      FrameKind frame_kind) {}
  virtual void DocumentRequestFinished(dom::Document* document, uint64_t request_id,
                                       int64_t encoded_data_length) {}
  virtual void DidCommitLoad(dom::Document* document) {}

  // A Web API member was used; `name` as "Interface.member[.get|.set]".
  virtual void WebApiUsed(dom::Document* document, std::string_view name,
                          const base::Value::Dict& receiver_data, const base::Value::List& args,
                          const std::optional<base::Value>& result) {}
  // A script builtin was called; strings as the engine displays them.
  virtual void BuiltInCalled(dom::Document* document, std::string_view name,
                             const std::vector<std::string>& args,
                             const std::optional<std::string>& result) {}
  virtual void ConsoleMessageAdded(dom::Document* document, const ConsoleMessage& message) {}
};

// Whether any sink of the process has a page-graph agent: the test every
// probe site makes first.
bool PageGraphAgentsExist();

class ProbeSink;

// An agent's place on a sink: while it lives the agent hears the sink's
// events; destroying it takes the agent off (nothing when the sink went
// first). The agent owns it, so an agent can never be called after it went.
class PageGraphAgentRegistration {
 public:
  PageGraphAgentRegistration(const PageGraphAgentRegistration&) = delete;
  PageGraphAgentRegistration& operator=(const PageGraphAgentRegistration&) = delete;
  ~PageGraphAgentRegistration();

 private:
  friend class ProbeSink;
  PageGraphAgentRegistration(base::WeakPtr<ProbeSink> sink, PageGraphAgent* agent);

  const base::WeakPtr<ProbeSink> sink_;
  PageGraphAgent* const agent_;
};

// The agents of one frame, in the order they were added.
class ProbeSink {
 public:
  ProbeSink();
  ProbeSink(const ProbeSink&) = delete;
  ProbeSink& operator=(const ProbeSink&) = delete;
  ~ProbeSink();

  // Adds `agent` until the answer is destroyed. Null for a null agent and
  // for one that is on the sink already (its first registration holds).
  // While a dispatch is under way the list is copied first, so the
  // dispatch keeps seeing the old one.
  [[nodiscard]] std::unique_ptr<PageGraphAgentRegistration> AddPageGraphAgent(
      PageGraphAgent* agent);
  bool HasPageGraphAgents() const { return agents_ && !agents_->empty(); }
  size_t page_graph_agent_count() const { return agents_ ? agents_->size() : 0; }

  // Calls `f` with each agent taken at the start of the call.
  template <typename F>
  void ForEachPageGraphAgent(F&& f) {
    if (!HasPageGraphAgents()) {
      return;
    }
    std::shared_ptr<const std::vector<PageGraphAgent*>> agents = agents_;
    ++dispatch_depth_;
    for (PageGraphAgent* agent : *agents) {
      f(agent);
    }
    if (dispatch_depth_ > 0) {
      --dispatch_depth_;
    }
  }

 private:
  friend class PageGraphAgentRegistration;
  void RemovePageGraphAgent(PageGraphAgent* agent);

  std::shared_ptr<std::vector<PageGraphAgent*>> agents_;
  unsigned dispatch_depth_ = 0;
  base::WeakPtrFactory<ProbeSink> weak_factory_{this};
};

// Probe sites: each does nothing when `sink` is null or has no agent.
template <typename F>
inline void Dispatch(ProbeSink* sink, F&& f) {
  if (!PageGraphAgentsExist() || !sink) {
    return;
  }
  sink->ForEachPageGraphAgent(std::forward<F>(f));
}

// A request id for a load: unique in the process, never 0.
uint64_t NextRequestId();

// Set while a Web API report is being built on this thread: uses of Web
// APIs made by the report itself are not reported.
class ScopedWebApiReport {
 public:
  ScopedWebApiReport();
  ScopedWebApiReport(const ScopedWebApiReport&) = delete;
  ScopedWebApiReport& operator=(const ScopedWebApiReport&) = delete;
  ~ScopedWebApiReport();
  static bool InProgress();

 private:
  const bool previous_;
};

}  // namespace probe

#endif  // RENDERER_CORE_PROBE_PAGE_GRAPH_PROBE_H_
