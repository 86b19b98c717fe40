// The page graph's nodes: the actors (the parser, scripts), the DOM as the
// graph saw it (elements, documents, frame owners, text), resources, the
// Web APIs and builtins scripts call, storage areas and the shields.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_NODE_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_NODE_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "components/page_graph/renderer/graph_item.h"
#include "renderer/core/probe/page_graph_probe.h"

namespace page_graph {

class Edge;
class HTMLElementNode;

// Edges are kept in order of arrival and are not owned; the graph that made them owns them. The
// Is...Node predicates take the place of dynamic casts: callers test one and then static_cast, so
// a class may return true only if it really derives from the type that the predicate stands for.
class Node : public GraphItem {
 public:
  explicit Node(GraphItemContext* context);
  ~Node() override;

  std::string GetGraphMLId() const override;
  void WriteGraphMLElement(xmlDocPtr doc, xmlNodePtr parent) const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsNode() const override { return true; }

  // Virtual because some nodes do more than store the edge: scripts, elements and text nodes
  // override it to update their own state. PageGraph::AddGraphItem calls it once both ends are
  // known to be in the same graph, just before the source's AddOutEdge.
  virtual void AddInEdge(const Edge* edge) { in_edges_.push_back(edge); }
  virtual void AddOutEdge(const Edge* edge) { out_edges_.push_back(edge); }

  virtual bool IsActorNode() const { return false; }
  virtual bool IsExtensionsNode() const { return false; }
  virtual bool IsHTMLNode() const { return false; }
  virtual bool IsJSNode() const { return false; }
  virtual bool IsResourceNode() const { return false; }
  virtual bool IsShieldNode() const { return false; }
  virtual bool IsShieldsNode() const { return false; }
  virtual bool IsStorageNode() const { return false; }
  virtual bool IsStorageRootNode() const { return false; }

  const std::vector<const Edge*>& in_edges() const { return in_edges_; }
  const std::vector<const Edge*>& out_edges() const { return out_edges_; }

 private:
  std::vector<const Edge*> in_edges_;
  std::vector<const Edge*> out_edges_;
};

// The hub of the shield part of the graph: PageGraph makes one per recorder and draws a ShieldEdge
// from it to each ShieldNode.
class ShieldsNode final : public Node {
 public:
  using Node::Node;
  std::string GetItemName() const override { return "Zelko Shields"; }
  bool IsShieldsNode() const override { return true; }
};

class ShieldNode final : public Node {
 public:
  ShieldNode(GraphItemContext* context, std::string type);
  // The type is the whole identity of a shield, so "trackers" reads as "trackers shield".
  std::string GetItemName() const override { return type_ + " shield"; }
  bool IsShieldNode() const override { return true; }

 private:
  const std::string type_;
};

// Parent of the three storage areas, joined to each by a StorageBucketEdge when the recorder is
// built. Reads and writes attach to the areas, not to this node.
class StorageRootNode final : public Node {
 public:
  using Node::Node;
  std::string GetItemName() const override { return "storage"; }
  bool IsStorageRootNode() const override { return true; }
};

// Common type of the areas, so that PageGraph::StorageNodeOf can return any of them and the
// storage edges need not know which one they touch.
class StorageNode : public Node {
 public:
  using Node::Node;
  bool IsStorageNode() const override { return true; }
};

// Cookie reads are filed here under the cookie URL, writes under the cookie's own name.
class StorageCookieJarNode final : public StorageNode {
 public:
  using StorageNode::StorageNode;
  std::string GetItemName() const override { return "cookie jar"; }
};

class StorageLocalStorageNode final : public StorageNode {
 public:
  using StorageNode::StorageNode;
  std::string GetItemName() const override { return "local storage"; }
};

class StorageSessionStorageNode final : public StorageNode {
 public:
  using StorageNode::StorageNode;
  std::string GetItemName() const override { return "session storage"; }
};

// Something that can cause events. The parser and script predicates are declared here and not on
// Node, so a caller must check IsActorNode before casting and asking them.
class ActorNode : public Node {
 public:
  using Node::Node;
  bool IsActorNode() const override { return true; }
  virtual bool IsParserNode() const { return false; }
  virtual bool IsScriptNode() const { return false; }
};

// Made once per document. It is the actor for whatever happens while no script is running.
class ParserNode final : public ActorNode {
 public:
  using ActorNode::ActorNode;
  std::string GetItemName() const override { return "parser"; }
  bool IsParserNode() const override { return true; }
};

// The registration record of a compiled script.
struct ScriptData {
  // Kept whole, because a caller's line and column are turned into an offset within this text.
  std::string source;
  // 0 when no DOM node is tied to the script. A parent script, if there is one, is preferred to
  // this node as the source of the execute edge.
  int32_t dom_node_id = 0;
  int32_t parent_script_id = 0;
  // Left empty for eval code and for attribute handlers, which have no location of their own.
  std::string url;
  // Filled for scripts compiled from an element's event handler attribute, for example "onclick".
  std::string attribute_name;
  probe::ScriptLocation location = probe::ScriptLocation::kUnknown;
  bool is_module = false;
  bool is_eval = false;

