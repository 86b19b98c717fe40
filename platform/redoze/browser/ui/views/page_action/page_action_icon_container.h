// The row of small page-action icons at the trailing end of the location
// bar. It is built from a list of icon types; Init makes one icon view per
// type, in list order (each hidden until its feature shows it), and keeps
// a map from type to view. An embedder's subclass may change the list
// before construction and choose the view of a type (none: the type is
// skipped).
//
// Lives on the UI thread; owned by the location bar's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_PAGE_ACTION_PAGE_ACTION_ICON_CONTAINER_H_
#define REDOZE_BROWSER_UI_VIEWS_PAGE_ACTION_PAGE_ACTION_ICON_CONTAINER_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/gfx/color.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/vector_icon.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;
class CommandUpdater;

namespace content {
class WebContents;
}

// What an icon (with or without a label) of the location bar asks of the
// bar it stands in: the colours around it.
class IconLabelBubbleDelegate {
 public:
  virtual SkColor GetIconLabelBubbleSurroundingForegroundColor() const = 0;
  virtual SkColor GetIconLabelBubbleBackgroundColor() const = 0;

 protected:
  virtual ~IconLabelBubbleDelegate() = default;
};

// What a page-action icon asks of its host: the tab it is about, and
// whether the icons step aside now (while the user types).
class PageActionIconViewDelegate {
 public:
  virtual content::WebContents* GetWebContentsForPageActionIconView() = 0;
  virtual bool ShouldHidePageActionIcons() const { return false; }

 protected:
  virtual ~PageActionIconViewDelegate() = default;
};

// The icon kinds. The embedder's own kinds take negative values.
enum class PageActionIconType : int {
  kCookieControls = 2,
  kFind = 5,
  kManagePasswords = 12,
  kPriceTracking = 13,
  kReaderMode = 16,
  kSharingHub = 17,
  kZoom = 28,
};

struct PageActionIconParams {
  PageActionIconParams();
  PageActionIconParams(const PageActionIconParams&);
  PageActionIconParams& operator=(const PageActionIconParams&);
  ~PageActionIconParams();

  std::vector<PageActionIconType> types_enabled;
  // Null for containers outside a browser window.
  Browser* browser = nullptr;
  CommandUpdater* command_updater = nullptr;
  // Given to every icon when set.
  std::optional<SkColor> icon_color;
  std::optional<gfx::FontList> font_list;
  // The host of the icons (the location bar); they outlive none of it.
  IconLabelBubbleDelegate* icon_label_bubble_delegate = nullptr;
  PageActionIconViewDelegate* page_action_icon_delegate = nullptr;
};

// One icon: pressing it runs the icon's own step, then hands its command
// (when it has one) to the window's command updater, which runs it when it
// is enabled there. Each press is counted under the icon's name.
class PageActionIconView : public views::Button {
  METADATA_HEADER(PageActionIconView, views::Button)

 public:
  static constexpr int kSize = 24;
  // How a press came.
  enum class ExecuteSource { kMouse, kKeyboard };
  // "PageActionController.<name>.Icon.CTR": 1 per press.
  static constexpr int kClickedSample = 1;
  static std::string ClickHistogramName(std::string_view name);

  // `command_id` 0: the icon runs no command.
  PageActionIconView(CommandUpdater* command_updater, Browser* browser,
                     IconLabelBubbleDelegate* icon_label_bubble_delegate,
                     PageActionIconViewDelegate* page_action_icon_delegate,
                     PageActionIconType type, int command_id = 0,
                     std::string name_for_histograms = std::string());
  ~PageActionIconView() override;

  int command_id() const { return command_id_; }
  const std::string& name_for_histograms() const { return name_for_histograms_; }
  // The press: OnExecuting, then the command. What a click or the keyboard
  // runs; callable directly.
  void ExecuteCommand(ExecuteSource source);
  // Brings the icon up to date with its tab (its own step).
  void Update() { UpdateImpl(); }
  // The bubble the icon has open; none by default.
  virtual views::View* GetBubble() const;
  // What the icon paints; the platform's plain dot by default. An icon
  // without a painter paints nothing.
  virtual const gfx::VectorIcon& GetVectorIcon() const;

  // views::Button:
  bool OnKeyPressed(const ui::KeyEvent& event) override;

  PageActionIconType type() const { return type_; }
  Browser* browser() const { return browser_; }
  CommandUpdater* command_updater() const { return command_updater_; }
  IconLabelBubbleDelegate* icon_label_bubble_delegate() const { return icon_label_bubble_delegate_; }
  PageActionIconViewDelegate* page_action_icon_delegate() const { return page_action_icon_delegate_; }
  // The tab the icon is about: its delegate's, or null.
  content::WebContents* GetWebContents() const;

  // The icon's colour (none: the colour around it in its bar, else the
  // toolbar's icon colour) and its label's font.
  void SetIconColor(SkColor color);
  const std::optional<SkColor>& icon_color() const { return icon_color_; }
  void SetFontList(const gfx::FontList& font_list) { font_list_ = font_list; }
  const std::optional<gfx::FontList>& font_list() const { return font_list_; }

 protected:
  gfx::Size CalculatePreferredSize() const override { return {kSize, kSize}; }
  void OnPaint(gfx::Canvas* canvas) override;
  // The icon's own step before its command; nothing by default.
  virtual void OnExecuting(ExecuteSource source);
  virtual void UpdateImpl();

 private:
  void OnPressed();

  CommandUpdater* const command_updater_;
  Browser* const browser_;
  IconLabelBubbleDelegate* const icon_label_bubble_delegate_;
  PageActionIconViewDelegate* const page_action_icon_delegate_;
  const PageActionIconType type_;
  const int command_id_;
  const std::string name_for_histograms_;
  // Set while a key press is being handled: the press came from it.
  bool in_key_press_ = false;
  std::optional<SkColor> icon_color_;
  std::optional<gfx::FontList> font_list_;
};

class PageActionIconContainerView : public views::View {
  METADATA_HEADER(PageActionIconContainerView, views::View)

 public:
  explicit PageActionIconContainerView(const PageActionIconParams& params);
  ~PageActionIconContainerView() override;

  // Makes the icons; once, by the owner, after construction (so a
  // subclass's choice of views applies).
  void Init();

  const PageActionIconParams& params() const { return params_; }
  // The view of `type`, or null when none was made for it.
  PageActionIconView* GetIconView(PageActionIconType type) const;
  // The types that got views, in row order.
  std::vector<PageActionIconType> GetIconTypes() const;

  // views::View:
  void Layout() override;

 protected:
  // The view for `type`; the platform's icon for every type by default.
  virtual std::unique_ptr<PageActionIconView> CreateIconView(PageActionIconType type);
  gfx::Size CalculatePreferredSize() const override;

 private:
  const PageActionIconParams params_;
  std::map<PageActionIconType, PageActionIconView*> views_by_type_;
  bool initialized_ = false;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_PAGE_ACTION_PAGE_ACTION_ICON_CONTAINER_H_
