#include "renderer/dom/node.h"

#include <algorithm>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/dom/attr.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/live_range.h"

namespace dom {
namespace {

// Node ids count per renderer, as they would per renderer process: each
// renderer runs on a thread of its own here, so a page's nodes get the same
// ids in every run whatever the other renderers of the browser are doing.
thread_local int32_t g_last_dom_node_id = 0;

}  // namespace

Node::Node(Type type, Document* document)
    : type_(type),
      dom_node_id_(++g_last_dom_node_id),
      document_(document),
      detached_document_(document) {}

namespace {

// Calls `visit` with `start` and every node it holds: its descendants and
// their attributes, template contents and shadow trees. A work list, not
// recursion: a page sets the depth.
template <typename Visit>
void VisitHeldNodes(Node* start, Visit visit) {
  std::vector<Node*> roots{start};
  while (!roots.empty()) {
    Node* root = roots.back();
    roots.pop_back();
    for (Node* node = root; node; node = node->NextInTree(root)) {
      visit(node);
      if (const Element* element = node->AsElement()) {
        for (Node* owned : {element->template_content(), element->shadow_root()}) {
          if (owned) {
            roots.push_back(owned);
          }
        }
        for (Node* attr : element->AttrNodes()) {
          roots.push_back(attr);
        }
      }
    }
  }
}

}  // namespace

Node::~Node() {
  ForgetFocus();
  tearing_down_ = true;
  // Iterative, so that a deep tree (scripts can build any depth) does not
  // recurse once per level: children whose last owner is this node hand
  // their own children (and the trees they host) to the work list before
  // they go.
  std::vector<scoped_refptr<Node>> work = std::move(children_);
  // The documents the destroyed nodes held (a template's contents hold
  // their inert document), kept until the walk ends: the nodes still on
  // the list may be theirs.
  std::vector<scoped_refptr<Node>> held_documents;
  while (!work.empty()) {
    scoped_refptr<Node> child = std::move(work.back());
    work.pop_back();
    child->parent_ = nullptr;
    child->next_sibling_ = nullptr;
    child->previous_sibling_ = nullptr;
    if (!child->HasOneRef()) {
      // Outlives this node as the root of a tree of its own.
      child->OutliveOwner();
    } else {
      if (child->detached_document_) {
        held_documents.push_back(std::move(child->detached_document_));
      }
      if (Element* element = child->AsElement()) {
        for (scoped_refptr<Node>& owned : element->ReleaseOwnedTrees()) {
          work.push_back(std::move(owned));
        }
      }
      for (scoped_refptr<Node>& grandchild : child->children_) {
        work.push_back(std::move(grandchild));
      }
      child->children_.clear();
    }
  }
}

void Node::ForgetFocus() {
  // A document being torn down is no longer a Document.
  const Node* owner = document_;
  if (!owner || owner->tearing_down_) {
    return;
  }
  // Compared as nodes: a node being destroyed is no longer an element (no
  // downcast of it is sound).
  const Node* focused = document_->focused_element();
  if (focused == this) {
    document_->set_focused_element(nullptr);
  }
  if (document_->has_open_dialogs()) {
    document_->ForgetInOpenDialogs(this);
  }
}

void Node::HoldDocument(bool hold) {
  detached_document_ = hold ? document_ : nullptr;
}

void Node::OutliveOwner() {
  // Read as a node: once its own destructor has run, a document being torn
  // down is no longer a Document.
  const Node* owner = document_;
  if (owner && owner->tearing_down_) {
    // The template contents and shadow roots the tree's elements own go on
    // with it (a script may hold them too), and must forget the document
    // as well: they would read it once it is gone, when their host goes.
    VisitHeldNodes(this, [owner](Node* node) {
      if (node->document_ == owner) {
        node->document_ = nullptr;
      }
      // No document, no tree to be connected to (a wrapper kept for a
      // connected node would be kept for ever).
      node->connected_ = false;
    });
    detached_document_ = nullptr;
    return;
  }
  HoldDocument(true);
}

Element* Node::AsElement() {
  return IsElement() ? static_cast<Element*>(this) : nullptr;
}

const Element* Node::AsElement() const {
  return IsElement() ? static_cast<const Element*>(this) : nullptr;
}

const DocumentType* Node::AsDocumentType() const {
  return type_ == Type::kDocumentType ? static_cast<const DocumentType*>(this) : nullptr;
}

const ProcessingInstruction* Node::AsProcessingInstruction() const {
  return type_ == Type::kProcessingInstruction ? static_cast<const ProcessingInstruction*>(this)
                                               : nullptr;
}

Element* Node::ParentElement() const {
  return parent_ ? parent_->AsElement() : nullptr;
}

bool Node::IsConnected() const {
  return connected_ || IsDocument();
}

bool Node::IsShadowIncludingConnected() const {
  // Each step leaves a shadow tree for its host's; insertion refuses a host
  // inside its own tree, so the walk ends (the bound is for certainty).
  constexpr int kMaxShadowDepth = 10000;
  const Node* node = this;
  for (int depth = 0; node && depth < kMaxShadowDepth; ++depth) {
    if (node->IsConnected()) {
      return true;
    }
    const Node* root = node;
    while (root->parent_) {
      root = root->parent_;
    }
    const Node* host = root->host_;
    if (!host || !host->IsElement() || host->AsElement()->shadow_root() != root) {
      return false;  // a tree of its own, or a template's contents
    }
    node = host;
  }
  return false;
}

void Node::SetSubtreeConnected(bool connected) {
  for (Node* node = this; node; node = node->NextInTree(this)) {
    node->connected_ = connected;
  }
}

bool Node::Contains(const Node* other) const {
  for (const Node* node = other; node; node = node->parent_) {
    if (node == this) {
      return true;
    }
  }
  return false;
}

uint16_t Node::CompareDocumentPosition(const Node& other) const {
  if (&other == this) {
    return 0;
  }
  // 2-4. An attribute stands where its element does, after it and before
  // its children; two attributes of one element in the element's order.
  const Node* node1 = &other;
  const Node* node2 = this;
  const Attr* attr1 = nullptr;
  const Attr* attr2 = nullptr;
  if (other.type_ == Type::kAttribute) {
    attr1 = static_cast<const Attr*>(&other);
    node1 = attr1->owner_element();
  }
  if (type_ == Type::kAttribute) {
    attr2 = static_cast<const Attr*>(this);
    node2 = attr2->owner_element();
    if (attr1 && node1 && node1 == node2) {
      for (const auto& [name, value] : node2->AsElement()->attributes()) {
        if (name == attr1->name()) {
          return kImplementationSpecific | kPreceding;
        }
        if (name == attr2->name()) {
          return kImplementationSpecific | kFollowing;
        }
      }
    }
  }
  if (!attr1 && !attr2) {
    return PositionInTrees(other);
  }
  // 5. An attribute of no element is in no tree.
  if (!node1 || !node2) {
    return kDisconnected | kImplementationSpecific |
           (std::less<const Node*>()(&other, this) ? kPreceding : kFollowing);
  }
  // 6-7. An element and its own attribute.
  if (node1 == node2) {
    return attr2 ? kContains | kPreceding : kContainedBy | kFollowing;
  }
  // 6-9. The elements' places, where an attribute of an ancestor precedes
  // and one of a descendant follows (no attribute contains a node).
  const uint16_t position = node2->PositionInTrees(*node1);
  if ((position & kContains) && attr1) {
    return kPreceding;
  }
  if ((position & kContainedBy) && attr2) {
    return kFollowing;
  }
  return position;
}

uint16_t Node::PositionInTrees(const Node& other) const {
  // Each node's ancestors, itself last, from its root down.
  auto chain = [](const Node* node) {
    std::vector<const Node*> ancestors;
    for (; node; node = node->parent_) {
      ancestors.push_back(node);
    }
    std::reverse(ancestors.begin(), ancestors.end());
    return ancestors;
  };
  const std::vector<const Node*> mine = chain(this);
  const std::vector<const Node*> theirs = chain(&other);
  if (mine.front() != theirs.front()) {
    // Different trees: an order that stays the same for the pair.
    return kDisconnected | kImplementationSpecific |
           (std::less<const Node*>()(&other, this) ? kPreceding : kFollowing);
  }
  size_t common = 0;
  while (common < mine.size() && common < theirs.size() && mine[common] == theirs[common]) {
    ++common;
  }
  if (common == theirs.size()) {
    return kContains | kPreceding;  // `other` is an ancestor
  }
  if (common == mine.size()) {
    return kContainedBy | kFollowing;  // `other` is a descendant
  }
  // The children of the last common ancestor that lead to each: whichever
  // comes first among the siblings precedes.
  const Node* my_branch = mine[common];
  const Node* their_branch = theirs[common];
  for (const Node* sibling = my_branch->next_sibling_; sibling; sibling = sibling->next_sibling_) {
    if (sibling == their_branch) {
      return kFollowing;
    }
  }
  return kPreceding;
}

bool Node::IsHostIncludingInclusiveAncestorOfThis(const Node* node) const {
  // A leaf (hosting no template contents or shadow root) is an ancestor
  // of nothing: building a deep chain one leaf at a time never walks up it.
  const Element* element = node->AsElement();
  if (node != this && node->children_.empty() &&
      !(element && (element->template_content() || element->HostsShadowRoot()))) {
    return false;
  }
  for (const Node* at = this; at; at = at->parent_ ? at->parent_ : at->host_) {
    if (at == node) {
      return true;
    }
  }
  return false;
}

Node::TreeEditError Node::EditError(const Node* node, const Node* child,
                                    const Node* replaced) const {
  if (!node) {
    return TreeEditError::kHierarchyRequest;
  }
  // 1-2. Only a document, a fragment or an element has children, and never
  // one of its own ancestors.
  if ((type_ != Type::kDocument && type_ != Type::kDocumentFragment &&
       type_ != Type::kElement) ||
      IsHostIncludingInclusiveAncestorOfThis(node)) {
    return TreeEditError::kHierarchyRequest;
  }
  // 3. The reference is a child.
  if (child && child->parent_ != this) {
    return TreeEditError::kNotFound;
  }
  // 4-5. A document or an attribute is nobody's child; text is no
  // document's; a doctype only a document's.
  if (node->IsDocument() || node->type_ == Type::kAttribute || (node->IsText() && IsDocument()) ||
      (node->type_ == Type::kDocumentType && !IsDocument())) {
    return TreeEditError::kHierarchyRequest;
  }
  if (!IsDocument()) {
    return TreeEditError::kNone;
  }
  // 6. A document holds at most one element and one doctype, the doctype
  // first.
  auto has_child = [&](auto test) {
    return std::any_of(children_.begin(), children_.end(), [&](const scoped_refptr<Node>& it) {
      return it.get() != replaced && test(*it);
    });
  };
  auto is_element = [](const Node& it) { return it.IsElement(); };
  auto is_doctype = [](const Node& it) { return it.type_ == Type::kDocumentType; };
  // A doctype after `child` (which is itself after `child` when replaced).
  auto doctype_after = [&] {
    if (!child) {
      return false;
    }
    for (const Node* at = child->next_sibling_; at; at = at->next_sibling_) {
      if (is_doctype(*at)) {
        return true;
      }
    }
    return false;
  };
  auto element_before = [&] {
    for (const Node* at = child ? child->previous_sibling_ : nullptr; at;
         at = at->previous_sibling_) {
      if (at->IsElement()) {
        return true;
      }
    }
    return false;
  };
  // An element going in: none there yet, and no doctype after it.
  auto refuses_element = [&] {
    return has_child(is_element) || (!replaced && child && is_doctype(*child)) || doctype_after();
  };
  switch (node->type_) {
    case Type::kDocumentFragment: {
      size_t elements = 0;
      for (const scoped_refptr<Node>& it : node->children_) {
        if (it->IsText()) {
          return TreeEditError::kHierarchyRequest;
        }
        elements += it->IsElement() ? 1 : 0;
      }
      return elements > 1 || (elements == 1 && refuses_element())
                 ? TreeEditError::kHierarchyRequest
                 : TreeEditError::kNone;
    }
    case Type::kElement:
      return refuses_element() ? TreeEditError::kHierarchyRequest : TreeEditError::kNone;
    case Type::kDocumentType:
      return has_child(is_doctype) || element_before() ||
                     (!child && !replaced && has_child(is_element))
                 ? TreeEditError::kHierarchyRequest
                 : TreeEditError::kNone;
    default:
      return TreeEditError::kNone;
  }
}

Node::TreeEditError Node::PreInsertionError(const Node* node, const Node* child) const {
  return EditError(node, child, nullptr);
}

Node::TreeEditError Node::ReplacementError(const Node* node, const Node* child) const {
  if (!child) {
    return TreeEditError::kNotFound;
  }
  return EditError(node, child, child);
}

Document* Node::OwnerOrSelf() const {
  return IsDocument() ? static_cast<Document*>(const_cast<Node*>(this)) : document_;
}

bool Node::AppendChild(scoped_refptr<Node> child) {
  return InsertBefore(std::move(child), nullptr);
}

bool Node::InsertBefore(scoped_refptr<Node> child, Node* reference) {
  if (PreInsertionError(child.get(), reference) != TreeEditError::kNone) {
    return false;
  }
  if (reference == child.get()) {
    reference = child->next_sibling_;
  }
  LeaveParent(child.get());
  Insert(child, reference, Observers::kNotify);
  return true;
}

Node::ReplaceResult Node::ReplaceChild(scoped_refptr<Node> node, Node* child) {
  switch (ReplacementError(node.get(), child)) {
    case TreeEditError::kNone:
      break;
    case TreeEditError::kNotFound:
      return ReplaceResult::kNotAChild;
    case TreeEditError::kHierarchyRequest:
      return ReplaceResult::kRefused;
  }
  // 1. Where the nodes go: before the child's next sibling, or after the
  // node itself when that is the sibling.
  Node* reference = child->next_sibling_;
  if (reference == node.get()) {
    reference = node->next_sibling_;
  }
  scoped_refptr<Node> previous = child->previous_sibling_;
  // 2. The node leaves its parent (this one too, when `child` is it).
  LeaveParent(node.get());
  // 3. The child goes, untold: the record below tells of it.
  scoped_refptr<Node> removed_child;
  if (child->parent_ == this) {
    removed_child = child;
    RemoveChildNode(child, Observers::kSuppress);
  }
  // 4. The node comes, and one record tells of the whole edit.
  const std::vector<scoped_refptr<Node>> added =
      node->type_ == Type::kDocumentFragment ? node->children_
                                             : std::vector<scoped_refptr<Node>>{node};
  Insert(node, reference, Observers::kSuppress);
  if (Document* doc = OwnerOrSelf()) {
    std::span<const scoped_refptr<Node>> removed;
    if (removed_child) {
      removed = std::span(&removed_child, 1);
    }
    doc->QueueTreeMutationRecord({this, added, removed, previous.get(), reference});
  }
  return ReplaceResult::kReplaced;
}

bool Node::ReplaceAll(scoped_refptr<Node> node) {
  if (node && PreInsertionError(node.get(), nullptr) != TreeEditError::kNone) {
    return false;
  }
  // 1. The node leaves its parent (this one too).
  if (node) {
    LeaveParent(node.get());
  }
  // 2. The children go, and the node (or a fragment's children) comes, in
  // one record.
  const std::vector<scoped_refptr<Node>> removed = children_;
  std::vector<scoped_refptr<Node>> added;
  if (node) {
    added = node->type_ == Type::kDocumentFragment ? node->children_
                                                   : std::vector<scoped_refptr<Node>>{node};
  }
  RemoveAllChildNodes();
  if (node) {
    Insert(node, nullptr, Observers::kSuppress);
  }
  Document* doc = OwnerOrSelf();
  if (doc && (!added.empty() || !removed.empty())) {
    doc->QueueTreeMutationRecord({this, added, removed, nullptr, nullptr});
  }
  return true;
}

// static
void Node::LeaveParent(Node* node) {
  if (node->parent_) {
    node->parent_->RemoveChildNode(node, Observers::kNotify);
  }
}

void Node::Insert(const scoped_refptr<Node>& node, Node* reference, Observers observers) {
  Document* into = OwnerOrSelf();
  // 1. The nodes: a fragment's children, or the node itself; none, and
  // nothing happens.
  const bool fragment = node->type_ == Type::kDocumentFragment;
  std::vector<scoped_refptr<Node>> fragment_children;
  if (fragment) {
    fragment_children = node->children_;
    if (fragment_children.empty()) {
      return;
    }
    // 2. The fragment gives up its children, telling of it in one record
    // (whoever asked to stay untold).
    node->RemoveAllChildNodes();
    if (Document* owner = node->document_) {
      owner->QueueTreeMutationRecord({node.get(), {}, fragment_children, nullptr, nullptr});
    }
  }
  const std::span<const scoped_refptr<Node>> nodes =
      fragment ? std::span<const scoped_refptr<Node>>(fragment_children) : std::span(&node, 1);
  // 3. Each goes in before the reference, in order.
  Node* const previous = reference ? reference->previous_sibling_
                                   : (children_.empty() ? nullptr : children_.back().get());
  size_t index = children_.size();
  if (reference) {
    index = static_cast<size_t>(
        std::find_if(children_.begin(), children_.end(),
                     [reference](const scoped_refptr<Node>& child) { return child.get() == reference; }) -
        children_.begin());
  }
  LiveRange::DidInsertChildren(this, index, nodes.size());
  for (const scoped_refptr<Node>& inserted : nodes) {
    // A node from another document becomes this one's (it is adopted, with
    // what it holds: its shadow tree, its template's contents, its Attrs),
    // so that it never points at a document that may go before it, nor
    // that document at it.
    if (inserted->document_ != into) {
      inserted->MoveIntoDocument(into);
    }
    inserted->parent_ = this;
    inserted->detached_document_ = nullptr;
    inserted->next_sibling_ = index < children_.size() ? children_[index].get() : nullptr;
    inserted->previous_sibling_ = index > 0 ? children_[index - 1].get() : nullptr;
    if (inserted->next_sibling_) {
      inserted->next_sibling_->previous_sibling_ = inserted.get();
    }
    if (inserted->previous_sibling_) {
      inserted->previous_sibling_->next_sibling_ = inserted.get();
    }
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), inserted);
    ++index;
    if (IsConnected()) {
      inserted->SetSubtreeConnected(true);
    }
    if (into) {
      into->DidInsertNode(this, inserted.get());
    }
  }
  if (!into) {
    Document::DidChangeUnownedTree();
    return;
  }
  // 4. One record of them all; then the scripts among them run.
  if (observers == Observers::kNotify) {
    into->QueueTreeMutationRecord({this, nodes, {}, previous, reference});
  }
  into->DidInsertNodes(nodes);
}

