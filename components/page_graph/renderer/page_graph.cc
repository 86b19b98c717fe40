/*
 * Records what happens in one frame as a graph and exports it as GraphML. A typical probe call
 * asks GetCurrentActingNode who is responsible (the parser, a script or the extensions node),
 * finds or makes the target node, and passes an edge to AddGraphItem, which owns, indexes and
 * links it. Nodes have to be added before the edges that join them. Requests are followed by id
 * through request_tracker_, and scripts through a registry shared by the render thread's frames.
 * GenerateGraphML writes the nodes and then the linked edges, while GenerateNodeReport describes a
 * single DOM node.
 */
#include "components/page_graph/renderer/page_graph.h"

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <unordered_map>

#include "base/logging.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "components/page_graph/renderer/graphml.h"
#include "components/page_graph/renderer/script_node_registry.h"
#include "components/page_graph/renderer/utilities.h"
#include "content/public/common/resource_type.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "url/gurl.h"

namespace page_graph {
namespace {

constexpr char kAboutPageGraph[] = "https://github.com/talvex/talvex-browser/wiki/Page-graph";
constexpr char kGraphMLNamespace[] = "http://graphml.graphdrawing.org/xmlns";
constexpr char kSchemaInstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
constexpr char kGraphMLSchemaLocation[] =
    "http://graphml.graphdrawing.org/xmlns "
    "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd";

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

}  // namespace

// The recorders of one renderer, in its data: what finds the frame of a
// document another frame's probe reported.
struct PageGraph::RendererRecorders {
  // Not owned. Each recorder adds itself in its constructor and takes itself out in its
  // destructor.
  std::vector<PageGraph*> recorders;
};

namespace {

// Decides which elements become a FrameOwnerNode, and so which can be the source of a cross-DOM
// edge.
bool IsFrameOwner(const dom::Element& element) {
  return element.HasTag("iframe") || element.HasTag("frame");
}

// For elements the tag, for processing instructions and doctypes their own name, and for the rest
// the DOM's fixed "#..." names. The switch has no default, so a compiler that checks enum switches
// can point out a new node type that lacks a case.
std::string NodeName(dom::Node* node) {
  switch (node->type()) {
    case dom::Node::Type::kElement:
      return node->AsElement()->tag_name();
    case dom::Node::Type::kText:
      return "#text";
    case dom::Node::Type::kCDataSection:
      return "#cdata-section";
    case dom::Node::Type::kProcessingInstruction:
      return node->AsProcessingInstruction()->target();
    case dom::Node::Type::kComment:
      return "#comment";
    case dom::Node::Type::kDocument:
      return "#document";
    case dom::Node::Type::kDocumentType:
      return node->AsDocumentType()->name();
    case dom::Node::Type::kDocumentFragment:
      return "#document-fragment";
    case dom::Node::Type::kAttribute:
      // Attributes are recorded with their elements, never as nodes.
      return "#attribute";
  }
  return "";
}

// What a request loads, as the graph names it.
std::string InitiatorTypeDescription(const std::string& type) {
  static const std::map<std::string, std::string> kNames = {
      {"audio", "Audio"},
      {"attributionsrc", "Attribution resource"},
      {"css", "CSS resource"},
      {"document", "Document"},
      {"icon", "Icon"},
      {"internal", "Internal resource"},
      {"fetch", "Fetch"},
      {"link", "Link element resource"},
      {"other", "Other resource"},
      {"processinginstruction", "Processing instruction"},
      {"script", "Script"},
      {"track", "Track"},
      {"uacss", "User Agent CSS resource"},
      {"use", "SVG Use element resource"},
      {"video", "Video"},
      {"xml", "XML resource"},
      {"xmlhttprequest", "XMLHttpRequest"},
  };
  auto it = kNames.find(type);
  // An unlisted type, the empty one included, falls back to the general word.
  return it == kNames.end() ? "Resource" : it->second;
}

// The resource type decides where it is specific enough; otherwise the initiator type does. A
// favicon is an "Image" whatever started it, while a type without a case here, started by "fetch",
// reads "Fetch".
std::string ResourceTypeText(int32_t type, const std::string& initiator_type) {
  using content::ResourceType;
  switch (static_cast<ResourceType>(type)) {
    case ResourceType::kImage:
    case ResourceType::kFavicon:
      return "Image";
    case ResourceType::kStylesheet:
      return "CSS stylesheet";
    case ResourceType::kScript:
      return "Script";
    case ResourceType::kFontResource:
      return "Font";
    case ResourceType::kMedia:
      return "Video";
    case ResourceType::kPrefetch:
      return "Link prefetch resource";
    default:
      return InitiatorTypeDescription(initiator_type);
  }
}

// The value is the index into the table, so the names must stay in the order of the enum they
// mirror. Null for a value outside the table, which the caller reports as a number.
const char* ConsoleSourceName(int32_t source) {
  static constexpr const char* kNames[] = {
      "kXml",        "kJavaScript", "kNetwork",      "kConsoleApi",    "kStorage",
      "kRendering",  "kSecurity",   "kOther",        "kDeprecation",   "kWorker",
      "kViolation",  "kIntervention", "kRecommendation"};
  return source >= 0 && source < static_cast<int32_t>(std::size(kNames)) ? kNames[source]
                                                                          : nullptr;
}

// Indexed like the sources above: 3 gives "kError", and 4 or -1 gives null.
const char* ConsoleLevelName(int32_t level) {
  static constexpr const char* kNames[] = {"kVerbose", "kInfo", "kWarning", "kError"};
  return level >= 0 && level < static_cast<int32_t>(std::size(kNames)) ? kNames[level] : nullptr;
}

// A value that is not a string reads as empty text instead of being converted.
std::string TextOf(const base::Value& value) {
  return value.is_string() ? value.GetString() : std::string();
}

}  // namespace

namespace {

// The feature's answer, asked once per process (renderers start on threads
// of their own): -1 until asked.
std::atomic<int> g_feature_enabled{-1};

}  // namespace

// static
void PageGraph::ResetFeatureStateForTesting() {
  // Back to "not asked", so the next ProvideToFrame consults the feature list again.
  g_feature_enabled.store(-1);
}

// static
void PageGraph::ProvideToFrame(content::RenderFrame* frame) {
  // Two threads may both find -1 and both ask. They store the same answer, so no lock is needed.
  int enabled = g_feature_enabled.load();
  if (enabled < 0) {
    enabled = base::FeatureList::IsEnabled(kPageGraph) ? 1 : 0;
    g_feature_enabled.store(enabled);
  }
  // The FromFrame test makes a repeated call harmless: a frame keeps its first recorder and the
  // graph already collected in it.
  if (!enabled || !frame || FromFrame(frame)) {
    return;
  }
  // The frame's data takes ownership, so the recorder lives as long as that data and callers hold
  // plain pointers.
  frame->frame_data().Set<PageGraph>(std::unique_ptr<PageGraph>(new PageGraph(frame)));
}

// static
PageGraph* PageGraph::FromFrame(content::RenderFrame* frame) {
  // Null for a null frame and for a frame without a recorder, for instance when the feature is
  // off.
  return frame ? frame->frame_data().Get<PageGraph>() : nullptr;
}

// The script registry and the recorder list belong to the render thread and are shared with its
// other frames. start_time_ is the zero point of the export's end time and of the document request
// times. graph_frame_id_ is taken once, from the document present now, and is 0 if there is none.
PageGraph::PageGraph(content::RenderFrame* frame)
    : content::RenderFrameObserver(frame),
      frame_(frame),
      script_nodes_(ScriptNodeRegistry::ForRenderThread(frame->render_thread())),
      renderer_recorders_(frame->render_thread()->data().GetOrCreate<RendererRecorders>()),
      start_time_(base::TimeTicks::Now()),
      graph_frame_id_(frame->document() ? frame->document()->dom_node_id() : 0),
      request_tracker_(this, skipped_events_) {
  // Lets RegisterDocumentNodeCreated, in any recorder of this renderer, find the frame that shows
  // a given document.
  renderer_recorders_.recorders.push_back(this);
  sink_registration_ = frame->probe_sink()->AddPageGraphAgent(this);
  AddFixedNodes();
  script::EnableEvalReporting(frame->render_thread()->isolate());
}

PageGraph::~PageGraph() {
  // Off the sink before the items go: no event reaches a half-gone graph.
  sink_registration_.reset();
  // The registry outlives this graph, so it must let go of this graph's script nodes before they
  // are destroyed with the items.
  script_nodes_.RemoveGraph(this);
  // The other recorders walk this list and dereference its entries, so a destroyed recorder must
  // not stay in it.
  std::erase(renderer_recorders_.recorders, this);
}

void PageGraph::OnDestruct() {
  // The frame's data owns the recorder and destroys it right after this.
}

// Lays down the part of the graph that does not depend on the page: the shields hub with its four
// shields, and the storage root with its three areas. Raw pointers are taken before each
// unique_ptr is moved away, and the nodes are added before the edges between them.
void PageGraph::AddFixedNodes() {
  auto shields = std::make_unique<ShieldsNode>(this);
  shields_node_ = shields.get();
  AddGraphItem(std::move(shields));
  std::vector<ShieldNode*> shield_nodes;
  for (const char* type : {"shieldsAds", "trackers", "javascript", "fingerprintingV2"}) {
    auto shield = std::make_unique<ShieldNode>(this, type);
    shield_nodes.push_back(shield.get());
    AddGraphItem(std::move(shield));
  }
  // Depends on the order of the list above: "shieldsAds" must stay first, because blocked requests
  // and filter rules are tied to this pointer.
  ad_shield_ = shield_nodes.front();
  for (ShieldNode* shield : shield_nodes) {
    AddGraphItem(std::make_unique<ShieldEdge>(this, shields_node_, shield));
  }
  auto storage = std::make_unique<StorageRootNode>(this);
  StorageRootNode* storage_root = storage.get();
  AddGraphItem(std::move(storage));
  auto cookie_jar = std::make_unique<StorageCookieJarNode>(this);
  cookie_jar_ = cookie_jar.get();
  AddGraphItem(std::move(cookie_jar));
  auto local = std::make_unique<StorageLocalStorageNode>(this);
  local_storage_ = local.get();
  AddGraphItem(std::move(local));
  auto session = std::make_unique<StorageSessionStorageNode>(this);
  session_storage_ = session.get();
  AddGraphItem(std::move(session));
  for (StorageNode* area : std::initializer_list<StorageNode*>{cookie_jar_, local_storage_,
                                                               session_storage_}) {
    AddGraphItem(std::make_unique<StorageBucketEdge>(this, storage_root, area));
  }
}

// The single way into the graph. It takes ownership, files nodes in the index for their kind, and
// links edges to both of their ends. Raw pointers to an item stay valid for the graph's life,
// because items_ holds pointers and the items themselves do not move.
void PageGraph::AddGraphItem(std::unique_ptr<GraphItem> item) {
  GraphItem* raw = item.get();
  items_.push_back(std::move(item));
  if (raw->IsNode()) {
    auto* node = static_cast<Node*>(raw);
    nodes_.push_back(node);
    if (node->IsHTMLNode()) {
      auto* html = static_cast<HTMLNode*>(node);
      // HTML nodes are either elements (documents included) or text, so whatever is not an element
      // is cast to text. A third kind would need its own branch here. emplace keeps the first
      // entry if an id is already present.
      if (html->IsHTMLElementNode()) {
        element_nodes_.emplace(html->dom_node_id(), static_cast<HTMLElementNode*>(html));
      } else {
        text_nodes_.emplace(html->dom_node_id(), static_cast<HTMLTextNode*>(html));
      }
    } else if (node->IsResourceNode()) {
      auto* resource = static_cast<ResourceNode*>(node);
      // GetOrCreate relies on this entry and on those for the JS nodes below: it adds a node and
      // expects to find it under the same string next time.
      resource_nodes_.emplace(resource->url(), resource);
    } else if (node->IsJSNode()) {
      auto* js = static_cast<JSNode*>(node);
      if (js->IsJSWebAPINode()) {
        web_api_nodes_.emplace(js->GetMethodName(), static_cast<JSWebAPINode*>(js));
      } else {
        builtin_nodes_.emplace(js->GetMethodName(), static_cast<JSBuiltinNode*>(js));
      }
    }
    // Shields, storage areas, parsers, scripts and filters have no index here. They are in nodes_
    // only and are reached through members, the script registry or filter_nodes_.
    return;
  }
  auto* edge = static_cast<Edge*>(raw);
  // A script node of another frame's graph (one isolate runs them all):
  // the edge is kept but joins neither graph.
  if (!edge->source() || !edge->target() || edge->source()->context() != this ||
      edge->target()->context() != this) {
    // Such an edge stays in items_ but not in edges_, so it appears neither in the export nor in
    // node reports.
    return;
  }
  // AddInEdge may replay the change on the target, such as an attribute being set, so it runs only
  // for edges that really join this graph.
  edge->target()->AddInEdge(edge);
  edge->source()->AddOutEdge(edge);
  edges_.push_back(edge);
}

// --- Lookups ----------------------------------------------------------------

// static
dom::Document* PageGraph::DocumentOf(dom::Node* node) {
  // A document is handled as its own document, so callers can pass any node.
  return node->IsDocument() ? static_cast<dom::Document*>(node) : node->document();
}

// static
int32_t PageGraph::FrameIdOf(dom::Document* document) {
  // The id of a frame, throughout the graph, is the DOM node id of its document. 0 means there is
  // none.
  return document ? document->dom_node_id() : 0;
}

uint64_t PageGraph::isolate_key() const {
  // The isolate's address serves as the key. It is paired with the script id in every registry
  // call here, so equal ids from different isolates do not meet.
  return reinterpret_cast<uintptr_t>(frame_->render_thread()->isolate());
}

bool PageGraph::IsRootFrame() const {
  return frame_->parent() == nullptr;
}

// Gives the parser and extensions nodes of a document, or null for a null document. The lookup can
// add nodes and edges, because an unknown document is registered on the way.
PageGraph::ExecutionContextNodes* PageGraph::NodesOf(dom::Document* document) {
  if (!document) {
    return nullptr;
  }
  auto it = context_nodes_.find(document->dom_node_id());
  if (it == context_nodes_.end()) {
    // A document the graph has not seen yet (its frame's events reach this
    // recorder before its creation did): registered now.
    RegisterDocumentNodeCreated(document);
    it = context_nodes_.find(document->dom_node_id());
  }
  return it == context_nodes_.end() ? nullptr : &it->second;
}

ScriptNode* PageGraph::GetScriptNode(int32_t script_id) {
  return script_nodes_.GetScriptNode(isolate_key(), script_id);
}

// Answers who is to blame for the current event. With no script running it is the document's
// parser; with a script the registry knows, that script; with any other script, the extensions
// node. If script 12 is on the stack and registered, its node is returned, even when it belongs to
// another frame's graph, in which case AddGraphItem leaves the resulting edge unlinked. Null only
// without a document.
Node* PageGraph::GetCurrentActingNode(dom::Document* document) {
  ExecutionContextNodes* nodes = NodesOf(document);
  if (!nodes) {
    return nullptr;
  }
  script::ScriptIsolate* isolate = frame_->render_thread()->isolate();
  // A missing isolate counts as no script, so the event goes to the parser.
  const int32_t script_id = isolate ? script::ScriptContext::CurrentScriptId(isolate->cx()) : 0;
  if (script_nodes_.TakeActingScriptForLog(script_id)) {
    VLOG(1) << "GetCurrentActingNode) script id: " << script_id;
  }
  if (script_id == 0) {
    return nodes->parser;
  }
  if (ScriptNode* script = GetScriptNode(script_id)) {
    return script;
  }
  // A script of no page: the embedder's own (its isolated worlds).
  return nodes->extensions;
}

int32_t PageGraph::CurrentScriptPosition(const ScriptNode* script) const {
  script::ScriptIsolate* isolate = frame_->render_thread()->isolate();
  std::optional<script::ScriptPosition> position =
      isolate ? script::CallerPositionIn(isolate->cx(), script->script_id()) : std::nullopt;
  if (!position || position->line == 0) {
    return 0;
  }
  return SourceOffsetOf(script->data().source, position->line, position->column);
}

ScriptNode* PageGraph::GetCurrentScriptNode(dom::Document* document) {
  Node* actor = GetCurrentActingNode(document);
  // The extensions node is not an ActorNode, so IsActorNode has to be tested before the cast. The
  // parser passes that test and is then refused by IsScriptNode.
  return actor && actor->IsActorNode() && static_cast<ActorNode*>(actor)->IsScriptNode()
             ? static_cast<ScriptNode*>(actor)
             : nullptr;
}

// A pure lookup that never registers anything, in contrast to GetHTMLElementNode, which takes the
// DOM node itself and can fill the gap.
HTMLElementNode* PageGraph::GetHTMLElementNodeById(int32_t dom_node_id) {
  VLOG(1) << "GetHTMLElementNode) node id: " << dom_node_id;
  auto it = element_nodes_.find(dom_node_id);
  return it == element_nodes_.end() ? nullptr : it->second;
}

HTMLElementNode* PageGraph::GetHTMLElementNode(dom::Node* node) {
  if (!node) {
    return nullptr;
  }
  if (HTMLElementNode* found = GetHTMLElementNodeById(node->dom_node_id())) {
    return found;
  }
  // Text nodes live in the other index and can never be returned from here, so they are not
  // registered as a side effect either.
  if (node->type() == dom::Node::Type::kText) {
    return nullptr;
  }
  // Never reported (made before its document reported to this recorder):
  // registered at its first use.
  NodeFullyCreated(node);
  return GetHTMLElementNodeById(node->dom_node_id());
}

// One id space covers both indexes, so an id identifies a node whether it is text or not. Null
// means the graph has not recorded it.
HTMLNode* PageGraph::GetHTMLNode(int32_t dom_node_id) {
  VLOG(1) << "GetHTMLNode) node id: " << dom_node_id;
  if (auto it = element_nodes_.find(dom_node_id); it != element_nodes_.end()) {
    return it->second;
  }
  auto it = text_nodes_.find(dom_node_id);
  return it == text_nodes_.end() ? nullptr : it->second;
}

namespace {

// The node kept under `key` in `index`, made (and added to the graph,
// which indexes it) on first use.
template <typename T, typename Index, typename Key>
T* GetOrCreate(GraphItemContext* graph, Index& index, const Key& key) {
  if (auto it = index.find(key); it != index.end()) {
    return it->second;
  }
  auto node = std::make_unique<T>(graph, std::string(key));
  T* raw = node.get();
  // The index is not written here; AddGraphItem does that. A type used with this template
  // therefore needs a branch there that files it in this same index under the same string, or each
  // call would add another node.
  graph->AddGraphItem(std::move(node));
  return raw;
}

}  // namespace

ResourceNode* PageGraph::GetOrCreateResourceNode(const std::string& url) {
  return GetOrCreate<ResourceNode>(this, resource_nodes_, url);
}

JSWebAPINode* PageGraph::GetOrCreateWebAPINode(std::string_view name) {
  return GetOrCreate<JSWebAPINode>(this, web_api_nodes_, name);
}

JSBuiltinNode* PageGraph::GetOrCreateJSBuiltinNode(std::string_view name) {
  return GetOrCreate<JSBuiltinNode>(this, builtin_nodes_, name);
}

// No default case: cookies, and any value outside the enum, leave the switch and get the cookie
// jar, so the result is not null.
StorageNode* PageGraph::StorageNodeOf(StorageLocation location) {
  switch (location) {
    case StorageLocation::kLocalStorage:
      return local_storage_;
    case StorageLocation::kSessionStorage:
      return session_storage_;
    case StorageLocation::kCookie:
      break;
  }
  return cookie_jar_;
}

// --- DOM ----------------------------------------------------------------------

void PageGraph::DocumentParsed(dom::Document* document) {
  RegisterDocumentNodeCreated(document);
  // The parser built the tree whole before its document reported: its
  // nodes are replayed as the parser's creations and insertions.
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
    // A node the graph already knows is passed over whole, so it does not get a second creation,
    // second attributes or a second insertion.
    if (GetHTMLNode(node->dom_node_id())) {
      continue;
    }
    // Creation, attributes, insertion: the order in which a parser would have reported them.
    // Because the walk is in tree order, a node's parent and its previous sibling are recorded
    // before it, and NodeInserted can name both.
    NodeFullyCreated(node);
    if (dom::Element* element = node->AsElement()) {
      for (const auto& [name, value] : element->attributes()) {
        AttributeSet(element, name, value);
      }
    }
    NodeInserted(node);
  }
}

