#include "renderer/dom/details_element.h"

#include "base/memory/scoped_refptr.h"
#include "renderer/dom/element.h"
#include "renderer/dom/node.h"

namespace dom {
namespace {

bool IsDetails(const Node& node) {
  const Element* element = node.AsElement();
  return element && element->IsHtml() && element->HasTag("details");
}

// The group's name, or null for a details in no group.
const std::string* GroupName(const Element& details) {
  const std::string* name = details.GetAttribute("name");
  return name && !name->empty() ? name : nullptr;
}

// The first other open member of `details`' group in tree order, or null.
Element* OpenMemberBeside(const Element& details) {
  const std::string* name = GroupName(details);
  if (!name) {
    return nullptr;
  }
  const Node* root = &details;
  while (root->parent()) {
    root = root->parent();
  }
  for (Node* node = const_cast<Node*>(root); node; node = node->NextInTree(root)) {
    if (node == &details || !IsDetails(*node)) {
      continue;
    }
    Element* other = node->AsElement();
    const std::string* other_name = GroupName(*other);
    if (other_name && *other_name == *name && other->HasAttribute("open")) {
      return other;
    }
  }
  return nullptr;
}

// 1. An open member closes the others of its group (there is at most one).
void CloseOthers(Element& details) {
  if (Element* other = OpenMemberBeside(details)) {
    scoped_refptr<Element> keep(other);
    other->RemoveAttributeByQualifiedName("open");
  }
}

// 2. An open member that joins a group with an open one closes itself.
void CloseGivenIfNeeded(Element& details) {
  if (details.HasAttribute("open") && OpenMemberBeside(details)) {
    details.RemoveAttributeByQualifiedName("open");
  }
}

}  // namespace

void DetailsAttributeChanged(Element& element, std::string_view name,
                             const std::optional<std::string>& old_value) {
  if (!IsDetails(element)) {
    return;
  }
  if (name == "name") {
    CloseGivenIfNeeded(element);
  } else if (name == "open" && !old_value && element.HasAttribute("open")) {
    CloseOthers(element);
  }
}

void DetailsInserted(Element& element) {
  if (IsDetails(element)) {
    CloseGivenIfNeeded(element);
  }
}

bool IsDetailsSummary(const dom::Element& element) {
  const dom::Element* details = element.ParentElement();
  if (!details || !details->IsHtml() || !details->HasTag("details")) {
    return false;
  }
  for (const scoped_refptr<dom::Node>& child : details->children()) {
    const dom::Element* sibling = child->AsElement();
    if (sibling && sibling->IsHtml() && sibling->HasTag("summary")) {
      return sibling == &element;
    }
  }
  return false;
}

}  // namespace dom
