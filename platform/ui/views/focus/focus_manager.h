// Keyboard focus and shortcuts of one widget. Key events reach it first:
// Tab and Shift+Tab move the focus through the focusable views in tree
// order; a registered shortcut runs its targets (high-priority ones first,
// then the most recently registered, until one takes it); anything else
// goes to the focused view.
//
// Lives on the UI thread; owned by its widget.
#ifndef UI_VIEWS_FOCUS_FOCUS_MANAGER_H_
#define UI_VIEWS_FOCUS_FOCUS_MANAGER_H_

#include <map>
#include <memory>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/accelerators/accelerator_target.h"
#include "ui/events/event.h"

namespace views {

class View;
class Widget;

// Told around every change of a widget's focused view (either may be null).
class FocusChangeListener {
 public:
  virtual void OnWillChangeFocus(View* focused_before, View* focused_now) = 0;
  virtual void OnDidChangeFocus(View* focused_before, View* focused_now) = 0;

 protected:
  virtual ~FocusChangeListener() = default;
};

class FocusManager {
 public:
  enum class AcceleratorPriority { kNormal, kHigh };

  // A shortcut registration as a handle: destroying it unregisters the
  // shortcut (nothing happens when the focus manager is already gone).
  class AcceleratorRegistration {
   public:
    AcceleratorRegistration(base::WeakPtr<FocusManager> manager, const ui::Accelerator& accelerator,
                            ui::AcceleratorTarget* target);
    AcceleratorRegistration(const AcceleratorRegistration&) = delete;
    AcceleratorRegistration& operator=(const AcceleratorRegistration&) = delete;
    ~AcceleratorRegistration();

    const ui::Accelerator& accelerator() const { return accelerator_; }

   private:
    base::WeakPtr<FocusManager> manager_;
    ui::Accelerator accelerator_;
    ui::AcceleratorTarget* target_;
  };

  explicit FocusManager(Widget* widget);
  FocusManager(const FocusManager&) = delete;
  FocusManager& operator=(const FocusManager&) = delete;
  ~FocusManager();

  // False when the event was used up (focus traversal or a shortcut) or
  // taken by the focused view; true when it is left for others.
  bool OnKeyEvent(const ui::KeyEvent& event);

  View* GetFocusedView() const { return focused_view_; }
  void SetFocusedView(View* view);
  void ClearFocus() { SetFocusedView(nullptr); }
  base::WeakPtr<FocusManager> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  void AddFocusChangeListener(FocusChangeListener* listener);
  void RemoveFocusChangeListener(FocusChangeListener* listener);
  // Moves to the next (or previous) focusable view, wrapping around.
  void AdvanceFocus(bool reverse);
  // A view is leaving the tree or being hidden.
  void ViewRemoved(View* view);

  void RegisterAccelerator(const ui::Accelerator& accelerator, AcceleratorPriority priority,
                           ui::AcceleratorTarget* target);
  void UnregisterAccelerator(const ui::Accelerator& accelerator, ui::AcceleratorTarget* target);
  void UnregisterAccelerators(ui::AcceleratorTarget* target);
  // Registers and returns the handle that unregisters.
  [[nodiscard]] std::unique_ptr<AcceleratorRegistration> RegisterAcceleratorScoped(
      const ui::Accelerator& accelerator, AcceleratorPriority priority,
      ui::AcceleratorTarget* target);
  // Runs the shortcut's targets; true when one took it.
  bool ProcessAccelerator(const ui::Accelerator& accelerator);
  bool IsAcceleratorRegistered(const ui::Accelerator& accelerator) const;

 private:
  struct Registration {
    ui::AcceleratorTarget* target;
    AcceleratorPriority priority;
  };

  std::vector<View*> FocusableViews() const;

  SEQUENCE_CHECKER(sequence_checker_);
  Widget* const widget_;
  View* focused_view_ = nullptr;
  base::ObserverList<FocusChangeListener>::Unchecked focus_change_listeners_;
  // Per shortcut, its targets in the order they are asked.
  std::map<ui::Accelerator, std::vector<Registration>> accelerators_;
  base::WeakPtrFactory<FocusManager> weak_factory_{this};
};

}  // namespace views

#endif  // UI_VIEWS_FOCUS_FOCUS_MANAGER_H_
