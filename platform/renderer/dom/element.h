// An element of the renderer's document tree: its namespace, prefix and
// local name, attributes (classes and id among them) and inline style.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_DOM_ELEMENT_H_
#define RENDERER_DOM_ELEMENT_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/supports_user_data.h"
#include "renderer/dom/names.h"
#include "renderer/dom/node.h"
#include "renderer/dom/style_declarations.h"
#include "renderer/dom/validity_flags.h"

namespace dom {

class Attr;
class StyleSheet;
struct ShadowTreeData;

class Element : public Node {
 public:
  // kOther: any other namespace, or none.
  enum class Namespace { kHtml, kSvg, kMathMl, kOther };

  // An element of no prefix, as the HTML parser makes them: HTML elements'
  // local names are kept in lower case, SVG's and MathML's as they are
  // written ("foreignObject").
  Element(Document* document, std::string_view tag_name, Namespace ns = Namespace::kHtml);
  // An element of `name`'s namespace (any, or none), its prefix and local
  // name kept as given: what createElementNS and the XML parser make.
  Element(Document* document, const QualifiedName& name);

  // The local name (the name selectors and HasTag match).
  const std::string& tag_name() const { return tag_name_; }
  Namespace element_namespace() const { return namespace_; }
  // The namespace's URI; none for an element of no namespace.
  std::optional<std::string_view> namespace_uri() const;
  const std::optional<std::string>& prefix() const { return prefix_; }
  // prefix:local, or the local name of an element of no prefix.
  std::string qualified_name() const;
  bool IsHtml() const { return namespace_ == Namespace::kHtml; }
  bool HasTag(std::string_view tag) const { return tag_name_ == tag; }
  // Whether a tag name given by a page ("DIV", "foreignObject") names this
  // element's: an HTML element's in any case, others' exactly.
  bool HasTagNamed(std::string_view name) const;

  using Attribute = std::pair<std::string, std::string>;
  const std::vector<Attribute>& attributes() const { return attributes_; }
  // Attribute names are matched in any case (what the renderer's own code
  // and selectors ask); an HTML element's are kept in lower case, others'
  // as they are given ("viewBox").
  const std::string* GetAttribute(std::string_view name) const;
  // The attribute a page names by its qualified name (getAttribute and
  // the rest): the name in lower case for an HTML element of an HTML
  // document, then the first attribute kept under exactly that name.
  std::optional<size_t> FindAttributeByQualifiedName(std::string_view name) const;
  // What a page's removeAttribute removes (found as above); what the
  // renderer removes by name too.
  bool RemoveAttributeByQualifiedName(std::string_view name);
  bool HasAttribute(std::string_view name) const { return GetAttribute(name) != nullptr; }
  void SetAttribute(std::string_view name, std::string_view value);

  // The namespace, prefix and local name of the attribute at `index` of
  // attributes(): the namespace a *NS method or a parser gave it (its
  // prefix what comes before the name's first ':'), else none, the whole
  // name its local name (setAttribute's "xlink:href" is of no namespace).
  QualifiedName AttributeName(size_t index) const;
  // The index of the attribute of (namespace, local name), as the *NS
  // methods find it (an empty namespace is none); none when absent.
  std::optional<size_t> FindAttributeNs(const std::optional<std::string>& ns,
                                        std::string_view local_name) const;
  // setAttributeNS: the attribute of `name`'s namespace and local name
  // takes `value`, or one is added, kept under the qualified name.
  void SetAttributeNs(const QualifiedName& name, std::string_view value);
  bool RemoveAttributeNs(const std::optional<std::string>& ns, std::string_view local_name);

  // The Attr node of an attribute (named as GetAttribute matches names):
  // made on first ask, the same node while the attribute stays, which the
  // element holds; null when there is no such attribute.
  Attr* AttrNode(std::string_view name);
  // The Attr node of the attribute at `index` of attributes(), as AttrNode.
  Attr* AttrNodeAt(size_t index);
  // setAttributeNode: `attr`, of no element, becomes the attribute of its
  // name (its value the attribute's, a change as SetAttribute's). Returns
  // the Attr it takes the place of (now of no element), or null.
  scoped_refptr<Attr> SetAttrNode(scoped_refptr<Attr> attr);
  // The Attr nodes made so far (they go on with the element's tree).
  std::vector<Node*> AttrNodes() const;

  const std::string& id() const;
  const std::vector<std::string>& classes() const { return classes_; }
  bool HasClass(std::string_view name) const;

