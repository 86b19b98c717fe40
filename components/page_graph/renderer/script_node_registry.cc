/*
 * Gives each pair of isolate key and script id one ScriptNode: AddScriptNode creates the node and
 * hands its ownership to the graph, while the map keeps a plain pointer for later lookups until
 * RemoveGraph drops it.
 */
#include "components/page_graph/renderer/script_node_registry.h"

#include <memory>

#include "base/logging.h"
#include "renderer/frame/render_thread.h"

namespace page_graph {

// static
ScriptNodeRegistry& ScriptNodeRegistry::ForRenderThread(content::RenderThread* thread) {
  // One per renderer: renderers are threads of this process, each with its
  // own isolate and frames.
  return thread->data().GetOrCreate<ScriptNodeRegistry>();
}

ScriptNode* ScriptNodeRegistry::AddScriptNode(GraphItemContext* context, uint64_t isolate_key,
                                              int32_t script_id, const ScriptData& data) {
  const auto key = std::make_pair(isolate_key, script_id);
  auto it = nodes_.find(key);
  if (it == nodes_.end()) {
    auto node = std::make_unique<ScriptNode>(context, script_id, data);
    ScriptNode* raw = node.get();
    context->AddGraphItem(std::move(node));
    nodes_.emplace(key, raw);
    return raw;
  }
  ScriptNode* node = it->second;
  const ScriptData& first = node->data();
  if (first == data) {
    return node;
  }
  // Evals, or javascript: URLs, that share a source may return under one id with other details
  // changed; the first node is reused and keeps its first data.
  if (first.source == data.source &&
      ((first.is_eval && data.is_eval) ||
       (first.location == probe::ScriptLocation::kJavaScriptUrl &&
        data.location == probe::ScriptLocation::kJavaScriptUrl))) {
    return node;
  }
  VLOG(1) << "AddScriptNode) conflicting registration of script id: " << script_id;
  return nullptr;
}

ScriptNode* ScriptNodeRegistry::GetScriptNode(uint64_t isolate_key, int32_t script_id) const {
  auto it = nodes_.find(std::make_pair(isolate_key, script_id));
  return it == nodes_.end() ? nullptr : it->second;
}

// Call this while the graph's nodes are still alive, because the filter reads the context through
// each stored pointer.
void ScriptNodeRegistry::RemoveGraph(const GraphItemContext* context) {
  std::erase_if(nodes_, [context](const auto& entry) { return entry.second->context() == context; });
}

}  // namespace page_graph