bool Node::RemoveChild(Node* child) {
  if (!child || child->parent_ != this) {
    return false;
  }
  RemoveChildNode(child, Observers::kNotify);
  return true;
}

void Node::RemoveChildNode(Node* child, Observers observers) {
  // Keeps the child alive through the notification.
  scoped_refptr<Node> removed(child);
  if (Document* doc = OwnerOrSelf()) {
    probe::Dispatch(doc->probe_sink(),
                    [&](probe::PageGraphAgent* agent) { agent->NodeWillBeRemoved(child); });
  }
  // The last child is looked for from the end (a script emptying a node
  // from its end would otherwise walk all of them for each).
  auto it = child->next_sibling_ == nullptr && !children_.empty() && children_.back().get() == child
                ? children_.end() - 1
                : std::find_if(children_.begin(), children_.end(),
                               [child](const scoped_refptr<Node>& node) { return node.get() == child; });
  if (it == children_.end()) {
    return;  // a probe took it out already
  }
  LiveRange::WillRemoveChild(this, child, static_cast<size_t>(it - children_.begin()));
  children_.erase(it);
  DetachRemovedChild(std::move(removed), observers);
}

void Node::RemoveAllChildNodes() {
  // The DOM removes the children one by one, the list exact at each step.
  // Erasing the first child each time would move all the others each time
  // (a node of 10,000 children made 50 million moves), so they all leave
  // the list at once, in tree order, and only then is each removal told
  // of, in that order: whoever hears of one finds a list that holds no
  // node that has left, and what it does to the tree stands.
  // 1. The page graph hears of each before it goes (a probe may take one
  // out itself).
  if (Document* doc = OwnerOrSelf(); doc && doc->probe_sink()) {
    const std::vector<scoped_refptr<Node>> leaving = children_;
    for (const scoped_refptr<Node>& child : leaving) {
      if (child->parent_ == this) {
        probe::Dispatch(doc->probe_sink(), [&](probe::PageGraphAgent* agent) {
          agent->NodeWillBeRemoved(child.get());
        });
      }
    }
  }
  // 2. They leave, each between none before it and the next after it.
  if (!children_.empty()) {
    LiveRange::WillRemoveAllChildren(this);
  }
  std::vector<scoped_refptr<Node>> removed;
  removed.swap(children_);
  for (const scoped_refptr<Node>& child : removed) {
    UnlinkRemovedChild(child.get());
  }
  // 3. Each removal is told of.
  for (size_t i = 0; i < removed.size(); ++i) {
    TellOfRemovedChild(removed[i].get(), nullptr,
                       i + 1 < removed.size() ? removed[i + 1].get() : nullptr,
                       Observers::kSuppress);
  }
}

