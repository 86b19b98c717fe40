// The one place that maps a script id to its script node. Script ids are
// issued per isolate, and one isolate runs the scripts of several frames,
// each with its own graph: a node found here may belong to another graph.
//
// Renderer main thread; one registry per renderer.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_SCRIPT_NODE_REGISTRY_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_SCRIPT_NODE_REGISTRY_H_

#include <cstdint>
#include <map>
#include <utility>

#include "components/page_graph/renderer/graph_node.h"

namespace content {
class RenderThread;
}

namespace page_graph {

class ScriptNodeRegistry {
 public:
  ScriptNodeRegistry() = default;
  ScriptNodeRegistry(const ScriptNodeRegistry&) = delete;
  ScriptNodeRegistry& operator=(const ScriptNodeRegistry&) = delete;
  ~ScriptNodeRegistry() = default;

  // `thread`'s registry (kept in its data, made on first use): it outlives
  // the renderer's frames and so their graphs.
  static ScriptNodeRegistry& ForRenderThread(content::RenderThread* thread);

  // The node for the pair, made (and given to `context`'s graph) when the
  // pair is new. Null for a registration that conflicts with the first.
  ScriptNode* AddScriptNode(GraphItemContext* context, uint64_t isolate_key, int32_t script_id,
                            const ScriptData& data);
  // Null when the pair was never registered.
  ScriptNode* GetScriptNode(uint64_t isolate_key, int32_t script_id) const;
  // A graph goes: its nodes are handed out no more.
  void RemoveGraph(const GraphItemContext* context);

  // Whether `script_id` differs from the acting script logged last in this
  // renderer (which it becomes): the acting script is logged only when it
  // changes.
  bool TakeActingScriptForLog(int32_t script_id) {
    if (script_id == last_logged_acting_script_) {
      return false;
    }
    last_logged_acting_script_ = script_id;
    return true;
  }

 private:
  std::map<std::pair<uint64_t, int32_t>, ScriptNode*> nodes_;
  int32_t last_logged_acting_script_ = 0;
};

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_SCRIPT_NODE_REGISTRY_H_