  // Memberwise, so two records are equal only if the source text and every other field agree.
  bool operator==(const ScriptData&) const = default;
};

// Found by isolate and script id through a registry shared by the frames of a render thread. A
// lookup can therefore return a node that belongs to another frame's graph; compare context()
// before linking to it.
class ScriptNode final : public ActorNode {
 public:
  ScriptNode(GraphItemContext* context, int32_t script_id, ScriptData data);

  std::string GetItemName() const override { return "script"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsScriptNode() const override { return true; }
  // An execute edge from a script element with a "src" records that src.
  void AddInEdge(const Edge* edge) override;

  int32_t script_id() const { return script_id_; }
  const ScriptData& data() const { return data_; }
  const std::string& recorded_src() const { return recorded_src_; }
  std::string ScriptTypeText() const;

 private:
  const int32_t script_id_;
  const ScriptData data_;
  // Empty until AddInEdge finds a src to record. Unlike data_, it can change after construction.
  std::string recorded_src_;
};

// Stands for scripts that the registry does not know, one per document. It can be the acting node
// although it is not an ActorNode, so code that casts the acting node has to test IsActorNode
// first.
class ExtensionsNode final : public Node {
 public:
  using Node::Node;
  std::string GetItemName() const override { return "extensions"; }
  bool IsExtensionsNode() const override { return true; }
};

class ResourceNode final : public Node {
 public:
  ResourceNode(GraphItemContext* context, std::string url);
  std::string GetItemName() const override { return "resource"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsResourceNode() const override { return true; }
  const std::string& url() const { return url_; }

 private:
  // Also the key of the graph's resource index, which is why it must not change once the node is
  // added.
  const std::string url_;
};

// The filter of the shields that refused a request.
class AdFilterNode final : public Node {
 public:
  AdFilterNode(GraphItemContext* context, std::string rule);
  std::string GetItemName() const override { return "ad filter"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  const std::string& rule() const { return rule_; }

 private:
  // One node per distinct rule text. The graph finds it through its own map from rule to node,
  // since this class has no Is...Node predicate for AddGraphItem to index by.
  const std::string rule_;
};

// A callable that scripts use. Web APIs and builtins are indexed in separate maps by method name,
// so the same name used in both gives two nodes.
class JSNode : public Node {
 public:
  JSNode(GraphItemContext* context, std::string method_name);
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsJSNode() const override { return true; }
  const std::string& GetMethodName() const { return method_name_; }
  virtual bool IsJSBuiltinNode() const { return false; }
  virtual bool IsJSWebAPINode() const { return false; }

