// The page graph's items: every node and edge takes its id from its
// graph's one counter and its time when it is made, describes itself in
// one line and writes itself into the GraphML document.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_ITEM_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_ITEM_H_

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"

namespace page_graph {

class GraphItem;

// What an item knows of its graph.
class GraphItemContext {
 public:
  virtual ~GraphItemContext() = default;
  // The counter plus one, which becomes the counter.
  virtual uint64_t GetNextGraphItemId() = 0;
  virtual base::TimeTicks GetGraphStartTime() const = 0;
  // The graph takes the item.
  virtual void AddGraphItem(std::unique_ptr<GraphItem> item) = 0;
};

class GraphItem {
 public:
  explicit GraphItem(GraphItemContext* context);
  GraphItem(const GraphItem&) = delete;
  GraphItem& operator=(const GraphItem&) = delete;
  virtual ~GraphItem();

  virtual std::string GetItemName() const = 0;
  // The name, " #" and the id; kinds append bracketed details.
  virtual std::string GetItemDesc() const;
  virtual std::string GetGraphMLId() const = 0;
  virtual void WriteGraphMLElement(xmlDocPtr doc, xmlNodePtr parent) const = 0;
  virtual void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {}
  virtual bool IsEdge() const { return false; }
  virtual bool IsNode() const { return false; }

  GraphItemContext* context() const { return context_; }
  uint64_t id() const { return id_; }
  base::TimeTicks time() const { return time_; }
  // Whole milliseconds since the graph's start, saturating.
  int64_t GetTimestamp() const;

 private:
  GraphItemContext* const context_;
  const uint64_t id_;
  const base::TimeTicks time_;
};

// " [" + detail + "]".
std::string Bracketed(const std::string& detail);
// Whole milliseconds of `delta`, truncated toward zero and saturating.
int64_t WholeMilliseconds(base::TimeDelta delta);

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_ITEM_H_