  // The "style" attribute, parsed; writes go back to the attribute.
  const StyleDeclarations& inline_style() const { return inline_style_; }
  void SetInlineStyleProperty(std::string_view property, std::string_view value,
                              bool important);
  void RemoveInlineStyleProperty(std::string_view property);

  // The values script animations give the element's properties now: the
  // cascade ranks them above the author's normal declarations and below
  // the !important ones. Null while no animation is in effect on it.
  const StyleDeclarations* animated_style() const { return animated_style_.get(); }
  void set_animated_style(std::unique_ptr<StyleDeclarations> style) {
    animated_style_ = std::move(style);
  }
  std::unique_ptr<StyleDeclarations> release_animated_style() {
    return std::move(animated_style_);
  }

  // A form control's current value and checkedness (an option's
  // selectedness), once script or the user set them (until then the
  // content attributes say); a form's reset forgets them.
  const std::optional<std::string>& dirty_value() const { return dirty_value_; }
  void set_dirty_value(std::string value) { dirty_value_ = std::move(value); }
  void clear_dirty_value() { dirty_value_.reset(); }
  const std::optional<bool>& dirty_checkedness() const { return dirty_checkedness_; }
  void set_dirty_checkedness(bool checked) { dirty_checkedness_ = checked; }
  void ClearDirtiness() {
    dirty_value_.reset();
    dirty_checkedness_.reset();
  }

  // A text field's selection, in UTF-16 code units of its value (clamped
  // to the value when read), and its direction.
  struct TextSelection {
    uint32_t start = 0;
    uint32_t end = 0;
    std::string direction = "none";
  };
  const TextSelection& text_selection() const { return text_selection_; }
  void set_text_selection(TextSelection selection) { text_selection_ = std::move(selection); }

  // A checkbox's indeterminate flag (script's alone: no attribute).
  bool indeterminate() const { return indeterminate_; }
  void set_indeterminate(bool indeterminate) { indeterminate_ = indeterminate; }

  // The message a script's setCustomValidity gave ("": none).
  const std::string& custom_validity() const { return custom_validity_; }
  void set_custom_validity(std::string message) { custom_validity_ = std::move(message); }

  // What a custom element's ElementInternals keep that the tree reads:
  // whether it is defined (constructed by its definition), whether its
  // class is form-associated (then it is a listed, labelable,
  // submittable control), the validity its internals set (flags and
  // message), and its custom states (what :state() matches). Null until
  // its definition or its internals give one.
  struct CustomElementState {
    // Constructed (or upgraded) by its definition.
    bool defined = false;
    bool form_associated = false;
    ValidityFlags validity;
    std::string validation_message;
    std::vector<std::string> states;
  };
  const CustomElementState* custom_element_state() const { return custom_element_state_.get(); }
  CustomElementState& EnsureCustomElementState();
  bool IsFormAssociatedCustom() const {
    return custom_element_state_ && custom_element_state_->form_associated;
  }

  // The custom element name of a customized built-in element ("x-fancy" of
  // <button is="x-fancy">), as it was made; none for others. Kept when the
  // `is` attribute changes.
  const std::optional<std::string>& is_value() const { return is_value_; }
  void set_is_value(std::string value) { is_value_ = std::move(value); }

  // A template element's contents: a fragment of its own, out of the tree
  // (what the markup put inside the template goes here). Made on first use;
  // null for other elements.
  Node* TemplateContent();
  Node* template_content() const { return template_content_.get(); }

  // The fragment a script attached as this element's shadow root: owned by
  // the element, which is its host (so no edit puts the host inside it).
  // A closed one is hidden from the event paths of listeners outside it.
  enum class ShadowRootMode { kOpen, kClosed };
  void AttachShadowRoot(scoped_refptr<Node> root, ShadowRootMode mode = ShadowRootMode::kOpen);
  bool HostsShadowRoot() const { return shadow_root_ != nullptr; }
  Node* shadow_root() const { return shadow_root_.get(); }
  bool shadow_root_closed() const { return shadow_root_closed_; }
  // What the shadow tree keeps beside its nodes (null while there is none).
  ShadowTreeData* shadow_tree_data() const { return shadow_tree_data_.get(); }

  // A script element the fragment parser made (innerHTML): it never runs,
  // wherever it goes.
  bool script_already_started() const { return script_already_started_; }
  void set_script_already_started() { script_already_started_ = true; }
  // A script element a script made runs as soon as it loads, whatever its
  // "async" attribute says, until `async` is set; the parser's do not.
  bool script_force_async() const { return script_force_async_; }
  void set_script_force_async(bool force) { script_force_async_ = force; }

