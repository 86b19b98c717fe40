// The views of single tab-strip slots: a tab (favicon, title, audio
// indicator and close box) and a group's header chip, underline and drag
// highlight. They talk to their strip only through TabSlotController.
//
// Several steps are virtual so that an embedder's subclasses can change
// how a tab lays out its icons, what it tints and which tooltip it shows.
//
// Lives on the UI thread; owned by its tab container.
#ifndef REDOZE_BROWSER_UI_VIEWS_TABS_TAB_H_
#define REDOZE_BROWSER_UI_VIEWS_TABS_TAB_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "redoze/browser/ui/list_selection_model.h"
#include "redoze/browser/ui/tab_group.h"
#include "ui/views/view.h"
#include "ui/gfx/path.h"
#include "url/gurl.h"

class Browser;
class Tab;
class TabSlotView;
class TabStyle;

namespace content {
class WebContents;
}

// What a tab shows of its page.
struct TabRendererData {
  std::u16string title;
  GURL visible_url;
  bool pinned = false;
  bool audible = false;
  bool muted = false;
  bool should_hide_throbber = false;
  friend bool operator==(const TabRendererData&, const TabRendererData&) = default;
};

enum class HoverCardUpdateType { kHover, kFocus, kTabDataChanged, kTabRemoved, kEvent };

// The strip as the slot views see it.
class TabSlotController {
 public:
  virtual ~TabSlotController() = default;

  virtual Browser* GetBrowser() const = 0;
  virtual bool IsActiveTab(const Tab* tab) const = 0;
  virtual bool IsTabSelected(const Tab* tab) const = 0;
  virtual bool IsTabPinned(const Tab* tab) const = 0;
  virtual void SelectTab(Tab* tab, const ui::Event& event) = 0;
  virtual void CloseTab(Tab* tab) = 0;
  virtual void ShowContextMenuForTab(Tab* tab, const gfx::Point& point_in_screen) = 0;
  // A press on `source` that may become a drag; `original_selection` is
  // the selection before the press changed it.
  virtual void MaybeStartDrag(TabSlotView* source, const ui::LocatedEvent& event,
                              const ui::ListSelectionModel& original_selection) = 0;
  // `event` in `view`'s coordinates.
  virtual void ContinueDrag(views::View* view, const ui::LocatedEvent& event) = 0;
  // True when a drag ended (it was under way).
  virtual bool EndDrag(bool canceled) = 0;
  virtual bool IsDragging() const = 0;
  virtual void UpdateHoverCard(Tab* tab, HoverCardUpdateType update_type) = 0;
  virtual SkColor GetTabSeparatorColor() const = 0;
  virtual std::optional<int> GetModelIndexOf(const TabSlotView* view) const = 0;
  // The first of the group's tabs, or null.
  virtual Tab* GetTabAt(int model_index) const = 0;
  virtual bool IsGroupCollapsed(const tab_groups::TabGroupId& group) const = 0;
  virtual std::u16string GetGroupTitle(const tab_groups::TabGroupId& group) const = 0;
  virtual tab_groups::TabGroupColorId GetGroupColorId(const tab_groups::TabGroupId& group) const = 0;
  // Split view: whether the tab is one of a tile's two, and its first.
  virtual bool IsTabTiled(const Tab* tab) const { return false; }
  virtual bool IsFirstTabInTile(const Tab* tab) const { return false; }
  // Whether the strip draws outline strokes around tabs.
  virtual bool ShouldDrawStrokes() const { return false; }
};

// A view that takes one slot of a tab container: a tab or a group header.
class TabSlotView : public views::View {
  METADATA_HEADER(TabSlotView, views::View)

 public:
  enum class ViewType { kTab, kTabGroupHeader };

  TabSlotView();
  ~TabSlotView() override;

  virtual ViewType GetTabSlotViewType() const = 0;
  const std::optional<tab_groups::TabGroupId>& group() const { return group_; }
  virtual void SetGroup(std::optional<tab_groups::TabGroupId> group) { group_ = group; }
  bool dragging() const { return dragging_; }
  void set_dragging(bool dragging) { dragging_ = dragging; }

 private:
  std::optional<tab_groups::TabGroupId> group_;
  bool dragging_ = false;
};

// Paints a tab's shape: its background by selection and hover, its
// outline strokes and the separators beside it.
class TabStyle {
 public:
  enum class SelectionState { kActive = 0, kSelected = 1, kInactive = 2 };
  // What an outline is for.
  enum class PathType { kFill = 0, kBorder = 1, kHitTest = 2, kInteriorClip = 3, kHighlight = 4 };
  static constexpr int kCornerRadius = 8;