void PageGraph::NodeCreated(dom::Node* node) {
  NodeFullyCreated(node);
}

// Safe to repeat, since a known id returns at once. Everything that is neither a document nor text
// is registered as an element, comments and doctypes included.
void PageGraph::NodeFullyCreated(dom::Node* node) {
  if (!node || GetHTMLNode(node->dom_node_id())) {
    return;
  }
  if (node->IsDocument()) {
    RegisterDocumentNodeCreated(static_cast<dom::Document*>(node));
  } else if (node->type() == dom::Node::Type::kText) {
    RegisterHTMLTextNodeCreated(node);
  } else {
    RegisterHTMLElementNodeCreated(node);
  }
}

// Adds the document's root node and, with it, what later events in that document need: a parser
// node, an extensions node, and an edge from the owning frame where one is found. It runs when a
// document is reported and also on demand from NodesOf, so it returns early for a known id.
void PageGraph::RegisterDocumentNodeCreated(dom::Document* document) {
  const int32_t id = document->dom_node_id();
  if (GetHTMLNode(id)) {
    return;
  }
  VLOG(1) << "RegisterDocumentNodeCreated) document id: " << id;
  auto root = std::make_unique<DOMRootNode>(this, id, "#document");
  DOMRootNode* root_node = root.get();
  const std::string url = NormalizeUrl(document->url());
  root_node->set_url(url);
  AddGraphItem(std::move(root));
  // The first document with a valid HTTP or HTTPS address names the graph. If about:blank is
  // registered first, the name stays empty until such a document follows; after that it is not
  // replaced here.
  if (graph_url_.empty() && GURL(url).is_valid() && GURL(url).SchemeIsHTTPOrHTTPS()) {
    graph_url_ = url;
  }
  if (!context_nodes_.count(id)) {
    ExecutionContextNodes nodes;
    auto parser = std::make_unique<ParserNode>(this);
    nodes.parser = parser.get();
    AddGraphItem(std::move(parser));
    auto extensions = std::make_unique<ExtensionsNode>(this);
    nodes.extensions = extensions.get();
    AddGraphItem(std::move(extensions));
    AddGraphItem(std::make_unique<StructureEdge>(this, nodes.parser, nodes.extensions));
    // Must be filed before GetCurrentActingNode is asked about this document below. That call
    // looks here through NodesOf, and without the entry the creation would have no actor.
    context_nodes_[id] = nodes;
    // The frame that holds the document: its owner element in the
    // parent's document, or the parent's acting node.
    Node* cross_dom_source = nullptr;
    content::RenderFrame* holder = nullptr;
    // The document may belong to a different frame from this recorder's, so the recorders of the
    // whole renderer are searched for the frame that shows it.
    for (PageGraph* recorder : renderer_recorders_.recorders) {
      if (recorder->frame_->document() == document) {
        holder = recorder->frame_;
        break;
      }
    }
    if (holder && holder->parent()) {
      // The owner element is looked for in this graph only. If it was not recorded here, or is not
      // an iframe or frame, whoever is acting in the parent's document stands in as the source.
      if (HTMLElementNode* owner = GetHTMLElementNodeById(holder->owner_element_id());
          owner && owner->IsFrameOwnerNode()) {
        cross_dom_source = owner;
      } else if (holder->parent()->document()) {
        cross_dom_source = GetCurrentActingNode(holder->parent()->document());
      }
    }
    // A top frame has no parent, so its parser gets no cross-DOM edge.
    if (cross_dom_source) {
      AddGraphItem(std::make_unique<CrossDOMEdge>(this, cross_dom_source, nodes.parser));
    }
    AddGraphItem(std::make_unique<StructureEdge>(this, nodes.parser, root_node));
  }
  // For a document the frame id on the edge is the document's own id.
  if (Node* actor = GetCurrentActingNode(document)) {
    AddGraphItem(std::make_unique<NodeCreateEdge>(this, actor, root_node, id));
  }
}