  // The style sheet a <link rel=stylesheet> loaded (null until it has, and
  // after a failed load), or the one a <style> element's text parsed to
  // (see Document::ElementStyleSheets). Setting one tells the document.
  StyleSheet* owned_sheet() const { return owned_sheet_.get(); }
  void SetLinkedStyleSheet(scoped_refptr<StyleSheet> sheet);
  // A <style> element's sheet, parsed again only when its text changed
  // (so that what a script did to the sheet through the CSSOM stays).
  StyleSheet* StyleElementSheet();

  // What an API keeps for this element (a canvas's raster): made on first
  // use, freed with the element.
  base::SupportsUserData& api_data();

  // An image element's current request: where it stands, the URL it is
  // for, and the image's natural size once it is available. None until
  // the element first asks for an image.
  struct ImageRequest {
    enum class State { kUnavailable, kAvailable, kBroken };
    State state = State::kUnavailable;
    std::string url;
    uint32_t natural_width = 0;
    uint32_t natural_height = 0;
  };
  const ImageRequest* image_request() const { return image_request_.get(); }
  void SetImageRequest(ImageRequest request);

  // Child elements only.
  Element* FirstElementChild() const;
  Element* NextElementSibling() const;
  Element* PreviousElementSibling() const;

 protected:
  ~Element() override;

 private:
  // An HTML element of an HTML document: the names a page gives its
  // attributes are taken in lower case.
  bool FoldsAttributeNames() const;
  // `old_value`: the attribute's value before, none when it was absent.
  void OnAttributeChanged(std::string_view name, const std::optional<std::string>& old_value);
  void WriteStyleAttribute();
  // The Attr of the attribute of `name`'s namespace and local name lets go
  // of this element, keeping `last_value`.
  void DetachAttrNode(const QualifiedName& name, std::string last_value);
  // Removes the attribute at `index`, telling of it.
  void RemoveAttributeAt(size_t index);
  // Adds an attribute at the end, of `ns` when it has one.
  void AppendAttribute(std::string name, std::string value,
                       std::optional<std::string> ns = std::nullopt);
  // Holds `sheet` (null: none), the sheet knowing its owner.
  void TakeOwnedSheet(scoped_refptr<StyleSheet> sheet);
  // The template content and shadow root, let go of (no longer hosted):
  // a node tearing its tree down takes them into its own work list, so
  // that a chain of shadow trees a script built goes without one native
  // frame per level.
  friend class Node;
  std::vector<scoped_refptr<Node>> ReleaseOwnedTrees();

  const std::string tag_name_;
  const Namespace namespace_;
  const std::optional<std::string> prefix_;
  // The namespace of a kOther element (none: no namespace).
  const std::optional<std::string> other_namespace_;
  std::vector<Attribute> attributes_;
  // Beside attributes_, once any attribute has a namespace
  // (setAttributeNS, the parsers): each attribute's namespace, or none.
  // Empty until then.
  std::vector<std::optional<std::string>> attribute_namespaces_;
  // At most one per attribute: each goes when its attribute does.
  std::vector<scoped_refptr<Attr>> attr_nodes_;
  std::vector<std::string> classes_;
  StyleDeclarations inline_style_;
  std::unique_ptr<StyleDeclarations> animated_style_;
  std::optional<std::string> dirty_value_;
  std::optional<bool> dirty_checkedness_;
  TextSelection text_selection_;
  std::string custom_validity_;
  bool indeterminate_ = false;
  bool script_already_started_ = false;
  bool script_force_async_ = true;
  scoped_refptr<Node> template_content_;
  scoped_refptr<Node> shadow_root_;
  bool shadow_root_closed_ = false;
  std::unique_ptr<ShadowTreeData> shadow_tree_data_;
  scoped_refptr<StyleSheet> owned_sheet_;
  std::string owned_sheet_source_;
  std::unique_ptr<base::SupportsUserData> api_data_;
  std::unique_ptr<ImageRequest> image_request_;
  std::unique_ptr<CustomElementState> custom_element_state_;
  std::optional<std::string> is_value_;
};

// The form a form-associated element (button, fieldset, input, object,
// output, select, textarea, a form-associated custom element) belongs to: the form its "form" attribute
// names, otherwise its nearest form ancestor; null for other elements.
Element* FormOwner(const Element& element);
// The controls whose form owner `form` is, in tree order (a form's
// `elements`; image inputs are not among them).
std::vector<Element*> FormControls(const Element& form);

}  // namespace dom

#endif  // RENDERER_DOM_ELEMENT_H_
