/*
 * Answers where a node stands by walking parent links and stepping from a shadow root to its host.
 * TreeRootOf and ShadowHostOf are the two basic steps; retargeting and the search for a containing
 * root are built on them. Slot lookups read the ShadowTreeData of the host, whose cached answers
 * are made again once Document::TreeVersion() has moved on.
 */
#include "renderer/dom/shadow_tree.h"

#include <string>

#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/node.h"
#include "renderer/dom/style_sheet.h"

namespace dom {

ShadowTreeData::ShadowTreeData() = default;
ShadowTreeData::~ShadowTreeData() = default;

Node* ContainingShadowRoot(const Node* node) {
  if (!node || node->IsConnected()) {
    return nullptr;
  }
  Node* root = TreeRootOf(const_cast<Node*>(node));
  return root->IsShadowRoot() ? root : nullptr;
}

Element* SlotNamed(Node* shadow_root, const std::string& name) {
  Element* host = ShadowHostOf(shadow_root);
  ShadowTreeData* data = host ? host->shadow_tree_data() : nullptr;
  if (!data) {
    return nullptr;
  }
  // One walk of the tree for all the lookups until it next changes: an
  // event's path and a cascade ask once per node.
  const uint64_t version = Document::TreeVersion();
  if (data->slots_version != version) {
    data->slots_by_name.clear();
    for (Node* walk = shadow_root->FirstChild(); walk; walk = walk->NextInTree(shadow_root)) {
      if (walk->IsElement() && walk->AsElement()->IsHtml() && walk->AsElement()->HasTag("slot")) {
        const std::string* slot_name = walk->AsElement()->GetAttribute("name");
        // emplace() leaves an entry that is already there, so of two slots named "a" the first in
        // tree order stays. A slot without a name attribute is filed under the empty name, which
        // AssignedSlotOf asks for when a node has no slot attribute.
        data->slots_by_name.emplace(slot_name ? *slot_name : std::string(), walk->AsElement());
      }
    }
    data->slots_version = version;
  }
  auto it = data->slots_by_name.find(name);
  return it == data->slots_by_name.end() ? nullptr : it->second;
}

Node* TreeRootOf(Node* node) {
  while (node && node->parent()) {
    node = node->parent();
  }
  return node;
}

Element* ShadowHostOf(const Node* node) {
  return node && node->IsShadowRoot() ? node->ShadowHost() : nullptr;
}

bool IsClosedShadowRoot(const Node* node) {
  const Element* host = ShadowHostOf(node);
  return host && host->shadow_root_closed();
}

Element* AssignedSlotOf(const Node* node) {
  if (!node || !(node->IsElement() || node->type() == Node::Type::kText)) {
    return nullptr;
  }
  Node* parent = node->parent();
  if (!parent || !parent->IsElement() || !parent->AsElement()->HostsShadowRoot()) {
    return nullptr;
  }
  Element* host = parent->AsElement();
  if (ShadowTreeData* data = host->shadow_tree_data();
      data && data->slot_assignment == ShadowTreeData::SlotAssignment::kManual) {
    auto it = data->manual_slots.find(node);
    if (it == data->manual_slots.end()) {
      return nullptr;
    }
    if (data->manual_version != Document::TreeVersion()) {
      // One pass refreshes the pairs of the whole host, so its other children asked about at the
      // same version cost a map lookup.
      for (auto& [key, assigned] : data->manual_slots) {
        assigned.slot_in_tree = TreeRootOf(assigned.slot.get()) == host->shadow_root();
      }
      data->manual_version = Document::TreeVersion();
    }
    return it->second.slot_in_tree ? it->second.slot.get() : nullptr;
  }
  const std::string* slot_attribute =
      node->IsElement() ? node->AsElement()->GetAttribute("slot") : nullptr;
  return SlotNamed(parent->AsElement()->shadow_root(),
                   slot_attribute ? *slot_attribute : std::string());
}

bool IsShadowIncludingInclusiveAncestor(const Node* ancestor, const Node* node) {
  while (node) {
    if (node == ancestor) {
      return true;
    }
    const Node* parent = node->parent();
    // A shadow root has no parent, so the climb goes on at its host; it ends at a root that is no
    // shadow root.
    node = parent ? parent : ShadowHostOf(node);
  }
  return false;
}

Node* Retarget(Node* a, const Node* b) {
  while (a) {
    Node* root = TreeRootOf(a);
    Element* host = ShadowHostOf(root);
    // With `a` inside the shadow tree of a host H and `b` outside it, the root of `a` is no
    // ancestor of `b`, so `a` becomes H and is tested again in H's own tree.
    if (!host || IsShadowIncludingInclusiveAncestor(root, b)) {
      return a;
    }
    a = host;
  }
  return a;
}

}  // namespace dom
