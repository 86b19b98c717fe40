/*
 * Keeps a DOM element's name and attributes together with the state derived from them or owned
 * beside them. An attribute edit changes the stored list first, then goes through
 * OnAttributeChanged, which refreshes the parsed classes or inline style before the document hears
 * of it. Inline style edits run the other way, from the parsed declarations back to the style
 * attribute. Attr nodes are made on request and matched to the list by namespace and local name.
 * Sheets, template contents and shadow roots may be held elsewhere too, so their links back are
 * cut when the element goes.
 */
#include "renderer/dom/element.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_util.h"
#include "renderer/dom/attr.h"
#include "renderer/dom/document.h"
#include "renderer/dom/shadow_tree.h"
#include "renderer/dom/style_sheet.h"

namespace dom {

namespace {

// An absent URI equals none of the constants, so it gives kOther just as an unknown URI does; the
// constructor then tells the two apart through other_namespace_.
Element::Namespace NamespaceOfUri(const std::optional<std::string>& uri) {
  return uri == kHtmlNamespaceUri     ? Element::Namespace::kHtml
         : uri == kSvgNamespaceUri    ? Element::Namespace::kSvg
         : uri == kMathMlNamespaceUri ? Element::Namespace::kMathMl
                                      : Element::Namespace::kOther;
}

}  // namespace

// HTML names are lowered here, so "DIV" is kept as "div", while an SVG "linearGradient" keeps its
// capitals.
Element::Element(Document* document, std::string_view tag_name, Namespace ns)
    : Node(Type::kElement, document),
      tag_name_(ns == Namespace::kHtml ? base::ToLowerASCII(tag_name) : std::string(tag_name)),
      namespace_(ns) {}

// The local name is taken as given, with no lowering. An empty namespace counts as none. The
// initializer of other_namespace_ reads namespace_, and members are initialized in the order of
// their declaration, so namespace_ must stay declared before it.
Element::Element(Document* document, const QualifiedName& name)
    : Node(Type::kElement, document),
      tag_name_(name.local_name),
      namespace_(NamespaceOfUri(name.ns)),
      prefix_(name.prefix),
      other_namespace_(namespace_ == Namespace::kOther && name.ns && !name.ns->empty()
                           ? name.ns
                           : std::nullopt) {}

// The view for another namespace points into this element's own string, so it must not be kept
// past the element. No namespace at all gives nullopt, not an empty view.
std::optional<std::string_view> Element::namespace_uri() const {
  switch (namespace_) {
    case Namespace::kHtml:
      return kHtmlNamespaceUri;
    case Namespace::kSvg:
      return kSvgNamespaceUri;
    case Namespace::kMathMl:
      return kMathMlNamespaceUri;
    case Namespace::kOther:
      break;
  }
  if (!other_namespace_) {
    return std::nullopt;
  }
  return std::string_view(*other_namespace_);
}

std::string Element::qualified_name() const {
  return prefix_ ? *prefix_ + ":" + tag_name_ : tag_name_;
}

// On an HTML element "DIV" matches "div"; on any other the case must agree, so "lineargradient"
// does not match "linearGradient".
bool Element::HasTagNamed(std::string_view name) const {
  return IsHtml() ? base::EqualsCaseInsensitiveASCII(tag_name_, name) : tag_name_ == name;
}

Element::CustomElementState& Element::EnsureCustomElementState() {
  if (!custom_element_state_) {
    custom_element_state_ = std::make_unique<CustomElementState>();
  }
  return *custom_element_state_;
}

Element::~Element() {
  // An Attr a script still holds goes on with the value it had, of no
  // element.
  for (scoped_refptr<Attr>& attr : attr_nodes_) {
    // With one reference left, attr_nodes_ is the sole holder and the clear below frees the Attr,
    // so there is nothing to hand over.
    if (!attr->HasOneRef()) {
      // The value lives in attributes_ while the Attr is attached, so it has to be copied out
      // here, before the members are destroyed.
      const std::optional<size_t> index =
          FindAttributeNs(attr->parts().ns, attr->parts().local_name);
      attr->owner_ = nullptr;
      attr->value_ = index ? attributes_[*index].second : std::string();
      attr->OutliveOwner();
    }
  }
  attr_nodes_.clear();
  // A sheet a script still holds outlives its element: it has no owner.
  TakeOwnedSheet(nullptr);
  // A template's content or a shadow root a script still holds becomes a
  // tree of its own.
  for (Node* owned : {template_content_.get(), shadow_root_.get()}) {
    // The host link is cut whether or not the tree is held elsewhere, since it would point at a
    // destroyed element. A tree with no other holder then goes with the member that owns it.
    if (owned) {
      owned->set_host(nullptr);
      if (!owned->HasOneRef()) {
        owned->OutliveOwner();
      }
    }
  }
}

// Hands the template content and shadow root to the caller, who decides when they are dropped. The
// members are left null, so a later destructor finds no trees to deal with.
std::vector<scoped_refptr<Node>> Element::ReleaseOwnedTrees() {
  std::vector<scoped_refptr<Node>> owned;
  for (scoped_refptr<Node>* tree : {&template_content_, &shadow_root_}) {
    if (*tree) {
      (*tree)->set_host(nullptr);
      owned.push_back(std::move(*tree));
    }
  }
  return owned;
}

// The root must not be null, as it is used before being stored. Both calls on it have to come
// before the move, which empties the parameter.
void Element::AttachShadowRoot(scoped_refptr<Node> root, ShadowRootMode mode) {
  shadow_root_closed_ = mode == ShadowRootMode::kClosed;
  // Owned by this element, it leaves the document's lifetime to the
  // element, as a template's contents do.
  root->HoldDocument(false);
  root->set_host(this);
  shadow_root_ = std::move(root);
  shadow_tree_data_ = std::make_unique<ShadowTreeData>();
}

// Unlike TakeOwnedSheet, which the destructor and StyleElementSheet use as well, this tells the
// document that its sheets changed.
void Element::SetLinkedStyleSheet(scoped_refptr<StyleSheet> sheet) {
  TakeOwnedSheet(std::move(sheet));
  if (document()) {
    document()->DidChangeStyleSheets();
  }
}

// The old sheet loses its owner before the reference is dropped, because another holder may keep
// it alive. Null just lets go of the current sheet.
void Element::TakeOwnedSheet(scoped_refptr<StyleSheet> sheet) {
  if (owned_sheet_) {
    owned_sheet_->set_owner_node(nullptr);
  }
  owned_sheet_ = std::move(sheet);
  if (owned_sheet_) {
    owned_sheet_->set_owner_node(this);
  }
}

// Parses on demand: the text is compared with the source of the last parse at each call, so edits
// to the child text need no notice here.
StyleSheet* Element::StyleElementSheet() {
  if (!HasTag("style")) {
    return nullptr;
  }
  std::string text = TextContent();
  // While the text is the same the same sheet is returned, which keeps rules inserted into it by
  // InsertRule. A changed text replaces the sheet and those rules with it.
  if (!owned_sheet_ || text != owned_sheet_source_) {
    scoped_refptr<StyleSheet> sheet = StyleSheet::Parse(text, StyleSheet::Origin::kAuthor);
    if (owned_sheet_) {
      // This needs the old sheet, so it comes before TakeOwnedSheet lets go of it.
      sheet->AdoptImportsFrom(*owned_sheet_);
    }
    TakeOwnedSheet(std::move(sheet));
    owned_sheet_source_ = std::move(text);
  }
  return owned_sheet_.get();
}

// Null for anything but a template. The fragment is made at the first call and the same one is
// returned until ReleaseOwnedTrees takes it away.
Node* Element::TemplateContent() {
  if (!HasTag("template")) {
    return nullptr;
  }
  if (!template_content_) {
    // Of the document's inert one, which it keeps alive (that document
    // holds neither it nor this element's document).
    template_content_ =
        CreateDocumentFragment(document() ? document()->TemplateContentsOwner() : nullptr);
    // The opposite of a shadow root, which is told not to hold its document: contents that a
    // script still holds after the template is gone keep their inert document.
    template_content_->HoldDocument(true);
    template_content_->set_host(this);
  }
  return template_content_.get();
}

void Element::SetImageRequest(ImageRequest request) {
  image_request_ = std::make_unique<ImageRequest>(std::move(request));
}

base::SupportsUserData& Element::api_data() {
  if (!api_data_) {
    api_data_ = std::make_unique<base::SupportsUserData>();
  }
  return *api_data_;
}

// Ignores ASCII case on both sides, whatever the element's namespace, and gives the first match.
// The pointer leads into attributes_, so it must not be used after an attribute is added or
// removed.
const std::string* Element::GetAttribute(std::string_view name) const {
  for (const Attribute& attribute : attributes_) {
    if (attribute.first.size() == name.size() &&
        base::EqualsCaseInsensitiveASCII(attribute.first, name)) {
      return &attribute.second;
    }
  }
  return nullptr;
}

std::optional<size_t> Element::FindAttributeByQualifiedName(std::string_view name) const {
  const bool fold = FoldsAttributeNames();
  for (size_t i = 0; i < attributes_.size(); ++i) {
    const std::string& kept = attributes_[i].first;
    if (kept.size() != name.size()) {
      continue;
    }
    bool same = true;
    for (size_t j = 0; same && j < kept.size(); ++j) {
      // Only the name asked for is folded, not the kept one. On an HTML element a kept "viewBox"
      // is therefore not found even by "viewBox", as the 'B' is compared with 'b'; GetAttribute
      // would find it.
      same = kept[j] == (fold ? base::ToLowerASCII(name[j]) : name[j]);
    }
    if (same) {
      return i;
    }
  }
  return std::nullopt;
}

bool Element::RemoveAttributeByQualifiedName(std::string_view name) {
  const std::optional<size_t> index = FindAttributeByQualifiedName(name);
  if (!index) {
    return false;
  }
  RemoveAttributeAt(*index);
  return true;
}

// An HTML element without a document folds names too; only one in an XML document keeps their
// case.
bool Element::FoldsAttributeNames() const {
  return IsHtml() && !(document() && document()->is_xml());
}

// Matches on the whole kept name, prefix included, and ignores namespaces. The old value passed on
// is nullopt when the attribute is new, which tells an addition from a change of an empty value.
void Element::SetAttribute(std::string_view name, std::string_view value) {
  std::string lower = FoldsAttributeNames() ? base::ToLowerASCII(name) : std::string(name);
  auto it = std::find_if(attributes_.begin(), attributes_.end(),
                         [&](const Attribute& attribute) { return attribute.first == lower; });
  std::optional<std::string> old_value;
  if (it != attributes_.end()) {
    old_value = std::exchange(it->second, std::string(value));
  } else {
    AppendAttribute(lower, std::string(value));
  }
  OnAttributeChanged(lower, old_value);
}

// The index must be in range. The name and value are copied first because the erase destroys them,
// and the Attr node is detached while AttributeName can still read the entry. The change is
// announced last, so that the refreshed classes or style no longer see the attribute.
void Element::RemoveAttributeAt(size_t index) {
  const std::string name = attributes_[index].first;
  std::optional<std::string> old_value = attributes_[index].second;
  DetachAttrNode(AttributeName(index), attributes_[index].second);
  attributes_.erase(attributes_.begin() + static_cast<std::ptrdiff_t>(index));
  if (!attribute_namespaces_.empty()) {
    attribute_namespaces_.erase(attribute_namespaces_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  OnAttributeChanged(name, old_value);
}

void Element::AppendAttribute(std::string name, std::string value, std::optional<std::string> ns) {
  // The first namespace given starts the list beside the attributes.
  if (ns || !attribute_namespaces_.empty()) {
    // Run before the attribute itself is added, so both lists end at the same length. With two
    // plain attributes and a first namespaced one, the resize gives two empty entries and the push
    // makes three.
    attribute_namespaces_.resize(attributes_.size());
    attribute_namespaces_.push_back(std::move(ns));
  }
  attributes_.emplace_back(std::move(name), std::move(value));
}

QualifiedName Element::AttributeName(size_t index) const {
  const std::string& name = attributes_[index].first;
  // The namespace list is empty until a namespace is given, hence the range test. Without a
  // namespace a colon is just part of the local name: "a:b" stays whole, while "xlink:href" with a
  // namespace splits into "xlink" and "href".
  if (index >= attribute_namespaces_.size() || !attribute_namespaces_[index]) {
    return QualifiedName{std::nullopt, std::nullopt, name};
  }
  QualifiedName parts;
  parts.ns = attribute_namespaces_[index];
  parts.local_name = name;
  if (const size_t colon = name.find(':'); colon != std::string::npos) {
    parts.prefix = name.substr(0, colon);
    parts.local_name = name.substr(colon + 1);
  }
  return parts;
}

std::optional<size_t> Element::FindAttributeNs(const std::optional<std::string>& ns,
                                               std::string_view local_name) const {
  // An empty namespace asks for attributes without one, the same as nullopt.
  const std::optional<std::string> wanted = ns && !ns->empty() ? ns : std::nullopt;
  for (size_t i = 0; i < attributes_.size(); ++i) {
    // Cheap test first: the kept name ends with the local name.
    if (!std::string_view(attributes_[i].first).ends_with(local_name)) {
      continue;
    }
    const QualifiedName parts = AttributeName(i);
    if (parts.local_name == local_name && parts.ns == wanted) {
      return i;
    }
  }
  return std::nullopt;
}

// An existing attribute keeps its place and its qualified name, so setting it with a different
// prefix changes the value alone.
void Element::SetAttributeNs(const QualifiedName& name, std::string_view value) {
  if (const std::optional<size_t> index = FindAttributeNs(name.ns, name.local_name)) {
    std::optional<std::string> old_value =
        std::exchange(attributes_[*index].second, std::string(value));
    OnAttributeChanged(attributes_[*index].first, old_value);
    return;
  }
  std::string kept = QualifiedNameText(name);
  AppendAttribute(kept, std::string(value), name.ns);
  OnAttributeChanged(kept, std::nullopt);
}

bool Element::RemoveAttributeNs(const std::optional<std::string>& ns, std::string_view local_name) {
  const std::optional<size_t> index = FindAttributeNs(ns, local_name);
  if (!index) {
    return false;
  }
  RemoveAttributeAt(*index);
  return true;
}

// Finds the attribute by the same case-blind match as GetAttribute, and makes no node when there
// is none.
Attr* Element::AttrNode(std::string_view name) {
  auto it = std::find_if(attributes_.begin(), attributes_.end(), [&](const Attribute& attribute) {
    return attribute.first.size() == name.size() &&
           base::EqualsCaseInsensitiveASCII(attribute.first, name);
  });
  if (it == attributes_.end()) {
    return nullptr;
  }
  return AttrNodeAt(static_cast<size_t>(it - attributes_.begin()));
}

Attr* Element::AttrNodeAt(size_t index) {
  // An attribute is its namespace and local name (two of one qualified
  // name may be of two namespaces).
  const QualifiedName parts = AttributeName(index);
  for (const scoped_refptr<Attr>& attr : attr_nodes_) {
    if (attr->parts().ns == parts.ns && attr->parts().local_name == parts.local_name) {
      return attr.get();
    }
  }
  // The empty string is not the attribute's value: that stays in attributes_ and is given to the
  // node when it is detached or outlives the element.
  auto attr = base::MakeRefCounted<Attr>(document(), parts, std::string());
  attr->Attach(this);
  attr_nodes_.push_back(attr);
  return attr.get();
}

// Returns the Attr that was replaced, or null if the attribute is new. When the replaced attribute
// had no node yet, AttrNodeAt makes one so that the caller still gets it.
scoped_refptr<Attr> Element::SetAttrNode(scoped_refptr<Attr> attr) {
  const std::string value = attr->value();
  scoped_refptr<Attr> replaced;
  // The attribute of the Attr's namespace and local name gives way.
  if (const std::optional<size_t> index =
          FindAttributeNs(attr->parts().ns, attr->parts().local_name)) {
    replaced = AttrNodeAt(*index);
    // The old value is handed over before SetAttributeNs below overwrites it. The entry in
    // attributes_ stays, so the attribute keeps its position and the change is announced once,
    // with its old value.
    DetachAttrNode(replaced->parts(), attributes_[*index].second);
  }
  attr->Attach(this);
  attr_nodes_.push_back(attr);
  SetAttributeNs(attr->parts(), value);
  return replaced;
}

std::vector<Node*> Element::AttrNodes() const {
  std::vector<Node*> nodes;
  for (const scoped_refptr<Attr>& attr : attr_nodes_) {
    nodes.push_back(attr.get());
  }
  return nodes;
}

void Element::DetachAttrNode(const QualifiedName& name, std::string last_value) {
  auto it = std::find_if(attr_nodes_.begin(), attr_nodes_.end(),
                         [&](const scoped_refptr<Attr>& attr) {
                           return attr->parts().ns == name.ns &&
                                  attr->parts().local_name == name.local_name;
                         });
  if (it == attr_nodes_.end()) {
    return;
  }
  // This reference keeps the Attr alive through the erase, which may otherwise drop the last one,
  // until Detach has given it its value.
  scoped_refptr<Attr> attr = std::move(*it);
  attr_nodes_.erase(it);
  attr->Detach(std::move(last_value));
  // Lists of the element's Attr nodes (its attributes map) find them again.
  Document::DidChangeUnownedTree();
}

// A missing id and an empty one look alike here. The shared empty string lets a reference be
// returned in both cases.
const std::string& Element::id() const {
  static const std::string kEmpty;
  const std::string* value = GetAttribute("id");
  return value ? *value : kEmpty;
}

bool Element::HasClass(std::string_view name) const {
  return std::find(classes_.begin(), classes_.end(), name) != classes_.end();
}

// A value that the declarations refuse, such as "red; display: none", leaves the attribute as it
// was and announces nothing.
void Element::SetInlineStyleProperty(std::string_view property, std::string_view value,
                                     bool important) {
  // Only white space: as an empty value, the property goes.
  if (base::TrimWhitespaceASCII(value, base::TRIM_ALL).empty()) {
    RemoveInlineStyleProperty(property);
    return;
  }
  if (inline_style_.Set(property, value, important)) {
    WriteStyleAttribute();
  }
}

void Element::RemoveInlineStyleProperty(std::string_view property) {
  inline_style_.Remove(property);
  WriteStyleAttribute();
}

// Writes the list directly instead of calling SetAttribute, which would parse the text back into
// the declarations it was just made from.
void Element::WriteStyleAttribute() {
  std::string text = inline_style_.ToText();
  auto it = std::find_if(attributes_.begin(), attributes_.end(),
                         [](const Attribute& attribute) { return attribute.first == "style"; });
  std::optional<std::string> old_value;
  if (it != attributes_.end()) {
    old_value = std::exchange(it->second, text);
  } else {
    AppendAttribute("style", text);
  }
  if (document()) {
    document()->DidChangeAttribute(this, "style", old_value);
  }
}

// Must run after attributes_ has been changed, because it reads the new value from there. The
// derived state is rebuilt before the document is told, so whoever reacts to the change sees
// classes and style that agree with the attribute.
void Element::OnAttributeChanged(std::string_view name,
                                 const std::optional<std::string>& old_value) {
  if (name == "class") {
    classes_.clear();
    const std::string* value = GetAttribute("class");
    std::string_view text = value ? std::string_view(*value) : std::string_view();
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of(" \t\n\r\f", start);
      if (end == std::string_view::npos) {
        end = text.size();
      }
      if (end > start) {
        std::string name_text(text.substr(start, end - start));
        // Duplicates are dropped and the first order is kept: " a  b a" gives "a" and "b".
        if (!HasClass(name_text)) {
          classes_.push_back(std::move(name_text));
        }
      }
      // After the last name this is one past the end of the text, which the loop condition allows
      // for. Two separators in a row give an empty piece, skipped above.
      start = end + 1;
    }
  } else if (name == "style") {
    const std::string* value = GetAttribute("style");
    inline_style_ = StyleDeclarations::Parse(value ? std::string_view(*value) : "");
  }
  if (document()) {
    document()->DidChangeAttribute(this, name, old_value);
  } else {
    Document::DidChangeUnownedTree();
  }
}

Element* Element::FirstElementChild() const {
  for (Node* child = FirstChild(); child; child = child->NextSibling()) {
    if (child->IsElement()) {
      return child->AsElement();
    }
  }
  return nullptr;
}

Element* Element::NextElementSibling() const {
  for (Node* sibling = NextSibling(); sibling; sibling = sibling->NextSibling()) {
    if (sibling->IsElement()) {
      return sibling->AsElement();
    }
  }
  return nullptr;
}

Element* Element::PreviousElementSibling() const {
  for (Node* sibling = PreviousSibling(); sibling; sibling = sibling->PreviousSibling()) {
    if (sibling->IsElement()) {
      return sibling->AsElement();
    }
  }
  return nullptr;
}

namespace {

bool IsFormAssociated(const Element& element) {
  if (element.IsFormAssociatedCustom()) {
    return true;
  }
  for (std::string_view tag :
       {"button", "fieldset", "input", "object", "output", "select", "textarea"}) {
    if (element.HasTag(tag)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// A form attribute decides alone: if its id names no form, or the element is not connected, the
// result is null even inside a form. Otherwise the nearest form ancestor is the owner.
Element* FormOwner(const Element& element) {
  if (!IsFormAssociated(element)) {
    return nullptr;
  }
  if (const std::string* id = element.GetAttribute("form")) {
    Element* named = element.IsConnected() ? element.document()->GetElementById(*id) : nullptr;
    return named && named->HasTag("form") ? named : nullptr;
  }
  for (Element* ancestor = element.ParentElement(); ancestor;
       ancestor = ancestor->ParentElement()) {
    if (ancestor->HasTag("form")) {
      return ancestor;
    }
  }
  return nullptr;
}

// Gives the controls in tree order. It walks the whole tree at each call and asks FormOwner about
// each candidate, so a control inside the form that names another form is left out.
std::vector<Element*> FormControls(const Element& form) {
  std::vector<Element*> controls;
  // A control elsewhere in the tree may name the form.
  const Node* root = &form;
  while (root->parent()) {
    root = root->parent();
  }
  for (Node* next = root->FirstChild(); next; next = next->NextInTree(root)) {
    Element* element = next->AsElement();
    // Image inputs are left out here although FormOwner gives them an owner.
    if (!element ||
        (element->HasTag("input") && element->GetAttribute("type") &&
         base::EqualsCaseInsensitiveASCII(*element->GetAttribute("type"), "image"))) {
      continue;
    }
    if (FormOwner(*element) == &form) {
      controls.push_back(element);
    }
  }
  return controls;
}

}  // namespace dom
