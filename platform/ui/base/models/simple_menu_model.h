// A menu model that holds its items itself and asks a delegate about
// commands: checked, enabled, visible, label overrides, shortcut, and
// running one. Insertion and removal by index; an index past the end is
// refused (no change).
//
// Submenu models are not owned: their owner keeps them alive as long as
// this model.
#ifndef UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_
#define UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_

#include <vector>

#include "ui/base/models/menu_model.h"

namespace ui {

class SimpleMenuModel : public MenuModel {
 public:
  class Delegate {
   public:
    virtual bool IsCommandIdChecked(int command_id) const { return false; }
    virtual bool IsCommandIdEnabled(int command_id) const { return true; }
    virtual bool IsCommandIdVisible(int command_id) const { return true; }
    // Items whose label is dynamic ask here.
    virtual bool IsItemForCommandIdDynamic(int command_id) const { return false; }
    virtual std::u16string GetLabelForCommandId(int command_id) const { return {}; }
    virtual std::optional<Accelerator> GetAcceleratorForCommandId(int command_id) const {
      return std::nullopt;
    }
    virtual void ExecuteCommand(int command_id, int event_flags) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // `delegate` may be null (items are enabled, nothing runs).
  explicit SimpleMenuModel(Delegate* delegate);
  SimpleMenuModel(const SimpleMenuModel&) = delete;
  SimpleMenuModel& operator=(const SimpleMenuModel&) = delete;
  ~SimpleMenuModel() override;

  Delegate* delegate() const { return delegate_; }
  void set_delegate(Delegate* delegate) { delegate_ = delegate; }

  void AddItem(int command_id, const std::u16string& label);
  void AddCheckItem(int command_id, const std::u16string& label);
  void AddSeparator(MenuSeparatorType separator_type);
  void AddSubMenu(int command_id, const std::u16string& label, MenuModel* model);
  void InsertItemAt(size_t index, int command_id, const std::u16string& label);
  void InsertCheckItemAt(size_t index, int command_id, const std::u16string& label);
  void InsertSeparatorAt(size_t index, MenuSeparatorType separator_type);
  void InsertSubMenuAt(size_t index, int command_id, const std::u16string& label,
                       MenuModel* model);
  void RemoveItemAt(size_t index);
  void SetIcon(size_t index, const ImageModel& icon);
  void SetMinorText(size_t index, const std::u16string& minor_text);
  void SetLabel(size_t index, const std::u16string& label);
  void Clear();

  // MenuModel:
  size_t GetItemCount() const override;
  ItemType GetTypeAt(size_t index) const override;
  MenuSeparatorType GetSeparatorTypeAt(size_t index) const override;
  int GetCommandIdAt(size_t index) const override;
  std::u16string GetLabelAt(size_t index) const override;
  std::u16string GetMinorTextAt(size_t index) const override;
  ImageModel GetIconAt(size_t index) const override;
  std::optional<Accelerator> GetAcceleratorAt(size_t index) const override;
  bool IsItemCheckedAt(size_t index) const override;
  bool IsEnabledAt(size_t index) const override;
  bool IsVisibleAt(size_t index) const override;
  MenuModel* GetSubmenuModelAt(size_t index) const override;
  void ActivatedAt(size_t index, int event_flags) override;

 private:
  struct Item {
    int command_id = 0;
    ItemType type = TYPE_COMMAND;
    std::u16string label;
    std::u16string minor_text;
    ImageModel icon;
    MenuSeparatorType separator_type = NORMAL_SEPARATOR;
    MenuModel* submenu = nullptr;
  };

  void InsertItem(size_t index, Item item);
  const Item* ItemAt(size_t index) const;

  Delegate* delegate_;
  std::vector<Item> items_;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_
