// One line of the omnibox popup: an icon, the match's contents and its
// description with their styled runs (addresses in the link colour, the
// typed part bold, dim parts grey), the selected line highlighted, and at
// its trailing end one button per action of the match (its icon and hint).
//
// Lives on the UI thread; owned by the popup's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_RESULT_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_RESULT_VIEW_H_

#include <vector>

#include "components/omnibox/browser/autocomplete_match.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class OmniboxPopupViewViews;

// A text with its runs.
class OmniboxTextView : public views::View {
  METADATA_HEADER(OmniboxTextView, views::View)

 public:
  OmniboxTextView();
  ~OmniboxTextView() override;

  void SetText(const std::u16string& text, const ACMatchClassifications& classes);
  const std::u16string& text() const { return text_; }

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string text_;
  ACMatchClassifications classes_;
};

// A button of a line: the action's icon (or the popup's own arrow when the
// action brings none) and its hint, in a rounded pill. A press, or Enter
// while the keyboard's focus is on it, runs the action.
class OmniboxActionButton : public views::Button {
  METADATA_HEADER(OmniboxActionButton, views::Button)

 public:
  static constexpr int kIconSize = 16;
  static constexpr int kHeight = 24;

  OmniboxActionButton(scoped_refptr<OmniboxAction> action, PressedCallback callback);
  ~OmniboxActionButton() override;

  const OmniboxAction* action() const { return action_.get(); }
  const std::u16string& label() const { return label_; }
  // The keyboard's focus is on it (the omnibox's field keeps the real one).
  void SetFocusedLook(bool focused);
  bool focused_look() const { return focused_look_; }
  // Named by its hint, described by the action's accessibility hint.
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  const scoped_refptr<OmniboxAction> action_;
  const std::u16string label_;
  bool focused_look_ = false;
};

class OmniboxResultView : public views::View {
  METADATA_HEADER(OmniboxResultView, views::View)

 public:
  static constexpr int kRowHeight = 32;

  OmniboxResultView(OmniboxPopupViewViews* popup, size_t model_index);
  ~OmniboxResultView() override;

  // Copies the line's match in.
  virtual void SetMatch(const AutocompleteMatch& match);
  // The popup's selection moved to or from this line.
  virtual void OnSelectionStateChanged();
  bool IsSelected() const;

  const AutocompleteMatch& match() const { return match_; }
  size_t model_index() const { return model_index_; }
  OmniboxPopupViewViews* popup() const { return popup_; }
  OmniboxTextView* contents_view() const { return contents_view_; }
  OmniboxTextView* description_view() const { return description_view_; }
  // One per action of the match, in its order.
  const std::vector<OmniboxActionButton*>& action_buttons() const { return action_buttons_; }

  // views::View:
  void Layout() override;
  // An option of the popup's list, named by its contents and description
  // (and a takeover action's suffix).
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  OmniboxPopupViewViews* const popup_;
  const size_t model_index_;
  AutocompleteMatch match_;
  views::View* icon_view_;
  OmniboxTextView* contents_view_;
  OmniboxTextView* description_view_;
  std::vector<OmniboxActionButton*> action_buttons_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_RESULT_VIEW_H_
