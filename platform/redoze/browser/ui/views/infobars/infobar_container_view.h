// The infobars of the window's active tab, one row each above the page.
// InfoBarView is a row: the embedder's views for one infobar delegate, with
// a close box at the end. The container rebuilds its rows from the tab's
// infobar manager when told the tab or its infobars changed.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_INFOBARS_INFOBAR_CONTAINER_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_INFOBARS_INFOBAR_CONTAINER_VIEW_H_

#include <functional>
#include <memory>

#include "ui/views/view.h"

namespace infobars {
class ConfirmInfoBarDelegate;
class InfoBarManager;
}

class InfoBarView : public views::View {
  METADATA_HEADER(InfoBarView, views::View)

 public:
  static constexpr int kHeight = 40;

  InfoBarView(infobars::InfoBarManager* owner, infobars::ConfirmInfoBarDelegate* delegate);
  ~InfoBarView() override;

  infobars::InfoBarManager* owner() const { return owner_; }
  infobars::ConfirmInfoBarDelegate* delegate() const { return delegate_; }
  // Where the row's content may go (between the icon and the close box).
  int GetStartX() const { return 40; }
  int GetEndX() const { return width() - 36; }
  // The y that centres a child of `height` in the row.
  int OffsetY(int child_height) const { return std::max(0, (height() - child_height) / 2); }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {400, kHeight}; }

 private:
  infobars::InfoBarManager* const owner_;
  infobars::ConfirmInfoBarDelegate* const delegate_;
};

class InfoBarContainerView : public views::View {
  METADATA_HEADER(InfoBarContainerView, views::View)

 public:
  // Makes a row for a delegate; null: the platform's plain row.
  using RowFactory = std::function<std::unique_ptr<InfoBarView>(
      infobars::InfoBarManager*, infobars::ConfirmInfoBarDelegate*)>;

  InfoBarContainerView();
  ~InfoBarContainerView() override;

  void set_row_factory(RowFactory factory) { row_factory_ = std::move(factory); }
  // Shows the infobars of `manager` (null: none).
  void ChangeInfoBarManager(infobars::InfoBarManager* manager);
  infobars::InfoBarManager* manager() const { return manager_; }
  size_t row_count() const { return Rows().size(); }
  // The shadow under the rows (a plain view the layout places).
  views::View* content_shadow() const { return content_shadow_; }
  void set_content_shadow(views::View* shadow) { content_shadow_ = shadow; }

  // views::View:
  void Layout() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  std::vector<InfoBarView*> Rows() const;

  infobars::InfoBarManager* manager_ = nullptr;
  views::View* content_shadow_ = nullptr;
  RowFactory row_factory_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_INFOBARS_INFOBAR_CONTAINER_VIEW_H_
