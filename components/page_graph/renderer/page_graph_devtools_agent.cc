/*
 * Answers JSON protocol commands about the page graph over a mojo interface bound per frame. A
 * command passes from the dispatch method to the message handler, which checks size, JSON shape,
 * id and method in that order, calls the matching agent method and wraps its outcome as a result
 * or error reply. Both commands climb to the topmost frame and read that frame's graph, whereas
 * the direct graph request reads the agent's own frame. No state is kept between commands apart
 * from the bound receivers.
 */
#include "components/page_graph/renderer/page_graph_devtools_agent.h"

#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "components/page_graph/renderer/page_graph.h"
#include "renderer/frame/render_frame.h"

namespace page_graph {
namespace {

// A command larger than this is not read.
constexpr size_t kMaxMessageSize = 1 << 20;

// `field` is "result" or "error", so both kinds of reply share one envelope. The id is cloned
// because the caller still owns it.
std::string Reply(const base::Value& id, base::Value::Dict body, const char* field) {
  base::Value::Dict reply;
  reply.Set("id", id.Clone());
  reply.Set(field, std::move(body));
  std::string json;
  if (!base::JSONWriter::Write(reply, &json)) {
    // Fixed text, so the caller still gets a JSON reply when serialising fails, though without its
    // id.
    return "{\"id\":null,\"error\":{\"code\":-32603,\"message\":\"Internal error\"}}";
  }
  return json;
}

std::string ErrorReply(const base::Value& id, int code, const std::string& message) {
  base::Value::Dict error;
  error.Set("code", code);
  error.Set("message", message);
  return Reply(id, std::move(error), "error");
}

}  // namespace

PageGraphDevToolsAgent::PageGraphDevToolsAgent(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {
  // The binder holds a weak pointer because it can be run after the agent is deleted; the receiver
  // is then simply dropped.
  render_frame->associated_interfaces()->AddInterface<mojom::PageGraphDevTools>(
      base::BindRepeating(
          [](base::WeakPtr<PageGraphDevToolsAgent> agent,
             mojo::PendingReceiver<mojom::PageGraphDevTools> receiver) {
            if (agent) {
              agent->Bind(std::move(receiver));
            }
          },
          weak_factory_.GetWeakPtr()));
}

PageGraphDevToolsAgent::~PageGraphDevToolsAgent() = default;

// The destructor is private and this is where the agent ends, so nothing may touch a member after
// the delete. The bound receivers go with it.
void PageGraphDevToolsAgent::OnDestruct() {
  delete this;
}

void PageGraphDevToolsAgent::Bind(mojo::PendingReceiver<mojom::PageGraphDevTools> receiver) {
  receivers_.Add(this, std::move(receiver));
}

namespace {

// The local root of the inspected frames.
PageGraph* MainFramePageGraph(content::RenderFrame* frame, ProtocolResponse* response) {
  content::RenderFrame* root = frame;
  // For a frame C inside B inside A this stops at A; a null start skips the loop and becomes the
  // error below.
  while (root && root->parent()) {
    root = root->parent();
  }
  if (!root) {
    *response = {ProtocolResponse::kServerError, "No main frame found"};
    return nullptr;
  }
  PageGraph* graph = PageGraph::FromFrame(root);
  if (!graph) {
    *response = {ProtocolResponse::kServerError, "No Page Graph for main frame"};
  }
  // Null goes with a filled-in error; otherwise `response` keeps its default code 0, which ok()
  // reads as success.
  return graph;
}

}  // namespace

ProtocolResponse PageGraphDevToolsAgent::generatePageGraph(std::string* data) {
  ProtocolResponse response;
  if (PageGraph* graph = MainFramePageGraph(render_frame(), &response)) {
    *data = graph->GenerateGraphML();
  }
  return response;
}

ProtocolResponse PageGraphDevToolsAgent::generatePageGraphNodeReport(
    int node_id, std::vector<std::string>* report) {
  ProtocolResponse response;
  if (PageGraph* graph = MainFramePageGraph(render_frame(), &response)) {
    // Entries left by the caller are dropped only once a graph is found. An unknown node id still
    // succeeds, with an empty report.
    report->clear();
    graph->GenerateNodeReport(node_id, *report);
  }
  return response;
}

std::string PageGraphDevToolsAgent::HandleMessage(const std::string& message) {
  const base::Value null_id;
  // A message of exactly 1048576 bytes is still parsed; one byte more is refused before any JSON
  // work.
  if (message.size() > kMaxMessageSize) {
    return ErrorReply(null_id, ProtocolResponse::kParseError, "Message too long");
  }
  std::optional<base::Value> parsed = base::JSONReader::Read(message);
  if (!parsed || !parsed->is_dict()) {
    return ErrorReply(null_id, ProtocolResponse::kParseError, "Message must be a JSON object");
  }
  const base::Value::Dict& command = parsed->GetDict();
  // Read before the method so that later errors can carry the id. It points into `parsed`, which
  // must stay alive until the reply is built.
  const base::Value* id = command.Find("id");
  if (!id || !id->is_int()) {
    return ErrorReply(null_id, ProtocolResponse::kInvalidParams,
                      "Message must have integer 'id' property");
  }
  const std::string* method = command.FindString("method");
  if (!method) {
    return ErrorReply(*id, ProtocolResponse::kInvalidParams,
                      "Message must have string 'method' property");
  }
  if (*method == "Page.generatePageGraph") {
    std::string data;
    ProtocolResponse response = generatePageGraph(&data);
    if (!response.ok()) {
      return ErrorReply(*id, response.code, response.message);
    }
    base::Value::Dict result;
    result.Set("data", std::move(data));
    return Reply(*id, std::move(result), "result");
  }
  if (*method == "Page.generatePageGraphNodeReport") {
    const base::Value::Dict* params = command.FindDict("params");
    // Missing params, params that are no dictionary and a nodeId that is absent or no integer all
    // end as the same error.
    const std::optional<int> node_id = params ? params->FindInt("nodeId") : std::nullopt;
    if (!node_id) {
      return ErrorReply(*id, ProtocolResponse::kInvalidParams,
                        "Invalid parameters: nodeId: integer value expected");
    }
    std::vector<std::string> report;
    ProtocolResponse response = generatePageGraphNodeReport(*node_id, &report);
    if (!response.ok()) {
      return ErrorReply(*id, response.code, response.message);
    }
    base::Value::List entries;
    for (std::string& entry : report) {
      entries.Append(std::move(entry));
    }
    base::Value::Dict result;
    result.Set("report", std::move(entries));
    return Reply(*id, std::move(result), "result");
  }
  return ErrorReply(*id, ProtocolResponse::kMethodNotFound, "'" + *method + "' wasn't found");
}

void PageGraphDevToolsAgent::DispatchProtocolMessage(const std::string& message,
                                                     DispatchProtocolMessageCallback callback) {
  std::move(callback).Run(HandleMessage(message));
}

void PageGraphDevToolsAgent::GenerateFrameGraph(GenerateFrameGraphCallback callback) {
  PageGraph* graph = PageGraph::FromFrame(render_frame());
  // The flag tells a frame without a graph apart from the text, which is empty in that case.
  std::move(callback).Run(graph != nullptr, graph ? graph->GenerateGraphML() : std::string());
}

void PageGraphDevToolsAgent::RecordBlockingRule(const std::string& url, const std::string& rule) {
  // The frame's own graph and its tree's root's, which both saw the load.
  content::RenderFrame* root = render_frame();
  while (root->parent()) {
    root = root->parent();
  }
  for (content::RenderFrame* frame : {render_frame(), root}) {
    if (PageGraph* graph = PageGraph::FromFrame(frame)) {
      graph->RecordBlockingRule(url, rule);
    }
    // When the agent's frame is itself the root, both list entries are the same frame, and
    // stopping here keeps the rule from being recorded twice. For C inside B inside A, C and then
    // A record it, and B does not.
    if (frame == root) {
      break;
    }
  }
}

}  // namespace page_graph
