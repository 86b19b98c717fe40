#include "renderer/dom/attr.h"

#include <utility>

#include "renderer/dom/element.h"

namespace dom {

Attr::Attr(Document* document, std::string name, std::string value)
    : Node(Type::kAttribute, document),
      name_(std::move(name)),
      parts_{std::nullopt, std::nullopt, name_},
      value_(std::move(value)) {}

Attr::Attr(Document* document, const QualifiedName& name, std::string value)
    : Node(Type::kAttribute, document),
      name_(QualifiedNameText(name)),
      parts_(name),
      value_(std::move(value)) {}

Attr::~Attr() = default;

std::string Attr::value() const {
  if (!owner_) {
    return value_;
  }
  const std::optional<size_t> index = owner_->FindAttributeNs(parts_.ns, parts_.local_name);
  return index ? owner_->attributes()[*index].second : std::string();
}

void Attr::SetValue(std::string_view value) {
  if (owner_) {
    owner_->SetAttributeNs(parts_, value);
  } else {
    value_ = std::string(value);
  }
}

void Attr::Attach(Element* owner) {
  owner_ = owner;
  value_.clear();
  // It takes its element's document (an Attr another document made is
  // adopted) and, held by its element, leaves that document's lifetime to
  // the element's tree (as a template's contents do).
  set_document(owner->document());
  HoldDocument(false);
}

void Attr::Detach(std::string last_value) {
  owner_ = nullptr;
  value_ = std::move(last_value);
  HoldDocument(true);
}

}  // namespace dom