void Node::DetachRemovedChild(scoped_refptr<Node> removed, Observers observers) {
  // Kept for the mutation record: the siblings the child leaves between.
  auto [previous, next] = UnlinkRemovedChild(removed.get());
  TellOfRemovedChild(removed.get(), previous.get(), next.get(), observers);
}

std::pair<scoped_refptr<Node>, scoped_refptr<Node>> Node::UnlinkRemovedChild(Node* removed) {
  scoped_refptr<Node> previous = removed->previous_sibling_;
  scoped_refptr<Node> next = removed->next_sibling_;
  if (removed->previous_sibling_) {
    removed->previous_sibling_->next_sibling_ = removed->next_sibling_;
  }
  if (removed->next_sibling_) {
    removed->next_sibling_->previous_sibling_ = removed->previous_sibling_;
  }
  removed->parent_ = nullptr;
  removed->next_sibling_ = nullptr;
  removed->previous_sibling_ = nullptr;
  removed->detached_document_ = removed->document_;
  if (removed->connected_) {
    removed->SetSubtreeConnected(false);
  }
  // The focus does not stay with an element that left the document (or
  // whose shadow host did): back in, it is not focused again.
  if (Document* document = removed->document_;
      document && document->focused_element() &&
      !document->focused_element()->IsShadowIncludingConnected()) {
    document->set_focused_element(nullptr);
  }
  // A dialog that left the tree is closed to the document (no longer in
  // its top layer), though it keeps its open attribute.
  if (Document* document = removed->document_; document && document->has_open_dialogs()) {
    document->DropDisconnectedDialogs();
  }
  return {std::move(previous), std::move(next)};
}

