/*
 * Nodes keep a running picture of the page that is rebuilt from the edges pointing at them, and
 * write it out as GraphML. AddInEdge is the way in: elements update their attributes, listeners
 * and child list from each edge, and scripts pick up a source address. Edges must therefore arrive
 * in the order the events happened. Writing starts at WriteGraphMLElement, which calls the virtual
 * WriteGraphMLData; each override runs its base first, so common fields precede specific ones.
 * Elements also write edges for their current children and listeners.
 */
#include "components/page_graph/renderer/graph_node.h"

#include <algorithm>

#include "base/strings/string_number_conversions.h"
#include "components/page_graph/renderer/graph_edge.h"
#include "components/page_graph/renderer/graphml.h"

namespace page_graph {
namespace {

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// The length of UTF-8 `text` in UTF-16 code units.
size_t Utf16Length(const std::string& text) {
  size_t units = 0;
  for (unsigned char byte : text) {
    // Continuation bytes (10xxxxxx) are skipped, so each character counts once, at its lead byte.
    // A four-byte character needs a surrogate pair and counts as two: C3 A9 gives 1, F0 9F 98 80
    // gives 2.
    if ((byte & 0xC0) != 0x80) {
      units += (byte & 0xF8) == 0xF0 ? 2 : 1;
    }
  }
  return units;
}

}  // namespace

Node::Node(GraphItemContext* context) : GraphItem(context) {}
Node::~Node() = default;

std::string Node::GetGraphMLId() const {
  return "n" + base::NumberToString(id());
}

void Node::WriteGraphMLElement(xmlDocPtr doc, xmlNodePtr parent) const {
  xmlNodePtr element = xmlNewChild(parent, nullptr, X("node"), nullptr);
  xmlSetProp(element, X("id"), X(GetGraphMLId().c_str()));
  // Virtual, so the most derived class fills in the element although this function lives in the
  // base.
  WriteGraphMLData(doc, element);
}

void Node::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  GetGraphMLKey(GraphMLAttr::kNodeType).WriteDataElement(doc, element, GetItemName());
  GetGraphMLKey(GraphMLAttr::kNodeIdAttr).WriteDataElement(doc, element, id());
  GetGraphMLKey(GraphMLAttr::kNodeTimestamp).WriteDataElement(doc, element, GetTimestamp());
}

ShieldNode::ShieldNode(GraphItemContext* context, std::string type)
    : Node(context), type_(std::move(type)) {}

ScriptNode::ScriptNode(GraphItemContext* context, int32_t script_id, ScriptData data)
    : ActorNode(context), script_id_(script_id), data_(std::move(data)) {}

std::string ScriptNode::GetItemDesc() const {
  std::string desc = ActorNode::GetItemDesc();
  if (!data_.url.empty()) {
    desc += Bracketed(data_.url);
  }
  return desc;
}

std::string ScriptNode::ScriptTypeText() const {
  // The flags outrank the location: a module loaded from an external file is "module", not
  // "external file".
  if (data_.is_module) {
    return "module";
  }
  if (data_.is_eval) {
    return "eval";
  }
  switch (data_.location) {
    case probe::ScriptLocation::kExternalFile:
      return "external file";
    case probe::ScriptLocation::kInline:
      return "inline";
    case probe::ScriptLocation::kInlineInsideDocumentWrite:
      return "inline inside document write";
    case probe::ScriptLocation::kInlineInsideGeneratedElement:
      return "inline inside generated element";
    case probe::ScriptLocation::kInternal:
      return "internal";
    case probe::ScriptLocation::kJavaScriptUrl:
      return "javascript url";
    case probe::ScriptLocation::kEvalForScheduledAction:
      return "eval for scheduled action";
    case probe::ScriptLocation::kInspector:
      return "inspector";
    // Leaves the switch for the shared return below, which also catches a value outside the
    // enumerators.
    case probe::ScriptLocation::kUnknown:
      break;
  }
  return "unknown";
}

void ScriptNode::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  ActorNode::WriteGraphMLData(doc, element);
  GetGraphMLKey(GraphMLAttr::kNodeScriptId).WriteDataElement(doc, element, script_id_);
  GetGraphMLKey(GraphMLAttr::kScriptType).WriteDataElement(doc, element, ScriptTypeText());
  GetGraphMLKey(GraphMLAttr::kSource).WriteDataElement(doc, element, data_.source);
  // This is the "src" seen on the executing element, and stays as initialized if none was found;
  // data_.url goes into the description instead.
  GetGraphMLKey(GraphMLAttr::kUrl).WriteDataElement(doc, element, recorded_src_);
}

