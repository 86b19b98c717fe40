// An attribute as a node (Attr): what element.attributes, getAttributeNode
// and createAttribute hand a page. An element makes the Attr of one of its
// attributes when it is first asked for it and keeps it while the attribute
// stays, so the same attribute is the same node each time; the element
// holds it, the Attr only points back (the element clears that pointer when
// the attribute goes, or when the element itself goes). An Attr of no
// element (made by createAttribute, or whose attribute was removed) keeps a
// value of its own: the last one it had.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_DOM_ATTR_H_
#define RENDERER_DOM_ATTR_H_

#include <string>
#include <string_view>

#include "renderer/dom/names.h"
#include "renderer/dom/node.h"

namespace dom {

class Element;

class Attr : public Node {
 public:
  // An Attr of no element yet, with its value (createAttribute's is ""),
  // of no namespace, its whole name its local name (createAttribute's:
  // "xlink:href" is no prefixed name).
  Attr(Document* document, std::string name, std::string value);
  // One of `name`'s namespace, prefix and local name (createAttributeNS's,
  // an element's attribute).
  Attr(Document* document, const QualifiedName& name, std::string value);

  // The qualified name, as the element keeps it.
  const std::string& name() const { return name_; }
  // Its namespace, prefix and local name.
  const QualifiedName& parts() const { return parts_; }
  // The element whose attribute this is, or null.
  Element* owner_element() const { return owner_; }
  // The owner's value of the attribute, or the Attr's own.
  std::string value() const;
  // Through to the owner (an attribute change as setAttribute's), or the
  // Attr's own.
  void SetValue(std::string_view value);

 private:
  friend class Element;
  ~Attr() override;

  // The element takes it as the attribute of its name / lets it go,
  // keeping `last_value`.
  void Attach(Element* owner);
  void Detach(std::string last_value);

  const std::string name_;
  const QualifiedName parts_;
  Element* owner_ = nullptr;
  std::string value_;  // while it has no owner
};

}  // namespace dom

#endif  // RENDERER_DOM_ATTR_H_