void Node::TellOfRemovedChild(Node* removed, Node* previous, Node* next, Observers observers) {
  Document* doc = OwnerOrSelf();
  if (!doc) {
    Document::DidChangeUnownedTree();
    return;
  }
  doc->DidRemoveNode(this, removed, previous, next);
  if (observers == Observers::kNotify) {
    scoped_refptr<Node> held(removed);
    doc->QueueTreeMutationRecord({this, {}, std::span(&held, 1), previous, next});
  }
}

void Node::Adopt(Document* document) {
  Remove();
  if (document_ == document) {
    return;
  }
  for (Document* from : MoveIntoDocument(document)) {
    if (from) {
      from->DidLoseNodesToAdoption();
    }
  }
  // A root of its own keeps its new document alive instead of the old.
  if (detached_document_) {
    HoldDocument(true);
  }
  // Live lists over the node hear of the change.
  Document::DidChangeUnownedTree();
}

std::vector<Document*> Node::MoveIntoDocument(Document* document) {
  // A template's contents go to the new document's inert document. The
  // ranges of each document a node left follow their points.
  std::vector<Document*> left;
  std::vector<std::pair<Node*, Document*>> roots{{this, document}};
  while (!roots.empty()) {
    const auto [root, into] = roots.back();
    roots.pop_back();
    // A tree's nodes are its root's document's (insertion adopts them).
    if (std::find(left.begin(), left.end(), root->document_) == left.end()) {
      left.push_back(root->document_);
    }
    for (Node* node = root; node; node = node->NextInTree(root)) {
      node->ForgetFocus();
      node->document_ = into;
      if (const Element* element = node->AsElement()) {
        if (Node* content = element->template_content()) {
          roots.emplace_back(content, into ? into->TemplateContentsOwner() : nullptr);
        }
        if (Node* shadow = element->shadow_root()) {
          roots.emplace_back(shadow, into);
        }
        for (Node* attr : element->AttrNodes()) {
          roots.emplace_back(attr, into);
        }
      }
    }
    if (root != this && root->IsTemplateContent()) {
      root->HoldDocument(true);
    }
  }
  for (Document* from : left) {
    LiveRange::DidChangeDocument(from);
  }
  return left;
}

