/*
 * Turns the edges of the page graph into GraphML elements and readable descriptions. An edge joins
 * two nodes and is written by WriteGraphMLElement, which makes the XML element and then calls
 * WriteGraphMLData for its data. Subclasses extend that method by calling their base first and
 * adding their own keys, so the common data comes ahead of the specific. Descriptions mostly grow
 * the same way, from the base text outwards. The edges keep plain copies of strings and ids, but
 * read their nodes again when written, so those must still be alive then.
 */
#include "components/page_graph/renderer/graph_edge.h"

#include "base/strings/string_number_conversions.h"
#include "components/page_graph/renderer/graph_node.h"
#include "components/page_graph/renderer/graphml.h"

namespace page_graph {
namespace {

// libxml2 takes unsigned characters; the cast changes the type and copies nothing.
const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

const GraphMLKey& Key(GraphMLAttr attr) {
  return GetGraphMLKey(attr);
}

// JSON text appended byte for byte, each byte one 8-bit character.
std::string BytesAsLatin1(const std::string& bytes) {
  std::string text;
  // Reading as unsigned char keeps bytes from 0x80 up positive, so the test and the shift work on
  // 128 to 255.
  for (unsigned char byte : bytes) {
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      // Two UTF-8 bytes for one character: 0xE9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
      // Input that is already UTF-8 is thus encoded a second time, and its two bytes C3 A9 become
      // the four bytes C3 83 C2 A9.
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

}  // namespace

// Both nodes must be non-null, since WriteGraphMLElement calls them without a check.
Edge::Edge(GraphItemContext* context, Node* source, Node* target)
    : GraphItem(context), source_(source), target_(target) {}

Edge::~Edge() = default;

std::string Edge::GetGraphMLId() const {
  // Edge 12 becomes "e12". The bare number is written separately under kEdgeId.
  return "e" + base::NumberToString(id());
}

void Edge::WriteGraphMLElement(xmlDocPtr doc, xmlNodePtr parent) const {
  xmlNodePtr element = xmlNewChild(parent, nullptr, X("edge"), nullptr);
  // xmlSetProp copies the value, so the temporary strings need to last just for the call. Source
  // and target use the nodes' GraphML ids, which must match the ids the node elements are written
  // with.
  xmlSetProp(element, X("id"), X(GetGraphMLId().c_str()));
  xmlSetProp(element, X("source"), X(source_->GetGraphMLId().c_str()));
  xmlSetProp(element, X("target"), X(target_->GetGraphMLId().c_str()));
  WriteGraphMLData(doc, element);
}

void Edge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  // The type is the text from GetItemName, so a reader tells edge classes apart by this value and
  // not by the element's name, which is "edge" for all of them.
  Key(GraphMLAttr::kEdgeType).WriteDataElement(doc, element, GetItemName());
  Key(GraphMLAttr::kEdgeId).WriteDataElement(doc, element, id());
  Key(GraphMLAttr::kEdgeTimestamp).WriteDataElement(doc, element, GetTimestamp());
}

EventListenerEdge::EventListenerEdge(GraphItemContext* context, Node* source, Node* target,
                                     std::string event_type, int32_t listener_id)
    : Edge(context, source, target), event_type_(std::move(event_type)), listener_id_(listener_id) {}

// The listener id tells apart two listeners for the same event type, which would otherwise read
// alike.
std::string EventListenerEdge::GetItemDesc() const {
  return Edge::GetItemDesc() + Bracketed(event_type_) + " [listener id: " +
         base::NumberToString(listener_id_) + "]";
}

void EventListenerEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Edge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kKey).WriteDataElement(doc, element, event_type_);
  Key(GraphMLAttr::kEventListenerId).WriteDataElement(doc, element, listener_id_);
}

NodeEdge::NodeEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id)
    : Edge(context, source, target), frame_id_(frame_id) {}

void NodeEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Edge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kEdgeFrameId).WriteDataElement(doc, element, frame_id_);
}

// The parent and the prior sibling may each be null; both are tested wherever they are used.
NodeInsertEdge::NodeInsertEdge(GraphItemContext* context, Node* source, Node* target,
                               int32_t frame_id, HTMLElementNode* parent, HTMLNode* prior_sibling)
    : NodeEdge(context, source, target, frame_id), parent_(parent), prior_sibling_(prior_sibling) {}

// An insertion with a parent but no prior sibling ends after the parent's bracket. The nested text
// is the other node's own full description.
std::string NodeInsertEdge::GetItemDesc() const {
  std::string desc = NodeEdge::GetItemDesc();
  if (parent_) {
    desc += " [parent: " + parent_->GetItemDesc() + "]";
  }
  if (prior_sibling_) {
    desc += " [prior sibling: " + prior_sibling_->GetItemDesc() + "]";
  }
  return desc;
}

void NodeInsertEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  NodeEdge::WriteGraphMLData(doc, element);
  if (parent_) {
    // This is the DOM node id and not the GraphML id that source and target use, so a reader has
    // to look it up among the nodes' DOM ids.
    Key(GraphMLAttr::kParentNode).WriteDataElement(doc, element, parent_->dom_node_id());
  }
  // Without a prior sibling no element is written at all, so a reader must treat a missing kBefore
  // as normal.
  if (prior_sibling_) {
    Key(GraphMLAttr::kBefore).WriteDataElement(doc, element, prior_sibling_->dom_node_id());
  }
}

// Keeps the node that owns the listener, which may be null or something other than a script;
// ListenerScriptId sorts that out on demand.
EventListenerActionEdge::EventListenerActionEdge(GraphItemContext* context, Node* source,
                                                 Node* target, int32_t frame_id,
                                                 std::string event_type, int32_t listener_id,
                                                 ActorNode* listener_node)
    : Edge(context, source, target),
      frame_id_(frame_id),
      event_type_(std::move(event_type)),
      listener_id_(listener_id),
      listener_node_(listener_node) {}

int32_t EventListenerActionEdge::ListenerScriptId() const {
  // The type test must come before the static_cast, which checks nothing itself. A null node or
  // one that is not a script gives 0.
  return listener_node_ && listener_node_->IsScriptNode()
             ? static_cast<const ScriptNode*>(listener_node_)->script_id()
             : 0;
}

std::string EventListenerActionEdge::GetItemDesc() const {
  return Edge::GetItemDesc() + Bracketed(event_type_) + " [listener id: " +
         base::NumberToString(listener_id_) + "]" + " [listener script id: " +
         base::NumberToString(ListenerScriptId()) + "]";
}

void EventListenerActionEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Edge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kEdgeFrameId).WriteDataElement(doc, element, frame_id_);
  Key(GraphMLAttr::kKey).WriteDataElement(doc, element, event_type_);
  Key(GraphMLAttr::kEventListenerId).WriteDataElement(doc, element, listener_id_);
  // Written even when it is 0, so 0 here means that no script node is known for the listener.
  Key(GraphMLAttr::kEdgeScriptId).WriteDataElement(doc, element, ListenerScriptId());
}

AttributeEdge::AttributeEdge(GraphItemContext* context, Node* source, Node* target,
                             int32_t frame_id, std::string name, AttributeKind kind)
    : Edge(context, source, target), frame_id_(frame_id), name_(std::move(name)), kind_(kind) {}

std::string AttributeEdge::GetItemDesc() const {
  return Edge::GetItemDesc() + Bracketed(name_);
}

void AttributeEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Edge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kEdgeFrameId).WriteDataElement(doc, element, frame_id_);
  Key(GraphMLAttr::kKey).WriteDataElement(doc, element, name_);
  // The attribute's kind reaches this output just as the style flag; the edge writes no other
  // trace of it.
  Key(GraphMLAttr::kIsStyle).WriteDataElement(doc, element, is_style());
}

AttributeSetEdge::AttributeSetEdge(GraphItemContext* context, Node* source, Node* target,
                                   int32_t frame_id, std::string name, AttributeKind kind,
                                   std::string value)
    : AttributeEdge(context, source, target, frame_id, std::move(name), kind),
      value_(std::move(value)) {}

std::string AttributeSetEdge::GetItemDesc() const {
  // The base has already added the name, so it shows up twice: for "class" set to "x", Bracketed
  // gets "class" and then "class=x".
  return AttributeEdge::GetItemDesc() + Bracketed(name() + "=" + value_);
}

void AttributeSetEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  AttributeEdge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kValue).WriteDataElement(doc, element, value_);
}

// The attribute name sets this edge apart from a plain ExecuteEdge and goes into both the
// description and the data.
ExecuteAttrEdge::ExecuteAttrEdge(GraphItemContext* context, Node* source, Node* target,
                                 std::string attribute_name)
    : ExecuteEdge(context, source, target), attribute_name_(std::move(attribute_name)) {}

std::string ExecuteAttrEdge::GetItemDesc() const {
  return ExecuteEdge::GetItemDesc() + Bracketed(attribute_name_);
}

void ExecuteAttrEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  ExecuteEdge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kAttrName).WriteDataElement(doc, element, attribute_name_);
}

StorageEdge::StorageEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
                         std::string key)
    : Edge(context, source, target), frame_id_(frame_id), key_(std::move(key)) {}

