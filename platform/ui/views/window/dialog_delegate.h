// A dialog: a title, the dialog's own view, and a row of buttons (OK and
// Cancel, as the dialog asks), in a widget of its own. Accepting or
// cancelling runs the dialog's callback once and closes the widget.
// BubbleDialogDelegateView is a dialog that points at an anchor view and
// opens next to it.
#ifndef UI_VIEWS_WINDOW_DIALOG_DELEGATE_H_
#define UI_VIEWS_WINDOW_DIALOG_DELEGATE_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

namespace views {

class MdTextButton;

class DialogDelegateView : public View {
  METADATA_HEADER(DialogDelegateView, View)

 public:
  enum Buttons { kNone = 0, kOk = 1 << 0, kCancel = 1 << 1 };

  DialogDelegateView();
  ~DialogDelegateView() override;

  void SetTitle(const std::u16string& title) { title_ = title; }
  const std::u16string& GetTitle() const { return title_; }
  void SetButtons(int buttons) { buttons_ = buttons; }
  int GetButtons() const { return buttons_; }
  void SetButtonLabel(Buttons button, const std::u16string& label);
  std::u16string GetButtonLabel(Buttons button) const;
  void SetAcceptCallback(base::OnceClosure callback) { accept_ = std::move(callback); }
  void SetCancelCallback(base::OnceClosure callback) { cancel_ = std::move(callback); }
  // Runs once when the dialog's widget closes, however it closes (accept,
  // cancel or the widget closed), after the accept or cancel callback.
  void RegisterWindowClosingCallback(base::OnceClosure callback) {
    window_closing_ = std::move(callback);
  }
  void WindowClosing();

  // Runs the callback and closes the dialog's widget.
  void Accept();
  void Cancel();

  // A widget holding the dialog under its title, with its buttons below;
  // sized to fit.
  static std::unique_ptr<Widget> CreateDialogWidget(std::unique_ptr<DialogDelegateView> dialog,
                                                    Widget* parent);
  // The first dialog of class `T` (or derived) in the open child widgets
  // `parent` owns, or null.
  template <typename T>
  static T* FindOpenDialog(Widget* parent) {
    return static_cast<T*>(FindOpenDialogImpl(parent, T::MetaData()));
  }

 protected:
  virtual Widget::InitParams::Type GetWidgetType() const {
    return Widget::InitParams::Type::kWindow;
  }
  // Where the widget opens, once its size is known.
  virtual gfx::Point GetWidgetOrigin(const gfx::Size& size) const { return {}; }

 private:
  static DialogDelegateView* FindOpenDialogImpl(Widget* parent,
                                                const ui::metadata::ClassMetaData* meta);

  std::u16string title_;
  int buttons_ = kOk | kCancel;
  std::u16string ok_label_ = u"OK";
  std::u16string cancel_label_ = u"Cancel";
  base::OnceClosure accept_;
  base::OnceClosure cancel_;
  base::OnceClosure window_closing_;
  bool done_ = false;
};

class BubbleDialogDelegateView : public DialogDelegateView {
  METADATA_HEADER(BubbleDialogDelegateView, DialogDelegateView)

 public:
  enum class Arrow { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kLeftTop, kRightTop };

  BubbleDialogDelegateView(View* anchor_view, Arrow arrow);
  ~BubbleDialogDelegateView() override;

  View* GetAnchorView() const { return anchor_view_; }
  Arrow arrow() const { return arrow_; }
  void set_arrow(Arrow arrow) { arrow_ = arrow; }

  static std::unique_ptr<Widget> CreateBubble(std::unique_ptr<BubbleDialogDelegateView> bubble);

 protected:
  Widget::InitParams::Type GetWidgetType() const override {
    return Widget::InitParams::Type::kBubble;
  }
  gfx::Point GetWidgetOrigin(const gfx::Size& size) const override;

 private:
  View* anchor_view_;
  Arrow arrow_;
};

}  // namespace views

#endif  // UI_VIEWS_WINDOW_DIALOG_DELEGATE_H_