void PageGraph::RegisterHTMLTextNodeCreated(dom::Node* node) {
  VLOG(1) << "RegisterHTMLTextNodeCreated) node id: " << node->dom_node_id() << ", text";
  dom::Document* document = DocumentOf(node);
  // Asked before the node is made, because it may register the document, and the document's nodes
  // should come first.
  Node* actor = GetCurrentActingNode(document);
  auto text = std::make_unique<HTMLTextNode>(this, node->dom_node_id(), node->data());
  HTMLTextNode* raw = text.get();
  AddGraphItem(std::move(text));
  // The text node is kept even when no actor is known; only the creation edge is left out.
  if (actor) {
    AddGraphItem(std::make_unique<NodeCreateEdge>(this, actor, raw, FrameIdOf(document)));
  }
}

void PageGraph::RegisterHTMLElementNodeCreated(dom::Node* node) {
  const std::string name = NodeName(node);
  VLOG(1) << "RegisterHTMLElementNodeCreated) node id: " << node->dom_node_id() << " (" << name
          << ")";
  dom::Document* document = DocumentOf(node);
  Node* actor = GetCurrentActingNode(document);
  std::unique_ptr<HTMLElementNode> element;
  // The class has to be right from the start, since a node's type cannot change later and
  // RegisterDocumentNodeCreated checks IsFrameOwnerNode when a child document appears.
  if (node->IsElement() && IsFrameOwner(*node->AsElement())) {
    VLOG(1) << "(type = FrameOwnerElement";
    element = std::make_unique<FrameOwnerNode>(this, node->dom_node_id(), name);
  } else {
    element = std::make_unique<HTMLElementNode>(this, node->dom_node_id(), name);
  }
  HTMLElementNode* raw = element.get();
  AddGraphItem(std::move(element));
  if (actor) {
    AddGraphItem(std::make_unique<NodeCreateEdge>(this, actor, raw, FrameIdOf(document)));
  }
}

