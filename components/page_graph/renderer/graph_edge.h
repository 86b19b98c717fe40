// The page graph's edges: what one node did to another (or, for results
// and responses, what came back).
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_EDGE_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_EDGE_H_

#include <cstdint>
#include <string>

#include "components/page_graph/renderer/graph_item.h"
#include "components/page_graph/renderer/utilities.h"

namespace page_graph {

// Forward declarations are enough because this header handles node types through pointers alone.
// Code that calls into a node, such as graph_node.cc, includes the full node header as well.
class ActorNode;
class HTMLElementNode;
class HTMLNode;
class Node;

// Base of the edge kinds: a directed link between two nodes, both fixed at construction.
// HTMLElementNode::WriteGraphMLElement builds edges on the stack over nodes that live on, so an
// edge must not free its ends.
class Edge : public GraphItem {
 public:
  // The GraphItem base takes the next id from the context and the current time, so constructing an
  // edge, even a temporary one, uses up an id.
  Edge(GraphItemContext* context, Node* source, Node* target);
  ~Edge() override;

  std::string GetGraphMLId() const override;
  void WriteGraphMLElement(xmlDocPtr doc, xmlNodePtr parent) const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsEdge() const override { return true; }

  Node* source() const { return source_; }
  Node* target() const { return target_; }

  // These predicates replace run-time type information. Callers test one and then static_cast to
  // the matching class, as ScriptNode::AddInEdge and HTMLElementNode::AddInEdge do. A class may
  // therefore return true only if it derives from the type that callers cast to. The default is
  // false, so a new kind that overrides nothing is passed over by such tests.
  virtual bool IsAttributeEdge() const { return false; }
  virtual bool IsCrossDOMEdge() const { return false; }
  virtual bool IsEventListenerEdge() const { return false; }
  virtual bool IsEventListenerActionEdge() const { return false; }
  virtual bool IsExecuteEdge() const { return false; }
  virtual bool IsJSEdge() const { return false; }
  virtual bool IsNodeEdge() const { return false; }
  virtual bool IsRequestEdge() const { return false; }
  virtual bool IsShieldEdge() const { return false; }
  virtual bool IsStorageEdge() const { return false; }
  virtual bool IsStorageBucketEdge() const { return false; }
  virtual bool IsStructureEdge() const { return false; }

 private:
  // The pointers are const but the nodes are not: an edge cannot be moved to other ends, yet
  // callers may change the nodes they reach through it.
  Node* const source_;
  Node* const target_;
};

// Adds no data. The inherited constructor takes the context, the source and the target, in that
// order.
class ShieldEdge final : public Edge {
 public:
  using Edge::Edge;
  std::string GetItemName() const override { return "shield"; }
  bool IsShieldEdge() const override { return true; }
};

class StorageBucketEdge final : public Edge {
 public:
  using Edge::Edge;
  std::string GetItemName() const override { return "storage bucket"; }
  bool IsStorageBucketEdge() const override { return true; }
};

// Parent to child in the DOM tree. HTMLElementNode::WriteGraphMLElement makes one per current
// child, writes it and drops it, so its id and time come from the writing and not from the
// insertion.
class StructureEdge final : public Edge {
 public:
  using Edge::Edge;
  std::string GetItemName() const override { return "structure"; }
  bool IsStructureEdge() const override { return true; }
};

// Takes the same arguments as StructureEdge and stores nothing more; the name and the predicate
// are what tell the two apart.
class CrossDOMEdge final : public Edge {
 public:
  using Edge::Edge;
  std::string GetItemName() const override { return "cross DOM"; }
  bool IsCrossDOMEdge() const override { return true; }
};

// A listener that is still registered when the graph is written, from the element to the
// listener's node. It is built from the stored add edge, whereas EventListenerActionEdge records
// the act of adding or removing.
class EventListenerEdge final : public Edge {
 public:
  EventListenerEdge(GraphItemContext* context, Node* source, Node* target,
                    std::string event_type, int32_t listener_id);
  std::string GetItemName() const override { return "event listener"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsEventListenerEdge() const override { return true; }

 private:
  // Held by value, so this short-lived edge does not depend on the add edge from which its event
  // type was taken.
  const std::string event_type_;
  const int32_t listener_id_;
};

// Common base of the create, insert and remove edges. HTMLNode::ReplayTreeEdge first checks
// IsNodeEdge, casts to this class, and then uses the second-level predicates below to choose what
// to do to the tree.
class NodeEdge : public Edge {
 public:
  NodeEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id);
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsNodeEdge() const override { return true; }
  virtual bool IsNodeCreateEdge() const { return false; }
  virtual bool IsNodeInsertEdge() const { return false; }
  virtual bool IsNodeRemoveEdge() const { return false; }
  int32_t frame_id() const { return frame_id_; }

