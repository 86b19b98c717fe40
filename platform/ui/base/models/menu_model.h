// A menu's items as menus show them: per index a type, a command id, a
// label, minor text, an icon, a separator kind or a submenu, and whether it
// is enabled, visible and checked; and running an item.
#ifndef UI_BASE_MODELS_MENU_MODEL_H_
#define UI_BASE_MODELS_MENU_MODEL_H_

#include <optional>
#include <string>

#include "ui/base/accelerators/accelerator.h"
#include "ui/base/models/image_model.h"

namespace ui {

enum MenuSeparatorType {
  NORMAL_SEPARATOR = 0,
  DOUBLE_SEPARATOR = 1,
  UPPER_SEPARATOR = 2,
  LOWER_SEPARATOR = 3,
  // Room only, no line.
  SPACING_SEPARATOR = 4,
  VERTICAL_SEPARATOR = 5,
  PADDED_SEPARATOR = 6,
};

class MenuModel {
 public:
  enum ItemType {
    TYPE_COMMAND,
    TYPE_CHECK,
    TYPE_RADIO,
    TYPE_SEPARATOR,
    TYPE_BUTTON_ITEM,
    TYPE_SUBMENU,
    TYPE_ACTIONABLE_SUBMENU,
    TYPE_HIGHLIGHTED,
    TYPE_TITLE,
  };

  virtual ~MenuModel() = default;

  virtual size_t GetItemCount() const = 0;
  virtual ItemType GetTypeAt(size_t index) const = 0;
  virtual MenuSeparatorType GetSeparatorTypeAt(size_t index) const = 0;
  virtual int GetCommandIdAt(size_t index) const = 0;
  virtual std::u16string GetLabelAt(size_t index) const = 0;
  virtual std::u16string GetMinorTextAt(size_t index) const { return {}; }
  virtual ImageModel GetIconAt(size_t index) const { return {}; }
  virtual std::optional<Accelerator> GetAcceleratorAt(size_t index) const {
    return std::nullopt;
  }
  virtual bool IsItemCheckedAt(size_t index) const = 0;
  virtual bool IsEnabledAt(size_t index) const = 0;
  virtual bool IsVisibleAt(size_t index) const { return true; }
  virtual MenuModel* GetSubmenuModelAt(size_t index) const = 0;
  virtual void ActivatedAt(size_t index, int event_flags) = 0;

  // The index of the item with `command_id`, searched in this model only.
  std::optional<size_t> GetIndexOfCommandId(int command_id) const;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_MENU_MODEL_H_