// Records one node's place in the tree as an edge from the actor to the node that carries the
// parent and the previous sibling. Documents and fragments are not recorded as inserted. A
// fragment can still be the parent, and is then kept as an element named "#document-fragment".
void PageGraph::NodeInserted(dom::Node* node) {
  if (!node || !node->parent() || node->IsDocument() ||
      node->type() == dom::Node::Type::kDocumentFragment) {
    return;
  }
  dom::Document* document = DocumentOf(node);
  dom::Node* sibling = node->PreviousSibling();
  const int32_t sibling_id = sibling ? sibling->dom_node_id() : 0;
  const bool is_text = node->type() == dom::Node::Type::kText;
  VLOG(1) << (is_text ? "RegisterHTMLTextNodeInserted) node id: "
                      : "RegisterHTMLElementNodeInserted) node id: ")
          << node->dom_node_id() << (is_text ? ", parent id: " : ", parent node id: ")
          << node->parent()->dom_node_id() << ", prev sibling id: " << sibling_id
          << ", frame id: " << FrameIdOf(document);
  Node* actor = GetCurrentActingNode(document);
  HTMLElementNode* parent = GetHTMLElementNode(node->parent());
  // Null both for a first child and for a sibling the graph does not know. Inserting B right after
  // a recorded A gives A's node here; inserting it at the front gives null.
  HTMLNode* prior = sibling_id ? GetHTMLNode(sibling_id) : nullptr;
  HTMLNode* inserted = nullptr;
  if (is_text) {
    // GetHTMLElementNode never registers text, so a text node seen here for the first time has to
    // be created by hand before it can be placed.
    if (!GetHTMLNode(node->dom_node_id())) {
      RegisterHTMLTextNodeCreated(node);
    }
    inserted = GetHTMLNode(node->dom_node_id());
  } else {
    inserted = GetHTMLElementNode(node);
  }
  if (!actor || !parent || !inserted) {
    VLOG(1) << "NodeInserted) node id: " << node->dom_node_id() << " not recorded";
    // Counted, so that a gap in the recorded tree can be noticed without reading the log.
    skipped_events_.Count(SkippedEvent::kUnrecordedInsertion);
    return;
  }
  AddGraphItem(std::make_unique<NodeInsertEdge>(this, actor, inserted, FrameIdOf(document), parent,
                                                prior));
}

void PageGraph::NodeWillBeRemoved(dom::Node* node) {
  if (!node) {
    return;
  }
  const bool is_text = node->type() == dom::Node::Type::kText;
  VLOG(1) << (is_text ? "RegisterHTMLTextNodeRemoved) node id: "
                      : "RegisterHTMLElementNodeRemoved) node id: ")
          << node->dom_node_id();
  dom::Document* document = DocumentOf(node);
  Node* actor = GetCurrentActingNode(document);
  // An element missing from the graph is registered first, so that its removal can still be
  // recorded. A text node is only looked up, and the removal of an unknown one leaves no trace.
  HTMLNode* removed = is_text ? GetHTMLNode(node->dom_node_id()) : GetHTMLElementNode(node);
  if (!actor || !removed) {
    return;
  }
  AddGraphItem(std::make_unique<NodeRemoveEdge>(this, actor, removed, FrameIdOf(document)));
}

void PageGraph::AttributeSet(dom::Element* element, std::string_view name,
                             std::string_view value) {
  VLOG(1) << "RegisterAttributeSet) node id: " << element->dom_node_id() << ", attr: " << name
          << ", value: " << value;
  dom::Document* document = DocumentOf(element);
  Node* actor = GetCurrentActingNode(document);
  // May register the element, so the creation edge comes before the attribute edge. The attribute
  // value reaches the target node when the edge is added, through its AddInEdge.
  HTMLElementNode* target = GetHTMLElementNode(element);
  if (!actor || !target) {
    return;
  }
  AddGraphItem(std::make_unique<AttributeSetEdge>(this, actor, target, FrameIdOf(document),
                                                  std::string(name), AttributeKind::kAttribute,
                                                  std::string(value)));
}

// The counterpart of AttributeSet: the edge carries the name but no value.
void PageGraph::AttributeRemoved(dom::Element* element, std::string_view name) {
  VLOG(1) << "RegisterAttributeDelete) node id: " << element->dom_node_id()
          << ", attr: " << name;
  dom::Document* document = DocumentOf(element);
  Node* actor = GetCurrentActingNode(document);
  HTMLElementNode* target = GetHTMLElementNode(element);
  if (!actor || !target) {
    return;
  }
  AddGraphItem(std::make_unique<AttributeDeleteEdge>(this, actor, target, FrameIdOf(document),
                                                     std::string(name), AttributeKind::kAttribute));
}

void PageGraph::EventListenerAdded(dom::Node* target, std::string_view type,
                                   int32_t listener_id, int32_t script_id) {
  // HTML elements only, and listeners that are a script's.
  if (!target || !target->IsElement() || script_id == 0) {
    return;
  }
  VLOG(1) << "RegisterEventListenerAdd) node id: " << target->dom_node_id()
          << ", event_type: " << type << ", listener_id: " << listener_id
          << ", listener_script_id: " << script_id;
  dom::Document* document = DocumentOf(target);
  // Two scripts can be involved. The actor is the one that makes the call now, the listener is the
  // one whose function will run. If a library, script 3, registers a callback that came from
  // script 8, the edge starts at 3 and names 8.
  Node* actor = GetCurrentActingNode(document);
  HTMLElementNode* element = GetHTMLElementNode(target);
  ScriptNode* listener = GetScriptNode(script_id);
  if (!actor || !element || !listener) {
    return;
  }
  AddGraphItem(std::make_unique<EventListenerAddEdge>(this, actor, element, FrameIdOf(document),
                                                      std::string(type), listener_id, listener));
}

