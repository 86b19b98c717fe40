// What one accessible node says about itself: its role, its name (and where
// the name came from), a description, a value, its states, whether it is
// checked and whether it is disabled.
#ifndef UI_ACCESSIBILITY_AX_NODE_DATA_H_
#define UI_ACCESSIBILITY_AX_NODE_DATA_H_

#include <cstdint>
#include <set>
#include <string>

#include "ui/accessibility/ax_enums.h"

namespace ui {

struct AXNodeData {
  AXNodeData();
  AXNodeData(const AXNodeData&);
  AXNodeData& operator=(const AXNodeData&);
  ~AXNodeData();

  // The name and its source; an empty name with kAttribute becomes
  // kAttributeExplicitlyEmpty, so that no fallback fills it in later.
  void SetName(const std::u16string& name,
               ax::mojom::NameFrom name_from = ax::mojom::NameFrom::kAttribute);
  const std::u16string& GetName() const { return name; }
  void SetNameExplicitlyEmpty();
  bool HasName() const { return name_from != ax::mojom::NameFrom::kNone; }
  void SetDescription(const std::u16string& text) { description = text; }
  void SetValue(const std::u16string& text) { value = text; }
  void AddState(ax::mojom::State state) { states.insert(state); }
  void RemoveState(ax::mojom::State state) { states.erase(state); }
  bool HasState(ax::mojom::State state) const { return states.count(state) > 0; }
  void SetCheckedState(ax::mojom::CheckedState state) { checked_state = state; }
  ax::mojom::CheckedState GetCheckedState() const { return checked_state; }

  ax::mojom::Role role = ax::mojom::Role::kUnknown;
  std::u16string name;
  ax::mojom::NameFrom name_from = ax::mojom::NameFrom::kNone;
  std::u16string description;
  std::u16string value;
  std::set<ax::mojom::State> states;
  ax::mojom::CheckedState checked_state = ax::mojom::CheckedState::kNone;
  ax::mojom::Restriction restriction = ax::mojom::Restriction::kNone;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_NODE_DATA_H_
