#include "renderer/dom/attr.h"

#include <utility>

#include "renderer/dom/element.h"

namespace dom {

Attr::Attr(Document* document, std::string name, std::string value)
    : Node(Type::kAttribute, document), name_(std::move(name)), value_(std::move(value)) {}

Attr::~Attr() = default;

std::string Attr::value() const {
  if (!owner_) {
    return value_;
  }
  const std::string* value = owner_->GetAttribute(name_);
  return value ? *value : std::string();
}

void Attr::SetValue(std::string_view value) {
  if (owner_) {
    owner_->SetAttribute(name_, value);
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