  explicit TabStyle(Tab* tab) : tab_(tab) {}
  virtual ~TabStyle();

  // The tab's outline in its own coordinates at `scale`: a rectangle with
  // corners of 8 (none for hit tests) whose edges stand 8 in from the tab's
  // leading side and 9 from its trailing side (where the neighbours
  // overlap it) and the stroke thickness in from its top and bottom (hit
  // tests take the whole height). The interior clip is 1 further in with
  // corners of 8 - scale.
  virtual gfx::Path GetPath(PathType type, float scale = 1, bool force_active = false) const;

  virtual void PaintTab(gfx::Canvas* canvas) const;
  virtual SkColor GetTabBackgroundColor(SelectionState state, bool hovered) const;
  virtual int GetStrokeThickness(bool should_paint_as_active) const;
  // The separator at the tab's trailing edge, in the tab's coordinates.
  virtual gfx::Rect GetSeparatorBounds() const;
  virtual float GetSeparatorOpacity(bool for_layout, bool leading) const;

  SelectionState GetSelectionState() const;
  Tab* tab() const { return tab_; }

 protected:
  // Edges of an outline, in the tab's coordinates times the scale.
  struct OutlineEdges {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const OutlineEdges&, const OutlineEdges&) = default;
  };
  static constexpr int kLeadingExtension = 8;
  static constexpr int kTrailingExtension = 9;

  // The tab's bounds at `scale` snapped to whole pixels, as the outline
  // sees them: only the part inside the extensions and the stroke is
  // snapped, then they are added back.
  gfx::RectF GetAlignedBounds(float scale, int stroke_thickness) const;
  // Where a style moves the outline's edges once they are computed; the
  // platform's keeps them.
  virtual OutlineEdges AdjustOutlineEdges(PathType type, float scale, OutlineEdges edges) const {
    return edges;
  }
  void PaintBackground(gfx::Canvas* canvas, SelectionState state, bool hovered) const;

 private:
  Tab* const tab_;
};

class Tab : public TabSlotView {
  METADATA_HEADER(Tab, TabSlotView)

 public:
  // Widths the platform's tab style gives.
  static constexpr int kStandardWidth = 256;
  static constexpr int kPinnedWidth = 56;
  static constexpr int kMinimumInactiveWidth = 44;
  static constexpr int kTabHeight = 34;
  static constexpr int kCloseButtonSize = 16;
  static constexpr int kIconSize = 16;

  explicit Tab(TabSlotController* controller);
  ~Tab() override;

  // What a tab shows for its page: the page's title, else its host; "New
  // Tab" for the new tab page.
  static std::u16string TitleFor(content::WebContents* contents);

  TabSlotController* controller() const { return controller_; }
  const TabRendererData& data() const { return data_; }
  void SetData(TabRendererData data);
  int handle() const { return handle_; }
  void set_handle(int handle) { handle_ = handle; }
  bool closing() const { return closing_; }
  void set_closing(bool closing) { closing_ = closing; }
  bool IsActive() const;
  bool IsSelected() const;
  bool IsHovered() const { return hovered_; }
  base::WeakPtr<Tab> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }
  TabStyle* tab_style() const { return style_.get(); }
  void SetTabStyle(std::unique_ptr<TabStyle> style) { style_ = std::move(style); }

  // What the tab shows now (set by UpdateIconVisibility and Layout).
  bool showing_icon() const { return showing_icon_; }
  bool showing_close_button() const { return showing_close_button_; }
  bool showing_alert_indicator() const { return showing_alert_indicator_; }
  bool center_icon() const { return center_icon_; }
  const gfx::Rect& icon_bounds() const { return icon_bounds_; }
  const gfx::Rect& close_button_bounds() const { return close_button_bounds_; }
  const gfx::Rect& alert_indicator_bounds() const { return alert_bounds_; }
  const gfx::Rect& title_bounds() const { return title_bounds_; }
  // Whether a click on the audio indicator toggles muting.
  bool alert_indicator_clickable() const { return alert_clickable_; }

  // The native tooltip at `point`; empty for none.
  virtual std::u16string GetTooltipText(const gfx::Point& point) const;
  // The tint of the tab's group, if any.
  virtual std::optional<SkColor> GetGroupColor() const;
  // The tab became or stopped being the active one.
  virtual void ActiveStateChanged();
  virtual int GetWidthOfLargestSelectableRegion() const;
  // Moves an element of a narrow pinned tab to the centre.
  virtual void MaybeAdjustLeftForPinnedTab(gfx::Rect* bounds, int visual_width) const;
  // Decides which of favicon, audio indicator and close box show.
  virtual void UpdateIconVisibility();
  virtual bool ShouldRenderAsNormalTab() const;
  // The tab height of the strip's layout; a lower tab shows no icons.
  virtual int GetTabHeightLayoutValue() const { return kTabHeight; }
  // The audio indicator's step that decides whether clicks toggle muting.
  virtual void UpdateAlertIndicatorEnabled();

  // views::View:
  void Layout() override;
  // Events land inside the style's hit-test outline only.
  bool DoesIntersectRect(const views::View* target, const gfx::Rect& rect) const override;
  bool OnMousePressed(const ui::MouseEvent& event) override;
  bool OnMouseDragged(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  void OnMouseCaptureLost() override;
  ViewType GetTabSlotViewType() const override { return ViewType::kTab; }

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

  bool showing_icon_ = true;
  bool showing_close_button_ = true;
  bool showing_alert_indicator_ = false;
  bool center_icon_ = false;
  bool extra_padding_before_content_ = false;
  gfx::Rect icon_bounds_;
  gfx::Rect close_button_bounds_;
  gfx::Rect alert_bounds_;
  gfx::Rect title_bounds_;
  bool alert_clickable_ = false;

 private:
  TabSlotController* const controller_;
  std::unique_ptr<TabStyle> style_;
  TabRendererData data_;
  int handle_ = 0;
  bool closing_ = false;
  bool hovered_ = false;
  bool pressed_on_close_ = false;
  base::WeakPtrFactory<Tab> weak_factory_{this};
};

