// The flexible layout (FlexLayout, FlexSpecification, LayoutOrientation,
// the size rules) under the name its users include; it shares its engine
// with BoxLayout.
#ifndef UI_VIEWS_LAYOUT_FLEX_LAYOUT_H_
#define UI_VIEWS_LAYOUT_FLEX_LAYOUT_H_

#include "ui/views/layout/box_layout.h"

#endif  // UI_VIEWS_LAYOUT_FLEX_LAYOUT_H_