bool Node::IsShadowRoot() const {
  return type_ == Type::kDocumentFragment && host_ && host_->IsElement() &&
         host_->AsElement()->shadow_root() == this;
}

Element* Node::ShadowHost() const {
  return IsShadowRoot() ? host_->AsElement() : nullptr;
}

bool Node::IsTemplateContent() const {
  return type_ == Type::kDocumentFragment && host_ && host_->IsElement() &&
         host_->AsElement()->template_content() == this;
}

void Node::Remove() {
  if (parent_) {
    parent_->RemoveChild(this);
  }
}

void Node::AppendTextTo(std::string& out) const {
  if (IsText()) {
    out += data_;
    return;
  }
  for (const Node* node = FirstChild(); node; node = node->NextInTree(this)) {
    if (node->IsText()) {
      out += node->data_;
    }
  }
}

std::string Node::TextContent() const {
  if (IsCharacterData()) {
    return data_;
  }
  if (type_ == Type::kDocumentType) {
    return std::string();
  }
  std::string out;
  AppendTextTo(out);
  return out;
}

void Node::SetTextContent(std::string_view text) {
  if (IsCharacterData()) {
    set_data(std::string(text));
    return;
  }
  if (type_ == Type::kDocumentType) {
    return;
  }
  ReplaceAll(text.empty() ? nullptr
                          : CreateCharacterData(OwnerOrSelf(), Type::kText, std::string(text)));
}