void PageGraph::EventListenerRemoved(dom::Node* target, std::string_view type,
                                     int32_t listener_id, int32_t script_id) {
  if (!target || !target->IsElement()) {
    return;
  }
  // Unlike an addition, a removal without a script is counted as skipped. This is tested after the
  // element check, so removals on other targets are not counted.
  if (script_id == 0) {
    VLOG(1) << "RegisterEventListenerRemove) no script id for event listener";
    skipped_events_.Count(SkippedEvent::kListenerWithoutScript);
    return;
  }
  VLOG(1) << "RegisterEventListenerRemove) node id: " << target->dom_node_id()
          << ", event_type: " << type << ", listener_id: " << listener_id
          << ", listener_script_id: " << script_id;
  dom::Document* document = DocumentOf(target);
  Node* actor = GetCurrentActingNode(document);
  HTMLElementNode* element = GetHTMLElementNode(target);
  ScriptNode* listener = GetScriptNode(script_id);
  // Each of the three is required. A listener whose script the registry does not know is left out
  // without being counted.
  if (!actor || !element || !listener) {
    return;
  }
  AddGraphItem(std::make_unique<EventListenerRemoveEdge>(
      this, actor, element, FrameIdOf(document), std::string(type), listener_id, listener));
}

void PageGraph::DidCommitLoad(dom::Document* document) {
  if (!document) {
    return;
  }
  HTMLElementNode* node = GetHTMLElementNode(document);
  if (!node || !node->IsDOMRootNode()) {
    return;
  }
  // The root node may have been made before the load was committed, so its URL is refreshed now.
  // graph_url_ is not touched.
  static_cast<DOMRootNode*>(node)->set_url(NormalizeUrl(document->url()));
}

// --- Scripts --------------------------------------------------------------------

namespace {

// A compiled script's record: its location is its own URL, else (inline,
// about:) the document's.
ScriptData ScriptDataOf(const probe::CompiledScript& script) {
  ScriptData data;
  data.source = script.source;
  data.dom_node_id = script.dom_node_id;
  data.parent_script_id = script.parent_script_id;
  GURL url(script.url);
  // For example, a script reported with an empty URL or as about:srcdoc takes base_url, while one
  // loaded from its own address keeps that address.
  data.url = url.is_empty() || url.SchemeIs("about") ? script.base_url : script.url;
  data.location = script.location;
  return data;
}

}  // namespace

void PageGraph::ClassicScriptCompiled(dom::Document* document,
                                      const probe::CompiledScript& script) {
  if (!document) {
    return;
  }
  ScriptData data = ScriptDataOf(script);
  // A javascript: URL is compiled after the script that triggered it has handed it over, so the
  // parent is unknown at this point. WillRunJavaScriptUrl noted it: if script 7 navigates to
  // "javascript:f()", the pair ("f()", 7) is waiting, and compiling "f()" gets parent 7. Its
  // execute edge then starts at script 7 and not at the acting node.
  if (data.location == probe::ScriptLocation::kJavaScriptUrl && data.parent_script_id == 0) {
    auto it = javascript_url_sources_.find(document->dom_node_id());
    if (it != javascript_url_sources_.end()) {
      auto& pairs = it->second;
      // Matched by source text, first entry first, so two runs of the same text are paired in the
      // order they were requested.
      auto pair = std::find_if(pairs.begin(), pairs.end(),
                               [&](const auto& entry) { return entry.first == data.source; });
      if (pair != pairs.end()) {
        data.parent_script_id = pair->second;
        // Used once only; a later compile of the same text must not inherit this parent.
        pairs.erase(pair);
        if (pairs.empty()) {
          javascript_url_sources_.erase(it);
        }
      }
    }
  }
  RegisterScriptCompilation(document, script.script_id, data);
}

void PageGraph::ModuleScriptCompiled(dom::Document* document,
                                     const probe::CompiledScript& script) {
  if (!document) {
    return;
  }
  // The flag matters beyond the description: in RegisterScriptCompilation a module without a known
  // parent or element gets no execute edge, where other scripts fall back to the acting node.
  ScriptData data = ScriptDataOf(script);
  data.location = probe::ScriptLocation::kUnknown;
  data.is_module = true;
  RegisterScriptCompilation(document, script.script_id, data);
}

void PageGraph::EvalScriptCompiled(dom::Document* document,
                                   const probe::CompiledScript& script) {
  if (!document) {
    return;
  }
  // Filled by hand, so URL, DOM node and location keep their defaults. The parent script is what
  // ties eval code into the graph.
  ScriptData data;
  data.source = script.source;
  data.parent_script_id = script.parent_script_id;
  data.is_eval = true;
  RegisterScriptCompilation(document, script.script_id, data);
}

void PageGraph::AttributeHandlerCompiled(dom::Element* element, std::string_view name,
                                         std::string_view source, int32_t script_id) {
  // A body's handlers of window events are compiled for the body too: the
  // recipient is always the element whose attribute holds the text.
  if (!element) {
    VLOG(1) << "RegisterScriptCompilationFromAttr) no event_recipient for script from attribute";
    skipped_events_.Count(SkippedEvent::kHandlerWithoutElement);
    return;
  }
  VLOG(1) << "RegisterScriptCompilationFromAttr) script id: " << script_id
          << ", node id: " << element->dom_node_id() << ", attr name: " << name;
  ScriptData data;
  data.source = std::string(source);
  data.dom_node_id = element->dom_node_id();
  data.attribute_name = std::string(name);
  // Registered directly and not through RegisterScriptCompilation, since the source of the edge is
  // known to be the element that holds the attribute. The registry answers null when it does not
  // accept the record.
  ScriptNode* script =
      script_nodes_.AddScriptNode(this, isolate_key(), script_id, data);
  HTMLElementNode* recipient = GetHTMLElementNode(element);
  if (!script || !recipient) {
    return;
  }
  AddGraphItem(std::make_unique<ExecuteAttrEdge>(this, recipient, script, std::string(name)));
}

void PageGraph::DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) {
  // Only world 0, the page's own, gets its builtins wrapped. Other worlds run without builtin
  // reporting.
  if (world_id != 0 || !context) {
    return;
  }
  if (!script::InstallBuiltInReporting(context)) {
    // The page's script engine ran out of memory while wrapping.
    VLOG(1) << "DidCreateScriptContext) the builtins of " << graph_url_
            << " do not all report";
    skipped_events_.Count(SkippedEvent::kReportingNotInstalled);
  }
}

// Files the script and draws the edge that says what made it run. The source is the parent script
// if an id is given, else the element, else whoever is acting. An unknown parent id does not lead
// to the element: it goes straight to the acting node.
void PageGraph::RegisterScriptCompilation(dom::Document* document, int32_t script_id,
                                          const ScriptData& data) {
  VLOG(1) << "RegisterScriptCompilation) script id: " << script_id
          << ", location: " << static_cast<int>(data.location) << ", script: \n"
          << (VLOG_IS_ON(2) ? data.source : "<VLOG(2)>");
  ScriptNode* script =
      script_nodes_.AddScriptNode(this, isolate_key(), script_id, data);
  // A refused record ends here, so no edge is drawn for it.
  if (!script) {
    skipped_events_.Count(SkippedEvent::kConflictingScript);
    return;
  }
  Node* source = nullptr;
  if (data.parent_script_id != 0) {
    source = GetScriptNode(data.parent_script_id);
  } else if (data.dom_node_id != 0) {
    source = GetHTMLElementNodeById(data.dom_node_id);
  }
  // A module stays without an execute edge if nothing was found, because the script running at
  // this moment need not be the one that asked for the module.
  if (!source && !data.is_module) {
    source = GetCurrentActingNode(document);
  }
  if (source) {
    AddGraphItem(std::make_unique<ExecuteEdge>(this, source, script));
  }
}

void PageGraph::WillRunJavaScriptUrl(dom::Document* document, std::string_view url) {
  // The first 11 characters, the length of "javascript:", are taken off by position, so anything
  // shorter has nothing to run.
  if (!document || url.size() < 11) {
    return;
  }
  // Unescaped because the compiled source is compared with this text later: "a%20b" has to be
  // stored as "a b" to match.
  std::string source = base::UnescapeURLComponent(
      url.substr(11), base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
                          base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS);
  ScriptNode* running = GetCurrentScriptNode(document);
  // A parent of 0 means that no script was running. ClassicScriptCompiled then still uses up the
  // entry but leaves the script without a parent.
  javascript_url_sources_[document->dom_node_id()].emplace_back(
      std::move(source), running ? running->script_id() : 0);
}