// Each check guards the static_cast after it. The "src" is copied when the execute edge arrives,
// so the attribute's edge has to reach the element earlier, and later changes to the attribute are
// not seen here.
void ScriptNode::AddInEdge(const Edge* edge) {
  ActorNode::AddInEdge(edge);
  if (!edge->IsExecuteEdge() || !edge->source()->IsHTMLNode()) {
    return;
  }
  const auto* html = static_cast<const HTMLNode*>(edge->source());
  if (!html->IsHTMLElementNode()) {
    return;
  }
  const auto* element = static_cast<const HTMLElementNode*>(html);
  // An exact comparison: a tag recorded as "SCRIPT" would not match.
  if (element->tag_name() != "script") {
    return;
  }
  if (auto it = element->attributes().find("src"); it != element->attributes().end()) {
    recorded_src_ = it->second;
  }
}

ResourceNode::ResourceNode(GraphItemContext* context, std::string url)
    : Node(context), url_(std::move(url)) {}

std::string ResourceNode::GetItemDesc() const {
  return Node::GetItemDesc() + Bracketed(url_);
}

void ResourceNode::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Node::WriteGraphMLData(doc, element);
  GetGraphMLKey(GraphMLAttr::kUrl).WriteDataElement(doc, element, url_);
}

AdFilterNode::AdFilterNode(GraphItemContext* context, std::string rule)
    : Node(context), rule_(std::move(rule)) {}

std::string AdFilterNode::GetItemDesc() const {
  return Node::GetItemDesc() + Bracketed(rule_);
}

void AdFilterNode::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Node::WriteGraphMLData(doc, element);
  GetGraphMLKey(GraphMLAttr::kRule).WriteDataElement(doc, element, rule_);
}

JSNode::JSNode(GraphItemContext* context, std::string method_name)
    : Node(context), method_name_(std::move(method_name)) {}

std::string JSNode::GetItemDesc() const {
  return Node::GetItemDesc() + Bracketed(method_name_);
}

void JSNode::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Node::WriteGraphMLData(doc, element);
  GetGraphMLKey(GraphMLAttr::kMethodName).WriteDataElement(doc, element, method_name_);
}

HTMLNode::HTMLNode(GraphItemContext* context, int32_t dom_node_id)
    : Node(context), dom_node_id_(dom_node_id) {}

void HTMLNode::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Node::WriteGraphMLData(doc, element);
  GetGraphMLKey(GraphMLAttr::kNodeId).WriteDataElement(doc, element, dom_node_id_);
  // A removed node keeps "false": its removal is the "remove node" edge.
  GetGraphMLKey(GraphMLAttr::kIsDeleted).WriteDataElement(doc, element, false);
}

void HTMLNode::ReplayTreeEdge(const Edge* edge) {
  if (!edge->IsNodeEdge()) {
    return;
  }
  const auto* node_edge = static_cast<const NodeEdge*>(edge);
  if (node_edge->IsNodeRemoveEdge()) {
    // A node that was never inserted, or was already removed, has no parent, and the removal then
    // does nothing.
    if (parent_) {
      parent_->RemoveChildNode(this);
    }
    parent_ = nullptr;
    return;
  }
  if (node_edge->IsNodeInsertEdge()) {
    const auto* insert = static_cast<const NodeInsertEdge*>(edge);
    if (!insert->parent()) {
      return;
    }
    // The former parent's list is not touched here, so a moved node needs its remove edge replayed
    // before the insert.
    parent_ = insert->parent();
    parent_->PlaceChildNodeAfterSiblingNode(this, insert->prior_sibling());
  }
}

HTMLElementNode::HTMLElementNode(GraphItemContext* context, int32_t dom_node_id,
                                 std::string tag_name)
    : HTMLNode(context, dom_node_id), tag_name_(std::move(tag_name)) {}

// Uses the attributes known at this moment, so the text can change as edges arrive. A div with id
// "main" and class "wide" ends in " [div id: main class: wide]".
std::string HTMLElementNode::GetItemDesc() const {
  std::string detail = tag_name_;
  if (auto it = attributes_.find("id"); it != attributes_.end()) {
    detail += " id: " + it->second;
  }
  if (auto it = attributes_.find("class"); it != attributes_.end()) {
    detail += " class: " + it->second;
  }
  return HTMLNode::GetItemDesc() + Bracketed(detail);
}

void HTMLElementNode::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  HTMLNode::WriteGraphMLData(doc, element);
  GetGraphMLKey(GraphMLAttr::kNodeTag).WriteDataElement(doc, element, tag_name_);
}

