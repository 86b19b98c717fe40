// What the DOM's shadow trees add to the walk of a tree: a shadow root's
// host, a slottable's slot, and the retargeting that keeps a shadow tree's
// nodes from the listeners outside it.
#ifndef RENDERER_DOM_SHADOW_TREE_H_
#define RENDERER_DOM_SHADOW_TREE_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/memory/scoped_refptr.h"

namespace dom {

class Document;
class Element;
class Node;
class StyleSheet;

// What a shadow tree keeps beside its nodes, held by its host: the sheets
// a script adopted into it, and what is derived from the tree for the
// cascade and for slot lookups (each valid while the version it was made
// at stays).
struct ShadowTreeData {
  ShadowTreeData();
  ShadowTreeData(const ShadowTreeData&) = delete;
  ShadowTreeData& operator=(const ShadowTreeData&) = delete;
  ~ShadowTreeData();

  // ShadowRoot.adoptedStyleSheets: they cascade after the tree's own.
  std::vector<scoped_refptr<StyleSheet>> adopted_sheets;

  // Counts the changes of the tree that may change which sheets its
  // <style> and <link> elements give (Document::DidChangeStyleElementsOf):
  // a change elsewhere, or one of no such element, leaves it.
  uint64_t style_elements_version = 0;
  // The sheets of the tree's <style> and <link> elements, in tree order,
  // with their elements' media lists, as they were at `sheets_version`
  // (that count plus the linked sheets' changes of `sheets_document`).
  struct ElementSheet {
    scoped_refptr<StyleSheet> sheet;
    std::string media;
  };
  std::vector<ElementSheet> element_sheets;
  const Document* sheets_document = nullptr;
  uint64_t sheets_version = 0;

  // The first slot (tree order) of each name, as the tree was at
  // `slots_version` (Document::TreeVersion: a slot leaves the tree, and
  // so this map, before it can go).
  std::unordered_map<std::string, Element*> slots_by_name;
  uint64_t slots_version = UINT64_MAX;

  // How the host's children find their slots: by their slot names, or as
  // a script assigned them (HTMLSlotElement.assign).
  enum class SlotAssignment : uint8_t { kNamed, kManual };
  SlotAssignment slot_assignment = SlotAssignment::kNamed;
  // kManual: each node assigned now, with its slot, as the script that
  // keeps the assignments last told (after each assign() and each change of
  // the host's children or of the tree). A pair the tree has changed under
  // since (the node no longer the host's child, the slot out of the tree)
  // answers nothing: the slots' places are checked again once per version
  // of the trees (`manual_version`).
  struct ManualSlot {
    scoped_refptr<Node> node;
    scoped_refptr<Element> slot;
    bool slot_in_tree = false;
  };
  std::unordered_map<const Node*, ManualSlot> manual_slots;
  uint64_t manual_version = UINT64_MAX;
};

// The root of `node`'s tree (its last ancestor; a shadow root stops there).
Node* TreeRootOf(Node* node);
// The shadow root of the tree `node` is in, or null (the document's tree,
// or one of its own). Costs nothing for a node in the document.
Node* ContainingShadowRoot(const Node* node);
// The host of `node` when it is a shadow root, else null.
Element* ShadowHostOf(const Node* node);
// Whether `node` is a shadow root a script attached as closed.
bool IsClosedShadowRoot(const Node* node);
// The slot `node` is assigned to: for an element or text whose parent
// hosts a shadow tree, that tree's first slot (tree order) whose name is
// the element's slot attribute ("" for text and for none), or, where the
// tree's slots are assigned by script, the slot it was assigned to (while
// that slot is in the tree); else null.
Element* AssignedSlotOf(const Node* node);
// The first slot (tree order) of `shadow_root`'s tree named `name`, or null.
Element* SlotNamed(Node* shadow_root, const std::string& name);
// Whether `ancestor` is `node` or an ancestor of it, through shadow hosts.
bool IsShadowIncludingInclusiveAncestor(const Node* ancestor, const Node* node);
// The DOM's "retarget `a` against `b`": `a`, or the host of the shadow
// tree holding it that is the first whose tree `b` can see.
Node* Retarget(Node* a, const Node* b);

}  // namespace dom

#endif  // RENDERER_DOM_SHADOW_TREE_H_