 private:
  const std::string method_name_;
};

class JSWebAPINode final : public JSNode {
 public:
  using JSNode::JSNode;
  std::string GetItemName() const override { return "web API"; }
  bool IsJSWebAPINode() const override { return true; }
};

class JSBuiltinNode final : public JSNode {
 public:
  using JSNode::JSNode;
  std::string GetItemName() const override { return "JS builtin"; }
  bool IsJSBuiltinNode() const override { return true; }
};

// The DOM nodes: each keeps the DOM as the graph saw it change, by
// replaying the edges that reach it.
class HTMLNode : public Node {
 public:
  // The id is the key under which the graph indexes the node, so it is fixed for the node's life.
  HTMLNode(GraphItemContext* context, int32_t dom_node_id);
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsHTMLNode() const override { return true; }
  virtual bool IsHTMLElementNode() const { return false; }
  virtual bool IsHTMLTextNode() const { return false; }

  int32_t dom_node_id() const { return dom_node_id_; }
  HTMLElementNode* parent() const { return parent_; }

 protected:
  // The tree changes both kinds replay: insertion and removal.
  void ReplayTreeEdge(const Edge* edge);

 private:
  const int32_t dom_node_id_;
  // Not owned, and null at construction.
  HTMLElementNode* parent_ = nullptr;
};

// Wider than its name: comments, CDATA sections, processing instructions, doctypes and fragments
// are kept as this type too, with tag names such as "#comment". Only text nodes have a different
// class, and documents a subclass.
class HTMLElementNode : public HTMLNode {
 public:
  HTMLElementNode(GraphItemContext* context, int32_t dom_node_id, std::string tag_name);
  std::string GetItemName() const override { return "HTML element"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLElement(xmlDocPtr doc, xmlNodePtr parent) const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  void AddInEdge(const Edge* edge) override;
  bool IsHTMLElementNode() const override { return true; }
  virtual bool IsDOMRootNode() const { return false; }
  virtual bool IsFrameOwnerNode() const { return false; }

  void PlaceChildNodeAfterSiblingNode(HTMLNode* child, HTMLNode* sibling);
  void RemoveChildNode(HTMLNode* child);

  const std::string& tag_name() const { return tag_name_; }
  const std::vector<HTMLNode*>& children() const { return children_; }
  const std::map<std::string, std::string>& attributes() const { return attributes_; }

 private:
  const std::string tag_name_;
  // In sibling order and not owned; the child nodes belong to the graph.
  std::vector<HTMLNode*> children_;
  // A map, so iteration goes by attribute name and not by the order in which the attributes were
  // set.
  std::map<std::string, std::string> attributes_;
  std::map<std::string, std::string> style_properties_;
  // Listener id to the edge that added it.
  std::map<int32_t, const Edge*> event_listeners_;
};

// A document, kept as an element with the tag "#document". It therefore sits in the element index,
// and a document can be looked up, or used as a parent, like any element.
class DOMRootNode final : public HTMLElementNode {
 public:
  DOMRootNode(GraphItemContext* context, int32_t dom_node_id, std::string tag_name);
  std::string GetItemName() const override { return "DOM root"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  bool IsDOMRootNode() const override { return true; }
  // Called when the node is made and again when the load commits; the later URL replaces the
  // earlier one.
  void set_url(std::string url) { url_ = std::move(url); }
  const std::string& url() const { return url_; }

 private:
  std::string url_;
};

// An iframe or frame element. The separate type lets the graph recognise it as the place from
// which a child document hangs, and draw the cross-DOM edge from it.
class FrameOwnerNode final : public HTMLElementNode {
 public:
  using HTMLElementNode::HTMLElementNode;
  std::string GetItemName() const override { return "frame owner"; }
  bool IsFrameOwnerNode() const override { return true; }
};

// Indexed apart from elements and never a parent. The text is the one the node had when it was
// recorded.
class HTMLTextNode final : public HTMLNode {
 public:
  HTMLTextNode(GraphItemContext* context, int32_t dom_node_id, std::string text);
  std::string GetItemName() const override { return "text node"; }
  std::string GetItemDesc() const override;
  void WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const override;
  void AddInEdge(const Edge* edge) override;
  bool IsHTMLTextNode() const override { return true; }

 private:
  const std::string text_;
};

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_GRAPH_NODE_H_