void HTMLElementNode::WriteGraphMLElement(xmlDocPtr doc, xmlNodePtr parent) const {
  HTMLNode::WriteGraphMLElement(doc, parent);
  // Made for the writing only: they take ids now and are not kept.
  auto* self = const_cast<HTMLElementNode*>(this);
  // These edges go under the same parent as the node element, not inside it. Since each takes a
  // fresh id, writing the graph twice numbers them differently.
  for (HTMLNode* child : children_) {
    StructureEdge edge(context(), self, child);
    edge.WriteGraphMLElement(doc, parent);
  }
  for (const auto& [listener_id, add_edge] : event_listeners_) {
    // The cast holds because AddInEdge stores nothing but add edges in this map.
    const auto* action = static_cast<const EventListenerActionEdge*>(add_edge);
    EventListenerEdge edge(context(), self, action->listener_node(), action->event_type(),
                           listener_id);
    edge.WriteGraphMLElement(doc, parent);
  }
}

// Listener, attribute and tree edges are handled apart; the early returns keep the first two from
// reaching the tree replay.
void HTMLElementNode::AddInEdge(const Edge* edge) {
  HTMLNode::AddInEdge(edge);
  if (edge->IsEventListenerActionEdge()) {
    const auto* action = static_cast<const EventListenerActionEdge*>(edge);
    if (action->IsEventListenerAddEdge()) {
      if (action->listener_node()) {
        // With a repeated listener id the first edge stays, because emplace does not overwrite.
        event_listeners_.emplace(action->listener_id(), edge);
      }
    } else {
      event_listeners_.erase(action->listener_id());
    }
    return;
  }
  if (edge->IsAttributeEdge()) {
    const auto* attribute = static_cast<const AttributeEdge*>(edge);
    auto& map = attribute->is_style() ? style_properties_ : attributes_;
    if (attribute->IsAttributeSetEdge()) {
      // The first value stays until the attribute is deleted.
      map.emplace(attribute->name(), static_cast<const AttributeSetEdge*>(edge)->value());
    } else {
      map.erase(attribute->name());
    }
    return;
  }
  ReplayTreeEdge(edge);
}

void HTMLElementNode::PlaceChildNodeAfterSiblingNode(HTMLNode* child, HTMLNode* sibling) {
  // In an empty list there is one possible place, so the sibling is not looked at.
  if (children_.empty()) {
    children_.push_back(child);
    return;
  }
  if (!sibling) {
    children_.insert(children_.begin(), child);
    return;
  }
  auto it = std::find(children_.begin(), children_.end(), sibling);
  // A sibling the graph never saw placed here: the child goes last.
  children_.insert(it == children_.end() ? it : it + 1, child);
}

// Matches by pointer and tolerates a child that is not in the list.
void HTMLElementNode::RemoveChildNode(HTMLNode* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    children_.erase(it);
  }
}

DOMRootNode::DOMRootNode(GraphItemContext* context, int32_t dom_node_id, std::string tag_name)
    : HTMLElementNode(context, dom_node_id, std::move(tag_name)) {}

std::string DOMRootNode::GetItemDesc() const {
  std::string desc = HTMLElementNode::GetItemDesc();
  if (!url_.empty()) {
    desc += Bracketed(url_);
  }
  return desc;
}

void DOMRootNode::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  HTMLElementNode::WriteGraphMLData(doc, element);
  // Written even when empty, while the description leaves an empty URL out.
  GetGraphMLKey(GraphMLAttr::kUrl).WriteDataElement(doc, element, url_);
}

HTMLTextNode::HTMLTextNode(GraphItemContext* context, int32_t dom_node_id, std::string text)
    : HTMLNode(context, dom_node_id), text_(std::move(text)) {}

std::string HTMLTextNode::GetItemDesc() const {
  // Shows the length rather than the text, counted in UTF-16 units as DOM strings are.
  return HTMLNode::GetItemDesc() + " [length: " + base::NumberToString(Utf16Length(text_)) + "]";
}

void HTMLTextNode::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  HTMLNode::WriteGraphMLData(doc, element);
  GetGraphMLKey(GraphMLAttr::kNodeText).WriteDataElement(doc, element, text_);
}

// Text has no attributes, listeners or children to track, so just its own place in the tree is
// replayed.
void HTMLTextNode::AddInEdge(const Edge* edge) {
  HTMLNode::AddInEdge(edge);
  ReplayTreeEdge(edge);
}

}  // namespace page_graph