// --- Requests --------------------------------------------------------------------

void PageGraph::WillSendRequest(dom::Document* document, const probe::RequestInfo& request) {
  if (!document) {
    return;
  }
  const int32_t frame_id = FrameIdOf(document);
  const std::string type = ResourceTypeText(request.resource_type, request.initiator.type);
  const std::string url = NormalizeUrl(request.url);
  Node* requester = nullptr;
  const std::string& initiator = request.initiator.type;
  if (request.initiator.dom_node_id != 0) {
    VLOG(1) << "RegisterRequestStartFromElm) node id: " << request.initiator.dom_node_id
            << ", request id: " << request.request_id << ", frame id: " << frame_id
            << ", url: " << url << ", type: " << type;
    // Only a lookup; an element that was not recorded gives null and leads to the acting node
    // below.
    requester = GetHTMLElementNodeById(request.initiator.dom_node_id);
  } else if (initiator == "fetch" || initiator == "xmlhttprequest" || initiator == "beacon") {
    VLOG(1) << "RegisterRequestStartFromCurrentScript)";
    // These initiators come from script calls, so the script on the stack is the requester.
    requester = GetCurrentScriptNode(document);
  } else if (initiator.empty() || initiator == "css" || initiator == "uacss" ||
             initiator == "link" || initiator == "video" || initiator == "audio") {
    if (initiator.empty()) {
      VLOG(0) << "Empty request initiator for request id: " << request.request_id;
    }
    // These may carry the id of the script that caused the load. Without one, the acting node is
    // used.
    if (request.initiator.script_id != 0) {
      requester = GetScriptNode(request.initiator.script_id);
    }
  } else {
    // With no DOM node, an initiator such as "icon" or "other" ends here. The request is not
    // tracked, so later events with its id are counted as untracked.
    VLOG(1) << "RegisterRequestStart) unhandled request id: " << request.request_id
            << " resource type: " << type << " url: " << request.url;
    skipped_events_.Count(SkippedEvent::kUnhandledRequestInitiator);
    return;
  }
  if (!requester) {
    requester = GetCurrentActingNode(document);
  }
  if (!requester) {
    return;
  }
  // The later request probes bring an id but no document, so the frame is remembered here for
  // them.
  request_frame_ids_[request.request_id] = frame_id;
  request_tracker_.TrackRequestStart(request.request_id, requester, frame_id,
                                     GetOrCreateResourceNode(url), type);
}