std::string StorageEdge::GetItemDesc() const {
  std::string desc = Edge::GetItemDesc();
  // An operation without a key, for which the key is empty, gets no bracket in its description.
  // The data below still writes the empty key.
  if (!key_.empty()) {
    desc += Bracketed(key_);
  }
  return desc;
}

void StorageEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Edge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kKey).WriteDataElement(doc, element, key_);
  Key(GraphMLAttr::kEdgeFrameId).WriteDataElement(doc, element, frame_id_);
}

StorageValueEdge::StorageValueEdge(GraphItemContext* context, Node* source, Node* target,
                                   int32_t frame_id, std::string key, std::string value_json)
    : StorageEdge(context, source, target, frame_id, std::move(key)),
      value_json_(std::move(value_json)) {}

std::string StorageValueEdge::GetItemDesc() const {
  // The value goes through BytesAsLatin1 for the description, so text outside ASCII looks
  // different here from the same value in the data.
  return StorageEdge::GetItemDesc() + " [value: " + BytesAsLatin1(value_json_) + "]";
}

void StorageValueEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  StorageEdge::WriteGraphMLData(doc, element);
  // The stored bytes go out as they are, without the conversion the description uses.
  Key(GraphMLAttr::kValue).WriteDataElement(doc, element, value_json_);
}

JSEdge::JSEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id)
    : Edge(context, source, target), frame_id_(frame_id) {}

void JSEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Edge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kEdgeFrameId).WriteDataElement(doc, element, frame_id_);
}

JSCallEdge::JSCallEdge(GraphItemContext* context, Node* source, Node* target, int32_t frame_id,
                       std::string arguments_json, int32_t script_position)
    : JSEdge(context, source, target, frame_id),
      arguments_json_(std::move(arguments_json)),
      script_position_(script_position) {}

// Does not start from the base description as most edges here do, so a change to Edge::GetItemDesc
// does not show up in it.
std::string JSCallEdge::GetItemDesc() const {
  return "js call [arguments: " + BytesAsLatin1(arguments_json_) + "]";
}

void JSCallEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  JSEdge::WriteGraphMLData(doc, element);
  // The raw arguments, unlike the converted ones in the description. The position is written
  // beside them and appears in no description here.
  Key(GraphMLAttr::kCallArgs).WriteDataElement(doc, element, arguments_json_);
  Key(GraphMLAttr::kScriptPosition).WriteDataElement(doc, element, script_position_);
}

std::string JSCallEdge::GetJSMethodName() const {
  // A call points at the JS node, so the method is read from the target. The type test guards the
  // cast, and a target of another kind gives an empty name.
  return target()->IsJSNode() ? static_cast<const JSNode*>(target())->GetMethodName() : "";
}

JSResultEdge::JSResultEdge(GraphItemContext* context, Node* source, Node* target,
                           int32_t frame_id, std::string result_json)
    : JSEdge(context, source, target, frame_id), result_json_(std::move(result_json)) {}

// Like the call's description it stands alone, without the base text, and converts the JSON byte
// by byte.
std::string JSResultEdge::GetItemDesc() const {
  return "js result [result: " + BytesAsLatin1(result_json_) + "]";
}

void JSResultEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  JSEdge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kValue).WriteDataElement(doc, element, result_json_);
}

std::string JSResultEdge::GetJSMethodName() const {
  // The mirror image of JSCallEdge: a result comes back from the JS node, so the method is read
  // from the source.
  return source()->IsJSNode() ? static_cast<const JSNode*>(source())->GetMethodName() : "";
}

// The request id is shared by the edges of one request, from its start to its outcome, and is what
// links them in the output; the status says which step an edge stands for.
RequestEdge::RequestEdge(GraphItemContext* context, Node* source, Node* target,
                         uint64_t request_id, int32_t frame_id, RequestStatus status)
    : Edge(context, source, target), request_id_(request_id), frame_id_(frame_id), status_(status) {}

void RequestEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Edge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kRequestId).WriteDataElement(doc, element, request_id_);
  // Written as text, so the strings of RequestStatusToString are part of the output format.
  Key(GraphMLAttr::kStatus).WriteDataElement(doc, element, RequestStatusToString(status_));
  Key(GraphMLAttr::kEdgeFrameId).WriteDataElement(doc, element, frame_id_);
}

// Runs from the requester to the resource and fixes the status to started. The error, blocked and
// complete edges below run the other way, from the resource back to the requester.
RequestStartEdge::RequestStartEdge(GraphItemContext* context, Node* requester, Node* resource,
                                   uint64_t request_id, int32_t frame_id,
                                   std::string resource_type)
    : RequestEdge(context, requester, resource, request_id, frame_id, RequestStatus::kStarted),
      resource_type_(std::move(resource_type)) {}

