// The renderer's document tree: a node and its children. Elements,
// character data (text, comments) and the document derive from it. Nodes
// are reference counted: the tree holds its children, and script wrappers
// of every world hold the nodes they stand for, so a node removed from the
// tree lives on while a script still refers to it.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_DOM_NODE_H_
#define RENDERER_DOM_NODE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

namespace dom {

class Document;
class DocumentType;
class Element;
class ProcessingInstruction;

class Node : public base::RefCounted<Node> {
 public:
  enum class Type {
    kElement = 1,
    kAttribute = 2,
    kText = 3,
    kCDataSection = 4,
    kProcessingInstruction = 7,
    kComment = 8,
    kDocument = 9,
    kDocumentType = 10,
    kDocumentFragment = 11,
  };

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Type type() const { return type_; }
  // Stable for the node's life and unique in the process; never 0.
  int32_t dom_node_id() const { return dom_node_id_; }
  bool IsElement() const { return type_ == Type::kElement; }
  bool IsDocument() const { return type_ == Type::kDocument; }
  Element* AsElement();
  const Element* AsElement() const;
  // Text, CDATA sections, processing instructions and comments: nodes of
  // data and no children.
  bool IsCharacterData() const {
    return type_ == Type::kText || type_ == Type::kCDataSection ||
           type_ == Type::kProcessingInstruction || type_ == Type::kComment;
  }
  // Text as the tree's text content counts it (CDATA sections are text).
  bool IsText() const { return type_ == Type::kText || type_ == Type::kCDataSection; }
  const DocumentType* AsDocumentType() const;
  const ProcessingInstruction* AsProcessingInstruction() const;

  // The document the node belongs to (its owner even while detached).
  Document* document() const { return document_; }
  Node* parent() const { return parent_; }
  Element* ParentElement() const;
  const std::vector<scoped_refptr<Node>>& children() const { return children_; }
  Node* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  Node* NextSibling() const { return next_sibling_; }
  Node* PreviousSibling() const { return previous_sibling_; }
  // In the document's tree (reachable from the document). Kept as a flag
  // that insertion and removal set on the moved subtree, so asking costs
  // nothing however deep the node is.
  bool IsConnected() const;
  // Connected, or in a shadow tree whose host is (its shadow-including
  // root is a document): what a page's isConnected answers.
  bool IsShadowIncludingConnected() const;
  bool Contains(const Node* other) const;

  // How `other` stands to this node, as the DOM's compareDocumentPosition
  // answers: 0 for the node itself; kContains|kPreceding for an ancestor,
  // kContainedBy|kFollowing for a descendant, else kPreceding or
  // kFollowing by tree order; nodes of different trees are
  // kDisconnected|kImplementationSpecific and one of the two, the same
  // one each time for the same pair. An attribute is placed at its element
  // (its element contains it; attributes of one element are in the
  // element's order); one of no element is disconnected from all. Walks
  // each node's ancestors once.
  enum DocumentPosition : uint16_t {
    kDisconnected = 1,
    kPreceding = 2,
    kFollowing = 4,
    kContains = 8,
    kContainedBy = 16,
    kImplementationSpecific = 32,
  };
  uint16_t CompareDocumentPosition(const Node& other) const;

  // Tree changes, as the DOM's pre-insert, replace, replace-all and remove
  // make them. Each refuses (returns false, changing nothing) what would
  // make a cycle or a child of character data, or a reference that is not
  // a child; a node that has a parent is moved (its old parent tells of
  // its leaving first); a document fragment's children are moved in its
  // place (it stays, empty, and tells of their leaving). Each edit is one
  // record for mutation observers (Document::TreeMutationRecord), while
  // document observers hear of every node that comes or goes.
  // Why the DOM's tree edits refuse a change, or kNone: what a script's
  // call throws (HierarchyRequestError or NotFoundError).
  enum class TreeEditError { kNone, kHierarchyRequest, kNotFound };
  // Whether `node` may go in before `child` (a child, or null for the end):
  // the DOM's "ensure pre-insertion validity".
  TreeEditError PreInsertionError(const Node* node, const Node* child) const;
  // Whether `node` may take `child`'s place: the checks of the DOM's
  // "replace".
  TreeEditError ReplacementError(const Node* node, const Node* child) const;

  bool AppendChild(scoped_refptr<Node> child);
  // A `reference` that is `child` itself stands for its next sibling.
  bool InsertBefore(scoped_refptr<Node> child, Node* reference);
  enum class ReplaceResult { kReplaced, kNotAChild, kRefused };
  // `node` (or a fragment's children) takes `child`'s place.
  [[nodiscard]] ReplaceResult ReplaceChild(scoped_refptr<Node> node, Node* child);
  // All the children go and `node` (a fragment's children; nothing when
  // null) takes their place.
  bool ReplaceAll(scoped_refptr<Node> node);
  bool RemoveChild(Node* child);
  void Remove();
  // The DOM's "adopt": the node leaves its parent, then it and all it holds
  // (its descendants, their attributes, template contents and shadow
  // trees) become `document`'s. Only the first for a node of `document`.
  void Adopt(Document* document);
  // An element's shadow root; a template element's contents.
  bool IsShadowRoot() const;
  bool IsTemplateContent() const;
  // A shadow root's host, else null.
  Element* ShadowHost() const;

  // The text of the node and its descendants; setting it replaces the
  // children by one text node (or none for an empty text).
  std::string TextContent() const;
  void SetTextContent(std::string_view text);

  // Character data: its data.
  const std::string& data() const { return data_; }
  // Tells observers of the change, also of a node in no tree. Setting all
  // of it takes the live ranges' points in it to its start.
  void set_data(std::string data);
  // `data`, made by replacing `count` UTF-16 units from `offset` by `added`
  // units: the live ranges' points after the change move with the text.
  void ReplaceData(std::string data, uint32_t offset, uint32_t count, uint32_t added);
  // `data` added at the end (no point moves).
  void AppendData(std::string_view data);