void PageGraph::DidRedirectRequest(uint64_t request_id, std::string_view new_url,
                                   const probe::ResponseInfo& response) {
  // Checked before anything else, so an unknown request does not leave a resource node for the new
  // address behind.
  if (!request_tracker_.GetTrackedRequest(request_id)) {
    VLOG(1) << "DidRedirectRequest) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  auto frame = request_frame_ids_.find(request_id);
  // 0 if the frame was never noted, as in the other request events below.
  const int32_t frame_id = frame == request_frame_ids_.end() ? 0 : frame->second;
  request_tracker_.TrackRequestRedirect(request_id, frame_id,
                                        ResponseHeadersToString(response.headers),
                                        GetOrCreateResourceNode(std::string(new_url)));
}

void PageGraph::DidReceiveResponse(uint64_t request_id, const probe::ResponseInfo& response) {
  // Headers are only stored here and no graph item is made. Page requests are tried first, then
  // document navigations, which the tracker keeps in a separate record.
  if (TrackedRequest* request = request_tracker_.GetTrackedRequest(request_id)) {
    request->set_response_headers(ResponseHeadersToString(response.headers));
  } else if (RequestTracker::DocumentRequest* document =
                 request_tracker_.GetDocumentRequest(request_id)) {
    document->response_headers = ResponseHeadersToString(response.headers);
  } else {
    VLOG(1) << "DidReceiveResourceResponse) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
  }
}

void PageGraph::DidReceiveData(uint64_t request_id, std::string_view data) {
  if (TrackedRequest* request = request_tracker_.GetTrackedRequest(request_id)) {
    // Data that comes after completion is ignored, and so are empty chunks.
    if (!request->is_complete() && !data.empty()) {
      request->AddBodyData(data);
    }
  } else if (!request_tracker_.GetDocumentRequest(request_id)) {
    VLOG(1) << "DidReceiveData) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
  }
}

void PageGraph::DidFinishLoading(uint64_t request_id, int64_t encoded_data_length) {
  auto frame = request_frame_ids_.find(request_id);
  const int32_t frame_id = frame == request_frame_ids_.end() ? 0 : frame->second;
  // Document requests do not pass this test; their end is reported through
  // DocumentRequestFinished.
  if (!request_tracker_.GetTrackedRequest(request_id)) {
    VLOG(1) << "DidFinishLoading) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  VLOG(1) << "RegisterRequestComplete) request id: " << request_id;
  request_tracker_.TrackRequestComplete(request_id, encoded_data_length, frame_id);
}

void PageGraph::DidFailLoading(uint64_t request_id, int32_t net_error) {
  auto frame = request_frame_ids_.find(request_id);
  const int32_t frame_id = frame == request_frame_ids_.end() ? 0 : frame->second;
  if (!request_tracker_.GetTrackedRequest(request_id)) {
    VLOG(1) << "DidFailLoading) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  VLOG(1) << "RegisterRequestError) request id: " << request_id << " (" << net_error << ")";
  // The error code goes to the log above and is not handed to the tracker.
  request_tracker_.TrackRequestError(request_id, frame_id);
}

void PageGraph::DidBlockRequest(uint64_t request_id, std::string_view rule) {
  auto frame = request_frame_ids_.find(request_id);
  const int32_t frame_id = frame == request_frame_ids_.end() ? 0 : frame->second;
  if (!request_tracker_.GetTrackedRequest(request_id)) {
    VLOG(1) << "DidBlockRequest) untracked request id: " << request_id;
    skipped_events_.Count(SkippedEvent::kUntrackedRequest);
    return;
  }
  VLOG(1) << "RegisterRequestBlocked) request id: " << request_id << ", rule: " << rule;
  // Read before the block is reported, so the resource is at hand for the rule without asking the
  // tracker about this request again.
  ResourceNode* resource = request_tracker_.GetTrackedRequest(request_id)->resource();
  request_tracker_.TrackRequestBlocked(request_id, frame_id, ad_shield_);
  // The block itself is recorded even without a rule; only the filter node depends on one.
  if (resource && !rule.empty()) {
    RecordBlockingRule(resource->url(), std::string(rule));
  }
}

// Ties a rule to the ad shield and to the resource it stopped. The filter node is shared: a rule
// that blocks two addresses gives one node with three edges, one to the shield and one to each
// resource. An address with no resource node is left out.
void PageGraph::RecordBlockingRule(const std::string& url, const std::string& rule) {
  auto resource = resource_nodes_.find(NormalizeUrl(url));
  if (resource == resource_nodes_.end() || rule.empty()) {
    return;
  }
  VLOG(1) << "RecordBlockingRule) url: " << url << ", rule: " << rule;
  // A reference to the map's slot, so filling it in also files the new node. AddGraphItem does not
  // touch this map, which keeps the reference valid.
  AdFilterNode*& filter = filter_nodes_[rule];
  if (!filter) {
    auto node = std::make_unique<AdFilterNode>(this, rule);
    filter = node.get();
    AddGraphItem(std::move(node));
    AddGraphItem(std::make_unique<FilterEdge>(this, filter, ad_shield_));
  }
  // Edges are linked as soon as they are added, so the filter's own edge list shows whether this
  // pair exists. The edge to the shield is in the list too but never matches a resource.
  for (const Edge* edge : filter->out_edges()) {
    if (edge->target() == resource->second) {
      return;  // told already
    }
  }
  AddGraphItem(std::make_unique<FilterEdge>(this, filter, resource->second));
}

void PageGraph::DocumentRequestStarted(uint64_t request_id, std::string_view url,
                                       probe::FrameKind frame_kind) {
  const std::string normalized = NormalizeUrl(url);
  VLOG(1) << "RegisterRequestStartForDocument) frame id: 0, request id: " << request_id
          << ", url: " << normalized
          << ", is_main_frame: " << (frame_kind == probe::FrameKind::kMainFrame);
  // The frame id is 0 because the document that will give the frame its id does not exist yet.
  // Times are counted from start_time_.
  request_tracker_.TrackDocumentRequestStart(request_id, 0, normalized, frame_kind,
                                             base::TimeTicks::Now() - start_time_);
}

void PageGraph::DocumentRequestFinished(dom::Document* document, uint64_t request_id,
                                        int64_t encoded_data_length) {
  // The navigating frame's new document, not this recorder's own: a child
  // frame's navigation reaches its main frame's recorder too.
  const int32_t frame_id = FrameIdOf(document);
  VLOG(1) << "RegisterRequestCompleteForDocument) request id: " << request_id
          << ", frame id: " << frame_id << ", encoded_data_length: " << encoded_data_length;
  request_tracker_.TrackDocumentRequestComplete(request_id, frame_id, encoded_data_length,
                                                base::TimeTicks::Now() - start_time_);
}

// --- Storage, Web APIs, builtins, console ------------------------------------------

void PageGraph::RegisterStorageRead(dom::Document* document, const std::string& key,
                                    const base::Value& value, StorageLocation location) {
  VLOG(1) << "RegisterStorageRead) key: " << key << ", value: " << JSONFromValue(value)
          << ", location: " << StorageLocationToString(location);
  Node* actor = GetCurrentActingNode(document);
  if (!actor) {
    return;
  }
  StorageNode* storage = StorageNodeOf(location);
  const int32_t frame_id = FrameIdOf(document);
  // A read makes two edges, first the question from actor to storage and then the answer back with
  // the value. The answer is JSON, so the string abc is stored with its quotes.
  AddGraphItem(std::make_unique<StorageReadCallEdge>(this, actor, storage, frame_id, key));
  AddGraphItem(std::make_unique<StorageReadResultEdge>(this, storage, actor, frame_id, key,
                                                       JSONFromValue(value)));
}

void PageGraph::RegisterStorageWrite(dom::Document* document, const std::string& key,
                                     const base::Value& value, StorageLocation location) {
  VLOG(1) << "RegisterStorageWrite) key: " << key << ", value: " << JSONFromValue(value)
          << ", location: " << StorageLocationToString(location);
  Node* actor = GetCurrentActingNode(document);
  if (!actor) {
    return;
  }
  // A write has no answer, so a single edge carries key and value.
  AddGraphItem(std::make_unique<StorageSetEdge>(this, actor, StorageNodeOf(location),
                                                FrameIdOf(document), key, JSONFromValue(value)));
}

// Sorts script calls by name. Cookie access and the main Storage methods become edges to a storage
// area and return before the general path; everything else, including other names that begin with
// "Storage.", is recorded as a call to a Web API node, with a result edge if there is a result.
void PageGraph::WebApiUsed(dom::Document* document, std::string_view name,
                           const base::Value::Dict& receiver_data, const base::Value::List& args,
                           const std::optional<base::Value>& result) {
  if (!document) {
    return;
  }
  const auto arg_text = [&](size_t index) {
    // A missing argument and one that is not a string both read as empty.
    return index < args.size() ? TextOf(args[index]) : std::string();
  };
  if (name == "Document.cookie.get") {
    const std::string* cookie_url = receiver_data.FindString("cookie_url");
    // The address serves as the key, since one read returns the cookies for the whole page and not
    // a single named one. Without a result there is nothing to record.
    if (cookie_url && result) {
      RegisterStorageRead(document, *cookie_url, *result, StorageLocation::kCookie);
    }
    return;
  }
  if (name == "Document.cookie.set") {
    // The key ends at the "=" and the rest is the value, attributes included: "a=1; path=/" gives
    // key "a" and value "1; path=/".
    const std::string cookie = arg_text(0);
    const size_t start = cookie.find_first_not_of('=');
    if (start == std::string::npos) {
      return;  // no key: nothing to record
    }
    const size_t end = cookie.find('=', start);
    const std::string key = cookie.substr(start, end == std::string::npos ? end : end - start);
    // Capped at the text's length, because substr throws for a start beyond the end. For "abc",
    // with no "=", the key is "abc" and the start would be 4; the cap makes it 3 and the value
    // empty.
    const size_t value_start = std::min(cookie.size(), key.size() + 1);
    RegisterStorageWrite(document, key, base::Value(cookie.substr(value_start)),
                         StorageLocation::kCookie);
    return;
  }
  if (name.starts_with("Storage.")) {
    const std::string* type = receiver_data.FindString("storage_type");
    // Anything but "localStorage", a missing type included, is taken as session storage.
    const StorageLocation location = type && *type == "localStorage"
                                         ? StorageLocation::kLocalStorage
                                         : StorageLocation::kSessionStorage;
    if (name == "Storage.getItem") {
      if (result) {
        RegisterStorageRead(document, arg_text(0), *result, location);
      }
      return;
    }
    if (name == "Storage.setItem") {
      RegisterStorageWrite(document, arg_text(0), base::Value(arg_text(1)), location);
      return;
    }
    if (name == "Storage.removeItem" || name == "Storage.clear") {
      // Deleting and clearing are recorded for scripts only, while reads and writes accept any
      // acting node.
      ScriptNode* script = GetCurrentScriptNode(document);
      if (!script) {
        return;
      }
      const int32_t frame_id = FrameIdOf(document);
      if (name == "Storage.removeItem") {
        VLOG(1) << "RegisterStorageDelete) key: " << arg_text(0)
                << ", location: " << StorageLocationToString(location);
        AddGraphItem(std::make_unique<StorageDeleteEdge>(this, script, StorageNodeOf(location),
                                                         frame_id, arg_text(0)));
      } else {
        VLOG(1) << "RegisterStorageClear) location: " << StorageLocationToString(location);
        // Clearing concerns the whole area, so the key is empty.
        AddGraphItem(std::make_unique<StorageClearEdge>(this, script, StorageNodeOf(location),
                                                        frame_id, std::string()));
      }
      return;
    }
  }
  // The call edge goes in before the result edge, so the two follow each other in the export as
  // they did in the page.
  RegisterWebAPICall(document, name, args);
  if (!result) {
    return;
  }
  VLOG(2) << "RegisterWebAPIResult) method: " << name << ", result: " << JSONFromValue(*result);
  if (ScriptNode* script = GetCurrentScriptNode(document)) {
    // Runs from the API node back to the script, the opposite way to the call.
    AddGraphItem(std::make_unique<JSResultEdge>(this, GetOrCreateWebAPINode(name), script,
                                                FrameIdOf(document), JSONFromValue(*result)));
  }
}

void PageGraph::RegisterWebAPICall(dom::Document* document, std::string_view method,
                                   const base::Value::List& args) {
  VLOG(2) << "RegisterWebAPICall) method: " << method
          << ", arguments: " << JSONFromValue(base::Value(args.Clone()));
  ScriptNode* script = GetCurrentScriptNode(document);
  // Tested before the API node is fetched, so a call without a script does not leave an
  // unconnected node in the graph.
  if (!script) {
    return;
  }
  // The list is cloned because base::Value takes over what it is given and args is only borrowed.
  AddGraphItem(std::make_unique<JSCallEdge>(this, script, GetOrCreateWebAPINode(method),
                                            FrameIdOf(document),
                                            JSONFromValue(base::Value(args.Clone())),
                                            CurrentScriptPosition(script)));
}

void PageGraph::BuiltInCalled(dom::Document* document, std::string_view name,
                              const std::vector<std::string>& args,
                              const std::optional<std::string>& result) {
  // Builtins are the script engine's: they go to the main frame's recorder
  // when the main frame is in this process.
  if (!document || !IsRootFrame()) {
    return;
  }
  base::Value::List values;
  for (const std::string& arg : args) {
    values.Append(ValueFromString(arg));
  }
  RegisterJSBuiltInCall(document, name, values);
  // A builtin that reports no result leaves just the call edge.
  if (result) {
    RegisterJSBuiltInResponse(document, name, ValueFromString(*result));
  }
}

// Works like RegisterWebAPICall but draws its node from the builtin index. The JSON is made once,
// up front, because both the log line and the edge use it.
void PageGraph::RegisterJSBuiltInCall(dom::Document* document, std::string_view name,
                                      const base::Value::List& args) {
  const std::string json = JSONFromValue(base::Value(args.Clone()));
  VLOG(2) << "RegisterJSBuiltInCall) built in: " << name << ", arguments: " << json;
  ScriptNode* script = GetCurrentScriptNode(document);
  if (!script) {
    return;
  }
  AddGraphItem(std::make_unique<JSCallEdge>(this, script, GetOrCreateJSBuiltinNode(name),
                                            FrameIdOf(document), json,
                                            CurrentScriptPosition(script)));
}

void PageGraph::RegisterJSBuiltInResponse(dom::Document* document, std::string_view name,
                                          const base::Value& result) {
  VLOG(2) << "RegisterJSBuiltInResponse) built in: " << name
          << ", result: " << JSONFromValue(result);
  // The call and its result are recorded separately, each for the script that is on the stack at
  // that moment.
  if (ScriptNode* script = GetCurrentScriptNode(document)) {
    AddGraphItem(std::make_unique<JSResultEdge>(this, GetOrCreateJSBuiltinNode(name), script,
                                                FrameIdOf(document), JSONFromValue(result)));
  }
}

// Treats a console message as a Web API call with a single dictionary argument. Source 2 and level
// 3, for example, give "kNetwork" and "kError". Like other calls it is recorded only while a
// script is acting.
void PageGraph::ConsoleMessageAdded(dom::Document* document,
                                    const probe::ConsoleMessage& message) {
  if (!document) {
    // Messages without a document are put down to the recorder's own frame.
    document = frame_->document();
  }
  if (!document) {
    return;
  }
  base::Value::Dict entry;
  const char* source = ConsoleSourceName(message.source);
  entry.Set("source", source ? std::string(source)
                             : "Unknown ConsoleMessageSource value: " +
                                   base::NumberToString(message.source));
  const char* level = ConsoleLevelName(message.level);
  entry.Set("level", level ? std::string(level)
                           : "Unknown ConsoleMessageLevel value: " +
                                 base::NumberToString(message.level));
  entry.Set("message", message.text);
  base::Value::Dict location;
  location.Set("url", message.url);
  location.Set("line", message.line);
  location.Set("column", message.column);
  location.Set("script_id", message.script_id);
  entry.Set("location", std::move(location));
  base::Value::List args;
  args.Append(std::move(entry));
  RegisterWebAPICall(document, "ConsoleMessageAdded", args);
}

// --- Export ------------------------------------------------------------------------

std::string PageGraph::GenerateGraphML() {
  xmlDocPtr doc = xmlNewDoc(X("1.0"));
  xmlNodePtr root = xmlNewNode(nullptr, X("graphml"));
  xmlDocSetRootElement(doc, root);
  xmlNsPtr graphml_ns = xmlNewNs(root, X(kGraphMLNamespace), nullptr);
  // Set before any child is added: xmlNewChild and xmlNewTextChild with a null namespace take the
  // parent's, which puts the whole tree into the GraphML namespace.
  xmlSetNs(root, graphml_ns);
  xmlNsPtr xsi = xmlNewNs(root, X(kSchemaInstanceNamespace), X("xsi"));
  // The attribute needs the xsi prefix, so it is set through the namespace made for it and not as
  // a plain property.
  xmlSetNsProp(root, xsi, X("schemaLocation"), X(kGraphMLSchemaLocation));

  xmlNodePtr desc = xmlNewChild(root, nullptr, X("desc"), nullptr);
  xmlNewTextChild(desc, nullptr, X("version"), X("0.6.1"));
  xmlNewTextChild(desc, nullptr, X("about"), X(kAboutPageGraph));
  const bool is_root = IsRootFrame();
  xmlNewTextChild(desc, nullptr, X("is_root"), X(is_root ? "true" : "false"));
  xmlNewTextChild(desc, nullptr, X("frame_id"),
                  X(base::NumberToString(graph_frame_id_).c_str()));
  if (is_root) {
    // The page chooses this address, so it is repaired before it enters the document. Only the
    // main frame's graph states it.
    xmlNewTextChild(desc, nullptr, X("url"), X(MakeXmlSafe(graph_url_).c_str()));
  }
  xmlNodePtr time = xmlNewChild(desc, nullptr, X("time"), nullptr);
  // Times are relative to the recorder's start, so the start is 0 and the end is the number of
  // whole milliseconds since then.
  xmlNewTextChild(time, nullptr, X("start"), X("0"));
  xmlNewTextChild(
      time, nullptr, X("end"),
      X(base::NumberToString(WholeMilliseconds(base::TimeTicks::Now() - start_time_)).c_str()));

  // Keys are declared ahead of the graph element whose data elements refer to them by id.
  for (const GraphMLKey& key : GetGraphMLKeys()) {
    key.WriteKeyDeclaration(root);
  }
  xmlNodePtr graph = xmlNewChild(root, nullptr, X("graph"), nullptr);
  xmlSetProp(graph, X("id"), X("G"));
  xmlSetProp(graph, X("edgedefault"), X("directed"));
  // Copied: element nodes draw ids (and nothing else) while they write.
  const std::vector<Node*> nodes = nodes_;
  for (Node* node : nodes) {
    node->WriteGraphMLElement(doc, graph);
  }
  // Only linked edges are written, so each one joins two nodes of this graph.
  for (Edge* edge : edges_) {
    edge->WriteGraphMLElement(doc, graph);
  }
  xmlChar* bytes = nullptr;
  int size = 0;
  // The buffer is allocated by libxml2 and released with xmlFree below; the document tree is
  // released separately. The final 0 asks for output without added indentation.
  xmlDocDumpFormatMemoryEnc(doc, &bytes, &size, "UTF-8", 0);
  // The size is passed along, so the copy does not depend on a terminator. If the dump failed, the
  // result is an empty string.
  std::string out = bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : "";
  xmlFree(bytes);
  xmlFreeDoc(doc);
  return out;
}

// Appends text for one DOM node: what actors did to it, then the edges that reach the resources it
// leads to. The report is left as it was if the graph does not know the id.
void PageGraph::GenerateNodeReport(int32_t dom_node_id, std::vector<std::string>& report) const {
  const Node* node = nullptr;
  if (auto it = element_nodes_.find(dom_node_id); it != element_nodes_.end()) {
    node = it->second;
  } else if (auto text = text_nodes_.find(dom_node_id); text != text_nodes_.end()) {
    node = text->second;
  }
  if (!node) {
    return;
  }
  std::vector<const Node*> predecessors;
  std::vector<const Node*> successors;
  // The sets only filter out repeats. The vectors keep the order in which the neighbours first
  // appear in edges_, so the report does not depend on pointer values.
  std::set<const Node*> seen_predecessors;
  std::set<const Node*> seen_successors;
  for (const Edge* edge : edges_) {
    if (edge->target() == node && seen_predecessors.insert(edge->source()).second) {
      predecessors.push_back(edge->source());
    }
    if (edge->source() == node && seen_successors.insert(edge->target()).second) {
      successors.push_back(edge->target());
    }
  }
  const auto entry = [](const Edge* edge, const Node* actor) {
    return edge->GetItemDesc() + "\r\n\r\nby: " + actor->GetItemDesc();
  };
  for (const Node* predecessor : predecessors) {
    // Edges from other kinds of source, the extensions node among them, are left out of this part.
    if (!predecessor->IsActorNode()) {
      continue;
    }
    for (const Edge* edge : predecessor->out_edges()) {
      // An actor usually has edges to many nodes, so only those that end at the requested node are
      // taken.
      if (edge->target() == node) {
        report.push_back(entry(edge, predecessor));
      }
    }
  }
  for (const Node* successor : successors) {
    if (!successor->IsResourceNode()) {
      continue;
    }
    // Every edge into the resource is listed, not just the ones from the requested node, so
    // requests by others for the same address show up here too.
    for (const Edge* edge : successor->in_edges()) {
      report.push_back(entry(edge, edge->source()));
    }
  }
}

}  // namespace page_graph
