// Names of user-interface elements, for code that must find or follow a
// control without holding a pointer to it (help bubbles, tutorials, tests).
// An identifier is a process-wide constant; two identifiers are equal when
// they are the same constant. The empty identifier names nothing.
//
//   DEFINE_ELEMENT_IDENTIFIER_VALUE(kShieldsButtonElementId);   // in a .cc
//   view->SetProperty(views::kElementIdentifierKey, kShieldsButtonElementId);
#ifndef UI_BASE_INTERACTION_ELEMENT_IDENTIFIER_H_
#define UI_BASE_INTERACTION_ELEMENT_IDENTIFIER_H_

#include <string>

namespace ui {

struct ElementIdentifierImpl {
  const char* name;
};

class ElementIdentifier {
 public:
  constexpr ElementIdentifier() = default;
  constexpr explicit ElementIdentifier(const ElementIdentifierImpl* impl) : impl_(impl) {}

  explicit operator bool() const { return impl_ != nullptr; }
  std::string GetName() const { return impl_ ? impl_->name : ""; }
  friend bool operator==(const ElementIdentifier&, const ElementIdentifier&) = default;
  friend bool operator<(const ElementIdentifier& a, const ElementIdentifier& b) {
    return a.impl_ < b.impl_;
  }

 private:
  const ElementIdentifierImpl* impl_ = nullptr;
};

}  // namespace ui

#define DECLARE_ELEMENT_IDENTIFIER_VALUE(Name) extern const ::ui::ElementIdentifier Name
#define DEFINE_ELEMENT_IDENTIFIER_VALUE(Name)                          \
  namespace {                                                          \
  constexpr ::ui::ElementIdentifierImpl Name##_Impl{#Name};            \
  }                                                                    \
  const ::ui::ElementIdentifier Name(&Name##_Impl)

#endif  // UI_BASE_INTERACTION_ELEMENT_IDENTIFIER_H_