 private:
  const int32_t frame_id_;
};

// Creation places nothing: ReplayTreeEdge matches neither remove nor insert for this kind and
// leaves the node's parent as it was. A node joins a child list only through a NodeInsertEdge.
class NodeCreateEdge final : public NodeEdge {
 public:
  using NodeEdge::NodeEdge;
  std::string GetItemName() const override { return "create node"; }
  bool IsNodeCreateEdge() const override { return true; }
};

// Carries the position as well as the event, so that the child order can be rebuilt by replaying
// edges in the order they were added.
class NodeInsertEdge final : public NodeEdge {
 public:
  // Both positions may be null. With a null parent the replay changes nothing; with a null prior
  // sibling the node becomes the first child. For children [a, b], inserting c after a gives [a,
  // c, b], and with no sibling [c, a, b].
  NodeInsertEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
                 HTMLElementNode* parent, HTMLNode* prior_sibling);
  std::string GetItemName() const override { return "insert node"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsNodeInsertEdge() const override { return true; }
  HTMLElementNode* parent() const { return parent_; }
  HTMLNode* prior_sibling() const { return prior_sibling_; }

 private:
  // Plain pointers that this class does not release; the nodes have to outlive the replay that
  // reads them.
  HTMLElementNode* const parent_;
  HTMLNode* const prior_sibling_;
};

// Names no parent, because the replay takes the node out of the list of the parent that the node
// itself remembers from its last insertion.
class NodeRemoveEdge final : public NodeEdge {
 public:
  using NodeEdge::NodeEdge;
  std::string GetItemName() const override { return "remove node"; }
  bool IsNodeRemoveEdge() const override { return true; }
};

// Base for adding and removing a listener. HTMLElementNode::AddInEdge treats an action edge that
// is not an add as a removal, so a third subclass would erase listeners unless that code changes
// too.
class EventListenerActionEdge : public Edge {
 public:
  // The listener node may be null; the element then does not register the listener, since there
  // would be no target for the EventListenerEdge written later.
  EventListenerActionEdge(GraphItemContext* context, Node* source, Node* target,
                          int32_t frame_id, std::string event_type, int32_t listener_id,
                          ActorNode* listener_node);
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsEventListenerActionEdge() const override { return true; }
  virtual bool IsEventListenerAddEdge() const { return false; }
  virtual bool IsEventListenerRemoveEdge() const { return false; }

  const std::string& event_type() const { return event_type_; }
  int32_t listener_id() const { return listener_id_; }
  ActorNode* listener_node() const { return listener_node_; }
  int32_t ListenerScriptId() const;

