// The product's download item: while the pointer is over it or it has the
// focus, the download's origin takes the file name's place, in a smaller,
// dimmed font, after a red open-lock icon when the origin is not secure.
// The tooltip and the accessible name carry the origin too.
//
// Lives on the UI thread; a child of the download shelf.
#ifndef BROWSER_UI_VIEWS_DOWNLOAD_ZELKO_DOWNLOAD_ITEM_VIEW_H_
#define BROWSER_UI_VIEWS_DOWNLOAD_ZELKO_DOWNLOAD_ITEM_VIEW_H_

#include <memory>
#include <string>

#include "browser/download/download_item_origin_model.h"
#include "redoze/browser/ui/views/download/download_item_view.h"
#include "ui/gfx/font_list.h"

// The transparent button over a product item: the pointer's coming and
// going reach the item under it (which shows its origin meanwhile), then
// the button's own hover follows as any button's.
class ZelkoDownloadItemViewButton : public TransparentButton {
  METADATA_HEADER(ZelkoDownloadItemViewButton, TransparentButton)

 public:
  ZelkoDownloadItemViewButton();
  ~ZelkoDownloadItemViewButton() override;

  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
};

class ZelkoDownloadItemView : public DownloadItemView {
  METADATA_HEADER(ZelkoDownloadItemView, DownloadItemView)

 public:
  static constexpr SkColor kWarningIconColor = 0xFFC63626;

  explicit ZelkoDownloadItemView(std::unique_ptr<download::DownloadUIModel> model);
  ~ZelkoDownloadItemView() override;

  const std::u16string& origin_text() const { return origin_text_; }
  bool origin_is_secure() const { return origin_is_secure_; }
  bool show_origin() const { return show_origin_; }
  const gfx::FontList& origin_font_list() const { return origin_font_list_; }

  // DownloadItemView:
  void OnDownloadUpdated() override;
  void SetMode(Mode mode) override;
  void UpdateLabels() override;
  // views::View:
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  void OnFocus() override;
  void OnBlur() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  void SetShowOrigin(bool show);

  DownloadItemOriginModel origin_model_;
  gfx::FontList origin_font_list_;
  std::u16string origin_text_;
  bool origin_is_secure_ = false;
  bool show_origin_ = false;
};

#endif  // BROWSER_UI_VIEWS_DOWNLOAD_ZELKO_DOWNLOAD_ITEM_VIEW_H_
