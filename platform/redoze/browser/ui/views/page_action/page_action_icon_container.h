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
#include <vector>

#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;
class CommandUpdater;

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
};

// One icon: pressing it runs its command.
class PageActionIconView : public views::Button {
  METADATA_HEADER(PageActionIconView, views::Button)

 public:
  static constexpr int kSize = 24;

  PageActionIconView(CommandUpdater* command_updater, Browser* browser, PageActionIconType type);
  ~PageActionIconView() override;

  PageActionIconType type() const { return type_; }
  Browser* browser() const { return browser_; }
  CommandUpdater* command_updater() const { return command_updater_; }

 protected:
  gfx::Size CalculatePreferredSize() const override { return {kSize, kSize}; }
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  CommandUpdater* const command_updater_;
  Browser* const browser_;
  const PageActionIconType type_;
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