 private:
  const int32_t frame_id_;
  const std::string event_type_;
  // The key under which the element files the listener. Add and remove edges must carry the same
  // id to cancel out; the event type is not compared.
  const int32_t listener_id_;
  ActorNode* const listener_node_;
};

// The element keeps a pointer to this edge, not a copy, and reads the event type and listener node
// from it when writing. The edge must therefore stay alive as long as the element may be written.
class EventListenerAddEdge final : public EventListenerActionEdge {
 public:
  using EventListenerActionEdge::EventListenerActionEdge;
  std::string GetItemName() const override { return "add event listener"; }
  bool IsEventListenerAddEdge() const override { return true; }
};

// Drops the element's entry for the same listener id. An id that was never added, or was already
// removed, changes nothing.
class EventListenerRemoveEdge final : public EventListenerActionEdge {
 public:
  using EventListenerActionEdge::EventListenerActionEdge;
  std::string GetItemName() const override { return "remove event listener"; }
  bool IsEventListenerRemoveEdge() const override { return true; }
};

// Whether an attribute edge names a content attribute or a style property.
enum class AttributeKind { kAttribute, kStyleProperty };

// Base for setting and deleting. The kind chooses which of the element's two maps is changed, so a
// content attribute "width" and a style property "width" are tracked separately.
class AttributeEdge : public Edge {
 public:
  AttributeEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
                std::string name, AttributeKind kind);
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsAttributeEdge() const override { return true; }
  virtual bool IsAttributeDeleteEdge() const { return false; }
  virtual bool IsAttributeSetEdge() const { return false; }
  const std::string& name() const { return name_; }
  bool is_style() const { return kind_ == AttributeKind::kStyleProperty; }

 private:
  const int32_t frame_id_;
  const std::string name_;
  const AttributeKind kind_;
};

class AttributeSetEdge final : public AttributeEdge {
 public:
  AttributeSetEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
                   std::string name, AttributeKind kind, std::string value);
  std::string GetItemName() const override { return "set attribute"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsAttributeSetEdge() const override { return true; }
  const std::string& value() const { return value_; }

 private:
  // Lives on the edge, while the element copies it into its own map, so that map does not depend
  // on the edge's lifetime.
  const std::string value_;
};

// Name and kind are all that a deletion needs; the element erases that key, and an absent key is
// no error.
class AttributeDeleteEdge final : public AttributeEdge {
 public:
  using AttributeEdge::AttributeEdge;
  std::string GetItemName() const override { return "delete attribute"; }
  bool IsAttributeDeleteEdge() const override { return true; }
};

// Not final, because ExecuteAttrEdge refines it. When the source is a "script" element,
// ScriptNode::AddInEdge uses this edge to pick up the element's "src".
class ExecuteEdge : public Edge {
 public:
  using Edge::Edge;
  std::string GetItemName() const override { return "execute"; }
  bool IsExecuteEdge() const override { return true; }
  virtual bool IsExecuteAttrEdge() const { return false; }
};

// Inherits IsExecuteEdge as true, so code that handles execute edges sees this kind too. Test
// IsExecuteAttrEdge where the two must be told apart.
class ExecuteAttrEdge final : public ExecuteEdge {
 public:
  ExecuteAttrEdge(GraphItemContext* context, Node* source, Node* target,
                  std::string attribute_name);
  std::string GetItemName() const override { return "execute from attribute"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsExecuteAttrEdge() const override { return true; }

 private:
  const std::string attribute_name_;
};

// Abstract, since GetItemName is left to the kinds below. Those without a value derive from it
// directly, and those with one go through StorageValueEdge.
class StorageEdge : public Edge {
 public:
  StorageEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
              std::string key);
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsStorageEdge() const override { return true; }
  const std::string& key() const { return key_; }

 private:
  const int32_t frame_id_;
  const std::string key_;
};

// The asking half of a read: it has a key but no value. The value travels on a separate
// StorageReadResultEdge.
class StorageReadCallEdge final : public StorageEdge {
 public:
  using StorageEdge::StorageEdge;
  std::string GetItemName() const override { return "read storage call"; }
};

class StorageDeleteEdge final : public StorageEdge {
 public:
  using StorageEdge::StorageEdge;
  std::string GetItemName() const override { return "delete storage"; }
};

