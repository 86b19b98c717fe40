// How a navigation came about: a core type in the low byte, qualifiers in
// the high bits. The numbers are shared with session storage and the
// product's navigation code; never change them.
#ifndef UI_BASE_PAGE_TRANSITION_TYPES_H_
#define UI_BASE_PAGE_TRANSITION_TYPES_H_

#include <cstdint>

namespace ui {

enum PageTransition : uint32_t {
  PAGE_TRANSITION_LINK = 0,
  PAGE_TRANSITION_TYPED = 1,
  PAGE_TRANSITION_AUTO_BOOKMARK = 2,
  PAGE_TRANSITION_AUTO_SUBFRAME = 3,
  PAGE_TRANSITION_MANUAL_SUBFRAME = 4,
  PAGE_TRANSITION_GENERATED = 5,
  PAGE_TRANSITION_AUTO_TOPLEVEL = 6,
  PAGE_TRANSITION_FORM_SUBMIT = 7,
  PAGE_TRANSITION_RELOAD = 8,
  PAGE_TRANSITION_KEYWORD = 9,
  PAGE_TRANSITION_KEYWORD_GENERATED = 10,
  PAGE_TRANSITION_CORE_MASK = 0xFF,

  PAGE_TRANSITION_FORWARD_BACK = 0x01000000,
  PAGE_TRANSITION_FROM_ADDRESS_BAR = 0x02000000,
  PAGE_TRANSITION_CHAIN_START = 0x10000000,
  PAGE_TRANSITION_CHAIN_END = 0x20000000,
  PAGE_TRANSITION_CLIENT_REDIRECT = 0x40000000,
  PAGE_TRANSITION_SERVER_REDIRECT = 0x80000000,
  PAGE_TRANSITION_IS_REDIRECT_MASK = 0xC0000000,
  PAGE_TRANSITION_QUALIFIER_MASK = 0xFFFFFF00,
};

constexpr PageTransition PageTransitionFromInt(uint32_t value) {
  return static_cast<PageTransition>(value);
}

constexpr PageTransition PageTransitionStripQualifier(PageTransition transition) {
  return PageTransitionFromInt(transition & PAGE_TRANSITION_CORE_MASK);
}

constexpr bool PageTransitionCoreTypeIs(PageTransition lhs, PageTransition rhs) {
  return PageTransitionStripQualifier(lhs) == PageTransitionStripQualifier(rhs);
}

constexpr bool PageTransitionIsRedirect(PageTransition transition) {
  return (transition & PAGE_TRANSITION_IS_REDIRECT_MASK) != 0;
}

constexpr PageTransition PageTransitionWithQualifier(PageTransition transition,
                                                     PageTransition qualifier) {
  return PageTransitionFromInt(transition | qualifier);
}

}  // namespace ui

#endif  // UI_BASE_PAGE_TRANSITION_TYPES_H_