  // A copy of the node (tag, attributes, data) owned by the same document
  // and in no tree; kDeep copies its descendants too, walking them with a
  // work list rather than one native frame per level. Nothing for the
  // document itself.
  enum class CloneDepth { kShallow, kDeep };
  scoped_refptr<Node> Clone(CloneDepth depth) const;

  // Whether this root keeps its document alive (an element that owns a root,
  // such as a template's content, lets go of the hold while it owns it).
  void HoldDocument(bool hold);
  // The element whose contents this fragment is (a template's), or null.
  void set_host(Node* host) { host_ = host; }
  // What a root of a tree outliving its owner does: keeps its document, or,
  // when that document is the one being destroyed, lets the whole tree
  // forget it.
  void OutliveOwner();

  // Pre-order walk: the next node after this one below `stay_within`.
  Node* NextInTree(const Node* stay_within) const;

 protected:
  friend class base::RefCounted<Node>;
  Node(Type type, Document* document);
  virtual ~Node();

  void set_document(Document* document) { document_ = document; }
  // The data a new node starts with (nobody can observe it yet).
  void InitData(std::string data) { data_ = std::move(data); }

 private:
  // CompareDocumentPosition of two nodes that are no attributes.
  uint16_t PositionInTrees(const Node& other) const;
  // What PreInsertionError and ReplacementError share: `replaced` is the
  // child leaving as `node` comes (null for an insertion before `child`).
  TreeEditError EditError(const Node* node, const Node* child, const Node* replaced) const;
  // Whether `node` is this node, an ancestor of it, or (through the host
  // of a template's contents) an ancestor of its host.
  bool IsHostIncludingInclusiveAncestorOfThis(const Node* node) const;
  // Whether the mutation observers of the edit hear of it (the "suppress
  // observers" of the DOM's algorithms: an edit made of several steps
  // tells of them all in one record of its own).
  enum class Observers { kNotify, kSuppress };
  // The node leaves its parent, if it has one (as any node does before
  // it goes elsewhere).
  static void LeaveParent(Node* node);
  // Inserts `node` (which has no parent) or a fragment's children before
  // `reference` (a child, or null for the end).
  void Insert(const scoped_refptr<Node>& node, Node* reference, Observers observers);
  void RemoveChildNode(Node* child, Observers observers);
  // Removes every child, in tree order, untold (the caller's record tells).
  void RemoveAllChildNodes();
  // What a child's removal does once it is out of the list of children:
  // its links go (UnlinkRemovedChild, which gives the siblings it left
  // between) and the document hears of it (TellOfRemovedChild).
  void DetachRemovedChild(scoped_refptr<Node> removed, Observers observers);
  std::pair<scoped_refptr<Node>, scoped_refptr<Node>> UnlinkRemovedChild(Node* removed);
  void TellOfRemovedChild(Node* removed, Node* previous, Node* next, Observers observers);
  Document* OwnerOrSelf() const;
  // The node's document no longer takes it for its focused element (it
  // goes, or goes to another document).
  // Makes this node, and the trees it holds, `document`'s (a template's
  // contents its inert document's), each forgotten by the document it
  // leaves as focus or open dialog; the documents left.
  std::vector<Document*> MoveIntoDocument(Document* document);
  void ForgetFocus();
  void SetSubtreeConnected(bool connected);
  void AppendTextTo(std::string& out) const;

  const Type type_;
  const int32_t dom_node_id_;
  // The node's document: null for the document itself, and for what is left
  // of a document that went while scripts still held some of its nodes.
  // A node of the document's tree leaves its lifetime to the tree; the root
  // of a tree of its own (a detached node, a fragment) keeps its document
  // alive through `detached_document_`, so no node outlives its document.
  Document* document_;
  scoped_refptr<Node> detached_document_;
  // Set as the node's destructor begins (a document's: as its tree goes).
  bool tearing_down_ = false;
  Node* parent_ = nullptr;
  // A template's contents: the template (cleared as it goes).
  Node* host_ = nullptr;
  Node* next_sibling_ = nullptr;
  Node* previous_sibling_ = nullptr;
  std::vector<scoped_refptr<Node>> children_;
  std::string data_;  // character data's
  bool connected_ = false;
};

// A doctype: the name and identifiers its markup (or createDocumentType)
// gave it; they never change. Only a document holds one, before its
// element.
class DocumentType final : public Node {
 public:
  DocumentType(Document* document, std::string name, std::string public_id,
               std::string system_id);

  const std::string& name() const { return name_; }
  const std::string& public_id() const { return public_id_; }
  const std::string& system_id() const { return system_id_; }

 private:
  ~DocumentType() override;

  const std::string name_;
  const std::string public_id_;
  const std::string system_id_;
};

// A processing instruction: its target, and its data as character data.
class ProcessingInstruction final : public Node {
 public:
  ProcessingInstruction(Document* document, std::string target, std::string data);

  const std::string& target() const { return target_; }

 private:
  ~ProcessingInstruction() override;

  const std::string target_;
};

// A text, CDATA section or comment node.
scoped_refptr<Node> CreateCharacterData(Document* document, Node::Type type,
                                        std::string data);
scoped_refptr<Node> CreateDocumentType(Document* document, std::string name,
                                       std::string public_id, std::string system_id);
scoped_refptr<Node> CreateProcessingInstruction(Document* document, std::string target,
                                                std::string data);
// An empty document fragment of `document`.
scoped_refptr<Node> CreateDocumentFragment(Document* document);

}  // namespace dom

#endif  // RENDERER_DOM_NODE_H_