// The inherited constructor asks for a key here as well, so callers have to pass one even for a
// clear.
class StorageClearEdge final : public StorageEdge {
 public:
  using StorageEdge::StorageEdge;
  std::string GetItemName() const override { return "clear storage"; }
};

// Storage edges that carry a value (as JSON text).
class StorageValueEdge : public StorageEdge {
 public:
  StorageValueEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
                   std::string key, std::string value_json);
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;

 private:
  // Already serialized text, held as it was given to the constructor's parameter type; there is no
  // accessor, so only this class's own methods can read it.
  const std::string value_json_;
};

// IsStorageEdge is true for this kind and for StorageSetEdge, and no narrower predicate exists.
// Their item names are what tell them apart.
class StorageReadResultEdge final : public StorageValueEdge {
 public:
  using StorageValueEdge::StorageValueEdge;
  std::string GetItemName() const override { return "storage read result"; }
};

class StorageSetEdge final : public StorageValueEdge {
 public:
  using StorageValueEdge::StorageValueEdge;
  std::string GetItemName() const override { return "storage set"; }
};

// Base of a call and its result. GetJSMethodName is pure, so each direction must supply its own
// way to find the method's name.
class JSEdge : public Edge {
 public:
  JSEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id);
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsJSEdge() const override { return true; }
  virtual std::string GetJSMethodName() const = 0;
  virtual bool IsJSCallEdge() const { return false; }
  virtual bool IsJSResultEdge() const { return false; }

 private:
  const int32_t frame_id_;
};

// Has the arguments and the script position, which a result lacks. Both kinds share the frame id
// kept in JSEdge.
class JSCallEdge final : public JSEdge {
 public:
  JSCallEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
             std::string arguments_json, int32_t script_position);
  std::string GetItemName() const override { return "js call"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  std::string GetJSMethodName() const override;
  bool IsJSCallEdge() const override { return true; }

 private:
  const std::string arguments_json_;
  const int32_t script_position_;
};

// The returning half, kept as its own edge with its own id and time, so a call can stand in the
// graph without a result.
class JSResultEdge final : public JSEdge {
 public:
  JSResultEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
               std::string result_json);
  std::string GetItemName() const override { return "js result"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  std::string GetJSMethodName() const override;
  bool IsJSResultEdge() const override { return true; }

 private:
  const std::string result_json_;
};

// Base of the start and response edges, which run in opposite directions. The two pure accessors
// hide this: for a requester n3 and a resource n7, the start runs n3 to n7 and the response n7 to
// n3, yet GetRequesterNode gives n3 for both. Use them rather than source() and target() when the
// direction is not known.
class RequestEdge : public Edge {
 public:
  RequestEdge(GraphItemContext* context, Node* source, Node* target, uint64_t request_id,
              int32_t frame_id, RequestStatus status);
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsRequestEdge() const override { return true; }
  virtual Node* GetResourceNode() const = 0;
  virtual Node* GetRequesterNode() const = 0;
  virtual bool IsRequestStartEdge() const { return false; }
  virtual bool IsRequestResponseEdge() const { return false; }
  uint64_t request_id() const { return request_id_; }
  RequestStatus status() const { return status_; }

 private:
  const uint64_t request_id_;
  const int32_t frame_id_;
  // Fixed per edge: progress of a request is shown by further edges, not by updating this one.
  const RequestStatus status_;
};