void Node::set_data(std::string data) {
  ReplaceData(std::move(data), 0, UINT32_MAX, 0);
}

void Node::ReplaceData(std::string data, uint32_t offset, uint32_t count, uint32_t added) {
  std::string old_data = std::exchange(data_, std::move(data));
  if (document_) {
    document_->DidChangeCharacterData(this, std::move(old_data));
  }
  LiveRange::DidReplaceData(this, offset, count, added);
}

void Node::AppendData(std::string_view data) {
  std::string old_data = data_;
  data_ += data;
  if (document_) {
    document_->DidChangeCharacterData(this, std::move(old_data));
  }
}

namespace {

// The node alone: an element's tag and attributes, a text's or comment's
// data.
scoped_refptr<Node> CloneOne(const Node& node) {
  Document* document = node.document();
  if (const Element* element = node.AsElement()) {
    QualifiedName name;
    if (const std::optional<std::string_view> ns = element->namespace_uri()) {
      name.ns = std::string(*ns);
    }
    name.prefix = element->prefix();
    name.local_name = element->tag_name();
    scoped_refptr<Element> copy = document->CreateElementNs(name);
    for (size_t i = 0; i < element->attributes().size(); ++i) {
      copy->SetAttributeNs(element->AttributeName(i), element->attributes()[i].second);
    }
    // An input's value and checkedness, a textarea's value and a script's
    // having started go with the copy (a copied script does not run again).
    if (element->IsHtml() && (element->HasTag("input") || element->HasTag("textarea"))) {
      if (element->dirty_value()) {
        copy->set_dirty_value(*element->dirty_value());
      }
      if (element->dirty_checkedness()) {
        copy->set_dirty_checkedness(*element->dirty_checkedness());
      }
    }
    if (element->script_already_started()) {
      copy->set_script_already_started();
    }
    if (element->is_value()) {
      copy->set_is_value(*element->is_value());
    }
    return copy;
  }
  if (node.type() == Node::Type::kDocumentFragment) {
    return CreateDocumentFragment(document);
  }
  if (node.type() == Node::Type::kAttribute) {
    const Attr& attr = static_cast<const Attr&>(node);
    return base::MakeRefCounted<Attr>(document, attr.parts(), attr.value());
  }
  if (const DocumentType* doctype = node.AsDocumentType()) {
    return CreateDocumentType(document, doctype->name(), doctype->public_id(),
                              doctype->system_id());
  }
  if (const ProcessingInstruction* instruction = node.AsProcessingInstruction()) {
    return CreateProcessingInstruction(document, instruction->target(), node.data());
  }
  return CreateCharacterData(document, node.type(), node.data());
}

}  // namespace

