// The tab search: a button at the end of the tab strip (and in the
// vertical strip's header) that opens a bubble listing the window's tabs,
// each with its site's icon once the tab has one, then the profile's
// recently closed tabs and windows. Typing in the bubble's field keeps the
// rows whose title or address holds the text (ignoring case); Up and Down
// choose among them, Return or a click activates the chosen tab (or
// reopens the closed one) and closes the bubble, Escape closes it.
//
// TabSearchBubbleHost shows the bubble for its button; an embedder may
// replace the button's host by its own (ShowTabSearchBubble is virtual).
//
// Lives on the UI thread; the bubble belongs to the window's widget, the
// host to its button.
#ifndef REDOZE_BROWSER_UI_VIEWS_TABS_TAB_SEARCH_BUTTON_H_
#define REDOZE_BROWSER_UI_VIEWS_TABS_TAB_SEARCH_BUTTON_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "components/sessions/core/session_id.h"
#include "redoze/browser/favicon/content_favicon_driver.h"
#include "redoze/browser/ui/views/tabs/tab_strip_control_button.h"
#include "ui/views/window/dialog_delegate.h"

// The tab search button's tooltip and accessible name in the locale pack.
inline constexpr int IDS_TOOLTIP_TAB_SEARCH = 20180;
inline constexpr int IDS_ACCNAME_TAB_SEARCH = 20181;

class Browser;
class TabSearchButton;

namespace content {
class WebContents;
}

namespace gfx {
class Canvas;
}

namespace views {
class Textfield;
}

class TabSearchBubbleView : public views::BubbleDialogDelegateView,
                            public favicon::FaviconDriverObserver {
  METADATA_HEADER(TabSearchBubbleView, views::BubbleDialogDelegateView)

 public:
  static constexpr int kWidth = 320;
  static constexpr int kRowHeight = 44;
  static constexpr int kMaxVisibleRows = 8;

  // One row: a tab of the window, found again by its page when chosen,
  // or a recently closed tab or window, found again by its entry's id.
  struct Row {
    enum class Kind { kOpenTab, kClosedTab, kClosedWindow };
    Kind kind = Kind::kOpenTab;
    base::WeakPtr<content::WebContents> contents;
    sessions::SessionID closed_id = sessions::SessionID::InvalidValue();
    std::u16string title;
    std::u16string host;
    bool active = false;
    // The site's icon; null: none yet (a letter stands for it).
    std::shared_ptr<const gfx::Canvas> favicon;
  };

  TabSearchBubbleView(views::View* anchor, Browser* browser, Arrow arrow);
  ~TabSearchBubbleView() override;

  views::Textfield* search_field() const { return search_field_; }
  const std::vector<Row>& rows() const { return rows_; }
  // The index into rows() of the chosen row; none when nothing matches.
  std::optional<size_t> selected_row() const { return selected_; }
  // Keeps the rows that match `text` and chooses the first.
  void SetSearchText(const std::u16string& text);
  void MoveSelection(int delta);
  // Activates the chosen row's tab, if it is still in this window, or
  // reopens the closed tab or window, if it is still on the list, and
  // closes the bubble; false when there is none.
  bool ActivateSelected();
  // Moves the bubble for a new arrow.
  void SetArrowAndReposition(Arrow arrow);
  // Places the bubble by `rect` (screen coordinates) instead of its anchor
  // view, which it forgets.
  void SetAnchorRectAndReposition(const gfx::Rect& rect);
  const std::optional<gfx::Rect>& anchor_rect() const { return anchor_rect_; }

  // views::View:
  void Layout() override;
  bool OnMousePressed(const ui::MouseEvent& event) override;
  void OnMouseMoved(const ui::MouseEvent& event) override;

  // favicon::FaviconDriverObserver: a listed tab's icon arrived.
  void OnFaviconUpdated(favicon::ContentFaviconDriver* driver) override;
  void OnFaviconDriverDestroyed(favicon::ContentFaviconDriver* driver) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Point GetWidgetOrigin(const gfx::Size& size) const override;

 private:
  class SearchField;

  void Rebuild();
  // Reopens the closed entry `id` here; false when it is no longer listed.
  bool ReopenClosed(sessions::SessionID id);
  gfx::Rect RowBounds(size_t index) const;
  std::optional<size_t> RowAt(const gfx::Point& point) const;

  Browser* const browser_;
  views::Textfield* search_field_ = nullptr;
  std::u16string filter_;
  std::vector<Row> rows_;
  std::optional<size_t> selected_;
  std::optional<gfx::Rect> anchor_rect_;
  base::ScopedMultiSourceObservation<favicon::ContentFaviconDriver, favicon::FaviconDriverObserver>
      favicon_observations_{this};
};

class TabSearchBubbleHost : public views::WidgetObserver {
 public:
  TabSearchBubbleHost(TabSearchButton* button, Browser* browser);
  ~TabSearchBubbleHost() override;

  TabSearchButton* button() const { return button_; }
  Browser* browser() const { return browser_; }
  // Shows the bubble under the button; false when it is open already or
  // the button is in no widget.
  virtual bool ShowTabSearchBubble(bool triggered_by_keyboard_shortcut = false);
  void CloseTabSearchBubble();
  TabSearchBubbleView* bubble() const { return bubble_; }
  views::Widget* bubble_widget() const { return bubble_widget_; }

  // views::WidgetObserver: a closed bubble is forgotten at once.
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  TabSearchButton* const button_;
  Browser* const browser_;
  views::Widget* bubble_widget_ = nullptr;
  TabSearchBubbleView* bubble_ = nullptr;
  base::ScopedObservation<views::Widget, views::WidgetObserver> bubble_observation_{this};
};

class TabSearchButton : public TabStripControlButton {
  METADATA_HEADER(TabSearchButton, TabStripControlButton)

 public:
  TabSearchButton(BrowserTabStripController* controller, Edge flat_edge);
  ~TabSearchButton() override;

  TabSearchBubbleHost* tab_search_bubble_host() const { return bubble_host_.get(); }
  // An embedder's host in place of the platform's.
  void SetTabSearchBubbleHost(std::unique_ptr<TabSearchBubbleHost> host);

 private:
  void OnPressed();

  std::unique_ptr<TabSearchBubbleHost> bubble_host_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TABS_TAB_SEARCH_BUTTON_H_