class RequestStartEdge final : public RequestEdge {
 public:
  // Takes no status, unlike the base, so the constructor itself has to choose the one it passes
  // on.
  RequestStartEdge(GraphItemContext* context, Node* requester, Node* resource,
                   uint64_t request_id, int32_t frame_id, std::string resource_type);
  std::string GetItemName() const override { return "request start"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  Node* GetResourceNode() const override { return target(); }
  Node* GetRequesterNode() const override { return source(); }
  bool IsRequestStartEdge() const override { return true; }

 private:
  const std::string resource_type_;
};

// Usable as it is and also the base of four narrower outcomes. IsRequestResponseEdge stays true
// for them, so check the narrower predicates first when the outcome matters.
class RequestResponseEdge : public RequestEdge {
 public:
  RequestResponseEdge(GraphItemContext* context, Node* source, Node* target,
                      uint64_t request_id, int32_t frame_id, RequestStatus status,
                      std::string headers, int64_t size);
  std::string GetItemName() const override { return "request response"; }
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  // The ends are swapped compared with RequestStartEdge, because a response leaves the resource
  // and arrives at the requester.
  Node* GetResourceNode() const override { return source(); }
  Node* GetRequesterNode() const override { return target(); }
  bool IsRequestResponseEdge() const override { return true; }
  virtual bool IsRequestCompleteEdge() const { return false; }
  virtual bool IsRequestRedirectEdge() const { return false; }
  virtual bool IsRequestErrorEdge() const { return false; }
  virtual bool IsRequestBlockedEdge() const { return false; }
  const std::string& headers() const { return headers_; }
  int64_t size() const { return size_; }

 private:
  const std::string headers_;
  const int64_t size_;
};

// The resource and requester accessors are not overridden, so they go on returning the source and
// the target, whichever two nodes the redirect joins.
class RequestRedirectEdge final : public RequestResponseEdge {
 public:
  RequestRedirectEdge(GraphItemContext* context, Node* from, Node* to, uint64_t request_id,
                      int32_t frame_id, std::string headers, int64_t size);
  std::string GetItemName() const override { return "request redirect"; }
  bool IsRequestRedirectEdge() const override { return true; }
};

// Like the other narrowed responses it has no status parameter, so a caller cannot give an error
// edge a status of its own choosing.
class RequestErrorEdge final : public RequestResponseEdge {
 public:
  RequestErrorEdge(GraphItemContext* context, Node* resource, Node* requester,
                   uint64_t request_id, int32_t frame_id, std::string headers, int64_t size);
  std::string GetItemName() const override { return "request error"; }
  bool IsRequestErrorEdge() const override { return true; }
};

// The shields refused the request: from the resource back to its
// requester, with the kind of block.
class RequestBlockedEdge final : public RequestResponseEdge {
 public:
  // Headers and size are not parameters either, although the base stores both. What headers() and
  // size() return here is thus set by the constructor and not by the caller.
  RequestBlockedEdge(GraphItemContext* context, Node* resource, Node* requester,
                     uint64_t request_id, int32_t frame_id, std::string block_type);
  std::string GetItemName() const override { return "request blocked"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsRequestBlockedEdge() const override { return true; }

 private:
  const std::string block_type_;
};

// Adds the resource type and the response hash, which the other response kinds do not carry.
class RequestCompleteEdge final : public RequestResponseEdge {
 public:
  RequestCompleteEdge(GraphItemContext* context, Node* resource, Node* requester,
                      uint64_t request_id, int32_t frame_id, std::string headers, int64_t size,
                      std::string resource_type, std::string response_hash);
  std::string GetItemName() const override { return "request complete"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsRequestCompleteEdge() const override { return true; }

 private:
  const std::string resource_type_;
  const std::string response_hash_;
};

// The shields' filter that decided a block, to the shield that used it.
class FilterEdge final : public Edge {
 public:
  using Edge::Edge;
  // This kind overrides no predicate beyond IsEdge, so its name is what identifies it.
  std::string GetItemName() const override { return "filter"; }
};

// A shield to the resource it refused.
class ResourceBlockEdge final : public Edge {
 public:
  // Derives from Edge directly, so IsRequestEdge is false and there is no request id. The
  // requester's side of a block is recorded by RequestBlockedEdge.
  ResourceBlockEdge(GraphItemContext* context, Node* shield, Node* resource,
                    std::string block_type);
  std::string GetItemName() const override { return "resource block"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;

 private:
  const std::string block_type_;
};

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_EDGE_H_