// The group's title chip at the start of its tabs.
class TabGroupHeader : public TabSlotView {
  METADATA_HEADER(TabGroupHeader, TabSlotView)

 public:
  static constexpr int kChipHeight = 24;

  TabGroupHeader(TabSlotController* controller, const tab_groups::TabGroupId& group);
  ~TabGroupHeader() override;

  TabSlotController* controller() const { return controller_; }
  // The title chip, inside the header.
  const gfx::Rect& title_chip_bounds() const { return chip_; }
  void set_title_chip_bounds(const gfx::Rect& chip) { chip_ = chip; }
  const gfx::Insets& chip_insets() const { return chip_insets_; }
  int title_font_size() const { return title_font_size_; }
  SkColor title_color() const { return title_color_; }
  bool chip_has_background() const { return chip_background_.has_value(); }

  // The look follows the group's title, colour and collapsed state.
  virtual void VisualsChanged();
  // The width the header asks its container for.
  virtual int GetDesiredWidth() const;
  // The title chip's width for the group's title.
  int GetTitleChipWidth() const;
  SkColor GetGroupColor() const;

  // views::View:
  void Layout() override;
  bool OnMousePressed(const ui::MouseEvent& event) override;
  bool OnMouseDragged(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  ViewType GetTabSlotViewType() const override { return ViewType::kTabGroupHeader; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

  gfx::Rect chip_;
  gfx::Insets chip_insets_{4};
  int title_font_size_ = 12;
  SkColor title_color_ = SK_ColorBLACK;
  std::optional<SkColor> chip_background_;

 private:
  TabSlotController* const controller_;
};

// The line that marks a group's tabs.
class TabGroupUnderline : public views::View {
  METADATA_HEADER(TabGroupUnderline, views::View)

 public:
  static constexpr int kStrokeThickness = 2;

  TabGroupUnderline(TabSlotController* controller, const tab_groups::TabGroupId& group);
  ~TabGroupUnderline() override;

  TabSlotController* controller() const { return controller_; }
  const tab_groups::TabGroupId& group() const { return group_; }
  // Places the line under `leading`..`trailing` (views of the group).
  virtual void UpdateBounds(const views::View* leading, const views::View* trailing);
  virtual gfx::Rect CalculateUnderlineBounds(const views::View* leading,
                                             const views::View* trailing) const;
  // The line's inset at each end.
  virtual int GetStrokeInset() const { return 17; }
  SkColor GetGroupColor() const;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  TabSlotController* const controller_;
  const tab_groups::TabGroupId group_;
};

// Drawn behind a group while it is dragged.
class TabGroupHighlight : public views::View {
  METADATA_HEADER(TabGroupHighlight, views::View)

 public:
  TabGroupHighlight(TabSlotController* controller, const tab_groups::TabGroupId& group);
  ~TabGroupHighlight() override;

  virtual bool ShouldDraw() const { return true; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  TabSlotController* const controller_;
  const tab_groups::TabGroupId group_;
};

// The colour the strip paints a group colour id in.
SkColor GetTabGroupColor(tab_groups::TabGroupColorId id);

#endif  // REDOZE_BROWSER_UI_VIEWS_TABS_TAB_H_
