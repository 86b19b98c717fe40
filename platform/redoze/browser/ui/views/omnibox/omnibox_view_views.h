// The omnibox text field of a location bar: what the user types goes to the
// window's omnibox model, which runs the providers; the popup shows their
// lines. Enter opens the selected line, Up and Down move the selection,
// Escape reverts. Its context menu offers the text field's commands and
// paste-and-go; commands it does not handle go to the window's commands.
//
// Lives on the UI thread; owned by the location bar's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_VIEW_VIEWS_H_
#define REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_VIEW_VIEWS_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "components/omnibox/browser/actions/omnibox_action.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/views/controls/textfield.h"
#include "url/gurl.h"

// The omnibox's edit menu and its empty field's hint in the locale pack.
inline constexpr int IDS_OMNIBOX_UNDO = 20200;
inline constexpr int IDS_OMNIBOX_CUT = 20201;
inline constexpr int IDS_OMNIBOX_COPY = 20202;
inline constexpr int IDS_OMNIBOX_PASTE = 20203;
inline constexpr int IDS_OMNIBOX_PASTE_AND_GO = 20204;
inline constexpr int IDS_OMNIBOX_SELECT_ALL = 20205;
inline constexpr int IDS_OMNIBOX_EMPTY_HINT = 20206;

class LocationBarView;
class OmniboxController;
class OmniboxEditModel;
class OmniboxPopupViewViews;

class OmniboxViewViews : public views::Textfield, public ui::SimpleMenuModel::Delegate {
  METADATA_HEADER(OmniboxViewViews, views::Textfield)

 public:
  // The text field's menu commands.
  static constexpr int kUndo = 1;
  static constexpr int kCopy = 2;
  static constexpr int kCut = 3;
  static constexpr int kPaste = 4;
  static constexpr int kSelectAll = 5;
  // The platform's paste-and-go command.
  static constexpr int kPasteAndGo = 40256;
  // Text-edit commands.
  static constexpr int kTextEditCopy = 53;

  OmniboxViewViews(LocationBarView* location_bar, bool popup_window_mode);
  ~OmniboxViewViews() override;

  // Makes the popup; once, by the location bar's Init.
  virtual void Init();

  LocationBarView* location_bar() const { return location_bar_; }
  OmniboxEditModel* model() const;
  OmniboxController* controller() const;
  // The popup, made once the window's omnibox controller exists (the
  // window is still being built while the bar is made).
  OmniboxPopupViewViews* popup_view();

  // As if the user typed `text`: the model takes it, the providers run and
  // the popup follows.
  void SetUserText(const std::u16string& text);
  // Back to the page's address; the popup closes.
  void RevertAll();
  // Shows the model's text (the page's address while nothing is edited).
  void UpdateText();
  // A press of button `action_index` of line `line` (`action` is the one it
  // showed): runs it in the current tab from a task of its own, as the row
  // that was pressed may go with the result; nothing when the line no longer
  // holds that action.
  void OnActionButtonPressed(size_t line, size_t action_index,
                             scoped_refptr<OmniboxAction> action);

  void SetSelectedRange(size_t start, size_t end);
  size_t selection_start() const { return selection_start_; }
  size_t selection_end() const { return selection_end_; }
  std::u16string GetSelectedText() const;
  // The web address the selected text forms (all of a shown page address
  // is that page's full address, as Copy writes it); none without a
  // selection or when the selection is no http(s) address.
  std::optional<GURL> GetSelectedURL() const;

  // The context menu as it would open now.
  std::unique_ptr<ui::SimpleMenuModel> BuildContextMenu();
  // Fills the text field's context menu.
  virtual void UpdateContextMenu(ui::SimpleMenuModel* menu);
  // Runs a text-edit command (Copy, from the menu or Command+C).
  virtual void ExecuteTextEditCommand(int command);
  // The clipboard's text; none when it has none.
  std::optional<std::u16string> GetClipboardText() const;
  // Around a change the model must hear of.
  void OnBeforePossibleChange();
  bool OnAfterPossibleChange(bool allow_keyword_ui_change);

  // ui::SimpleMenuModel::Delegate:
  std::u16string GetLabelForCommandId(int command_id) const override;
  std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;
  // The accelerator a menu item shows; false: none.
  virtual bool GetAcceleratorForMenuCommand(int command_id, ui::Accelerator* accelerator) const;

  // views::View:
  bool OnKeyPressed(const ui::KeyEvent& event) override;
  // Tab while the selected line has buttons to move to.
  bool SkipDefaultKeyEventProcessing(const ui::KeyEvent& event) override;
  void OnFocus() override;
  void OnBlur() override;

 protected:
  virtual std::unique_ptr<OmniboxPopupViewViews> CreatePopupView();
  void OnPaint(gfx::Canvas* canvas) override;
  // Pastes the clipboard and opens its best match.
  void PasteAndGo();

 private:
  void TextChangedByUser();
  OmniboxPopupViewViews* existing_popup_view() const { return popup_view_.get(); }

  LocationBarView* const location_bar_;
  const bool popup_window_mode_;
  std::unique_ptr<OmniboxPopupViewViews> popup_view_;
  size_t selection_start_ = 0;
  size_t selection_end_ = 0;
  std::u16string text_before_change_;
  base::WeakPtrFactory<OmniboxViewViews> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_VIEW_VIEWS_H_