scoped_refptr<Node> Node::Clone(CloneDepth depth) const {
  if (IsDocument() || !document_) {
    return nullptr;
  }
  scoped_refptr<Node> root = CloneOne(*this);
  if (depth == CloneDepth::kShallow) {
    return root;
  }
  // Pairs of (original, the copy of its parent), in pre-order. A
  // template's contents go into its copy's contents.
  std::vector<std::pair<const Node*, Node*>> work;
  auto queue_children = [&work](const Node& original, Node* copy) {
    const Element* element = original.AsElement();
    if (const Node* content = element ? element->template_content() : nullptr) {
      Node* copy_content = copy->AsElement()->TemplateContent();
      for (auto it = content->children_.rbegin(); it != content->children_.rend(); ++it) {
        work.emplace_back(it->get(), copy_content);
      }
    }
    for (auto it = original.children_.rbegin(); it != original.children_.rend(); ++it) {
      work.emplace_back(it->get(), copy);
    }
  };
  queue_children(*this, root.get());
  while (!work.empty()) {
    const auto [original, copy_parent] = work.back();
    work.pop_back();
    scoped_refptr<Node> copy = CloneOne(*original);
    Node* placed = copy.get();
    copy_parent->AppendChild(std::move(copy));
    queue_children(*original, placed);
  }
  return root;
}

