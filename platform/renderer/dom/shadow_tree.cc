#include "renderer/dom/shadow_tree.h"

#include <string>

#include "renderer/dom/element.h"
#include "renderer/dom/node.h"

namespace dom {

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
  const std::string* slot_attribute =
      node->IsElement() ? node->AsElement()->GetAttribute("slot") : nullptr;
  const std::string name = slot_attribute ? *slot_attribute : std::string();
  Node* root = parent->AsElement()->shadow_root();
  for (Node* walk = root->FirstChild(); walk; walk = walk->NextInTree(root)) {
    if (walk->IsElement() && walk->AsElement()->IsHtml() && walk->AsElement()->HasTag("slot")) {
      const std::string* slot_name = walk->AsElement()->GetAttribute("name");
      if ((slot_name ? *slot_name : std::string()) == name) {
        return walk->AsElement();
      }
    }
  }
  return nullptr;
}

bool IsShadowIncludingInclusiveAncestor(const Node* ancestor, const Node* node) {
  while (node) {
    if (node == ancestor) {
      return true;
    }
    const Node* parent = node->parent();
    node = parent ? parent : ShadowHostOf(node);
  }
  return false;
}

Node* Retarget(Node* a, const Node* b) {
  while (a) {
    Node* root = TreeRootOf(a);
    Element* host = ShadowHostOf(root);
    if (!host || IsShadowIncludingInclusiveAncestor(root, b)) {
      return a;
    }
    a = host;
  }
  return a;
}

}  // namespace dom