std::string RequestStartEdge::GetItemDesc() const {
  return RequestEdge::GetItemDesc() + Bracketed(resource_type_);
}

void RequestStartEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  RequestEdge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kResourceType).WriteDataElement(doc, element, resource_type_);
}

// The shared part of the edges that end or redirect a request. The subclasses below fix the status
// themselves, so their callers cannot pass one that contradicts the class.
RequestResponseEdge::RequestResponseEdge(GraphItemContext* context, Node* source, Node* target,
                                         uint64_t request_id, int32_t frame_id,
                                         RequestStatus status, std::string headers, int64_t size)
    : RequestEdge(context, source, target, request_id, frame_id, status),
      headers_(std::move(headers)),
      size_(size) {}

void RequestResponseEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  RequestEdge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kHeaders).WriteDataElement(doc, element, headers_);
  Key(GraphMLAttr::kSize).WriteDataElement(doc, element, size_);
}

// Joins the two ends of one hop under an unchanged request id, so a chain of redirects can be
// followed from edge to edge.
RequestRedirectEdge::RequestRedirectEdge(GraphItemContext* context, Node* from, Node* to,
                                         uint64_t request_id, int32_t frame_id,
                                         std::string headers, int64_t size)
    : RequestResponseEdge(context, from, to, request_id, frame_id, RequestStatus::kRedirect,
                          std::move(headers), size) {}

// Headers and size are still taken, since a request can fail after a response has arrived, as with
// an HTTP error status.
RequestErrorEdge::RequestErrorEdge(GraphItemContext* context, Node* resource, Node* requester,
                                   uint64_t request_id, int32_t frame_id, std::string headers,
                                   int64_t size)
    : RequestResponseEdge(context, resource, requester, request_id, frame_id,
                          RequestStatus::kError, std::move(headers), size) {}

// A blocked request has no response, so the headers are empty and the size is -1, which keeps it
// apart from a real body of 0 bytes. Both are still written by the base, and readers must allow
// for the negative size.
RequestBlockedEdge::RequestBlockedEdge(GraphItemContext* context, Node* resource,
                                       Node* requester, uint64_t request_id, int32_t frame_id,
                                       std::string block_type)
    : RequestResponseEdge(context, resource, requester, request_id, frame_id,
                          RequestStatus::kBlocked, std::string(), -1),
      block_type_(std::move(block_type)) {}

std::string RequestBlockedEdge::GetItemDesc() const {
  return RequestResponseEdge::GetItemDesc() + Bracketed(block_type_);
}

void RequestBlockedEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  RequestResponseEdge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kBlockType).WriteDataElement(doc, element, block_type_);
}

// Repeats the resource type that the start edge carries, so a completed request can be read
// without looking up its start.
RequestCompleteEdge::RequestCompleteEdge(GraphItemContext* context, Node* resource,
                                         Node* requester, uint64_t request_id, int32_t frame_id,
                                         std::string headers, int64_t size,
                                         std::string resource_type, std::string response_hash)
    : RequestResponseEdge(context, resource, requester, request_id, frame_id,
                          RequestStatus::kComplete, std::move(headers), size),
      resource_type_(std::move(resource_type)),
      response_hash_(std::move(response_hash)) {}

std::string RequestCompleteEdge::GetItemDesc() const {
  return RequestResponseEdge::GetItemDesc() + Bracketed(resource_type_);
}

void RequestCompleteEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  RequestResponseEdge::WriteGraphMLData(doc, element);
  Key(GraphMLAttr::kResourceType).WriteDataElement(doc, element, resource_type_);
  // The hash goes into the data but not into the description above, which shows just the resource
  // type.
  Key(GraphMLAttr::kResponseHash).WriteDataElement(doc, element, response_hash_);
}

// Derives from Edge and not from RequestEdge: it links the shield to the resource and carries no
// request id, status or frame id. A reader who wants the blocked request itself needs the
// RequestBlockedEdge.
ResourceBlockEdge::ResourceBlockEdge(GraphItemContext* context, Node* shield, Node* resource,
                                     std::string block_type)
    : Edge(context, shield, resource), block_type_(std::move(block_type)) {}

std::string ResourceBlockEdge::GetItemDesc() const {
  return Edge::GetItemDesc() + Bracketed(block_type_);
}

void ResourceBlockEdge::WriteGraphMLData(xmlDocPtr doc, xmlNodePtr element) const {
  Edge::WriteGraphMLData(doc, element);
  // Uses the same key as RequestBlockedEdge, so one lookup of kBlockType finds both kinds of edge.
  Key(GraphMLAttr::kBlockType).WriteDataElement(doc, element, block_type_);
}

}  // namespace page_graph