Node* Node::NextInTree(const Node* stay_within) const {
  if (!children_.empty()) {
    return children_.front().get();
  }
  const Node* node = this;
  while (node && node != stay_within) {
    if (Node* next = node->NextSibling()) {
      return next;
    }
    node = node->parent_;
  }
  return nullptr;
}

namespace {

class CharacterData : public Node {
 public:
  CharacterData(Document* document, Type type, std::string data) : Node(type, document) {
    InitData(std::move(data));
  }

 private:
  ~CharacterData() override = default;
};

}  // namespace

namespace {

class DocumentFragment : public Node {
 public:
  explicit DocumentFragment(Document* document) : Node(Type::kDocumentFragment, document) {}

 private:
  ~DocumentFragment() override = default;
};

}  // namespace

DocumentType::DocumentType(Document* document, std::string name, std::string public_id,
                           std::string system_id)
    : Node(Type::kDocumentType, document),
      name_(std::move(name)),
      public_id_(std::move(public_id)),
      system_id_(std::move(system_id)) {}

DocumentType::~DocumentType() = default;

ProcessingInstruction::ProcessingInstruction(Document* document, std::string target,
                                             std::string data)
    : Node(Type::kProcessingInstruction, document), target_(std::move(target)) {
  InitData(std::move(data));
}

ProcessingInstruction::~ProcessingInstruction() = default;

scoped_refptr<Node> CreateDocumentType(Document* document, std::string name,
                                       std::string public_id, std::string system_id) {
  return base::MakeRefCounted<DocumentType>(document, std::move(name), std::move(public_id),
                                            std::move(system_id));
}

scoped_refptr<Node> CreateProcessingInstruction(Document* document, std::string target,
                                                std::string data) {
  auto node = base::MakeRefCounted<ProcessingInstruction>(document, std::move(target),
                                                          std::move(data));
  return node;
}

scoped_refptr<Node> CreateDocumentFragment(Document* document) {
  return base::MakeRefCounted<DocumentFragment>(document);
}

scoped_refptr<Node> CreateCharacterData(Document* document, Node::Type type, std::string data) {
  auto node = base::MakeRefCounted<CharacterData>(document, type, std::move(data));
  if (type == Node::Type::kText && document) {
    probe::Dispatch(document->probe_sink(),
                    [&](probe::PageGraphAgent* agent) { agent->NodeCreated(node.get()); });
  }
  return node;
}

}  // namespace dom
