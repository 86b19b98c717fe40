// An element of the renderer's document tree: its tag name, attributes
// (classes and id among them) and inline style.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_DOM_ELEMENT_H_
#define RENDERER_DOM_ELEMENT_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "renderer/dom/node.h"
#include "renderer/dom/style_declarations.h"

namespace dom {

class Element : public Node {
 public:
  // Tag names are kept in lower case (HTML documents).
  Element(Document* document, std::string_view tag_name);

  const std::string& tag_name() const { return tag_name_; }
  bool HasTag(std::string_view tag) const { return tag_name_ == tag; }

  using Attribute = std::pair<std::string, std::string>;
  const std::vector<Attribute>& attributes() const { return attributes_; }
  // Attribute names are matched in lower case.
  const std::string* GetAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const { return GetAttribute(name) != nullptr; }
  void SetAttribute(std::string_view name, std::string_view value);
  bool RemoveAttribute(std::string_view name);

  const std::string& id() const;
  const std::vector<std::string>& classes() const { return classes_; }
  bool HasClass(std::string_view name) const;

  // The "style" attribute, parsed; writes go back to the attribute.
  const StyleDeclarations& inline_style() const { return inline_style_; }
  void SetInlineStyleProperty(std::string_view property, std::string_view value,
                              bool important);
  void RemoveInlineStyleProperty(std::string_view property);

  // Child elements only.
  Element* FirstElementChild() const;
  Element* NextElementSibling() const;
  Element* PreviousElementSibling() const;

 protected:
  ~Element() override;

 private:
  void OnAttributeChanged(std::string_view name);
  void WriteStyleAttribute();

  const std::string tag_name_;
  std::vector<Attribute> attributes_;
  std::vector<std::string> classes_;
  StyleDeclarations inline_style_;
};

}  // namespace dom

#endif  // RENDERER_DOM_ELEMENT_H_
