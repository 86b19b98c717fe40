// One download on the download shelf: the file's icon, its name over its
// status, and a transparent button over the whole item that takes clicks.
// The item owns its download's UI model.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_ITEM_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_ITEM_VIEW_H_

#include <memory>

#include "ui/views/controls/button/button.h"
#include "ui/views/controls/label.h"
#include "ui/views/view.h"

namespace download {
class DownloadUIModel;
}

class DownloadItemView : public views::View {
  METADATA_HEADER(DownloadItemView, views::View)

 public:
  enum class Mode { kNormal, kDangerous, kMalicious, kInsecureDownloadWarn, kInsecureDownloadBlock, kDeepScanning };

  // `button`: the transparent button laid over the whole item, which takes
  // its clicks and the pointer; null makes the platform's TransparentButton.
  explicit DownloadItemView(std::unique_ptr<download::DownloadUIModel> model,
                            std::unique_ptr<views::Button> button = nullptr);
  ~DownloadItemView() override;

  download::DownloadUIModel* model() const { return model_.get(); }
  Mode mode() const { return mode_; }
  bool IsWarningMode() const;
  views::Label* file_name_label() const { return file_name_label_; }
  views::Label* status_label() const { return status_label_; }
  views::Button* transparent_button() const { return transparent_button_; }
  const std::u16string& tooltip_text() const { return tooltip_text_; }
  void set_tooltip_text(const std::u16string& text) { tooltip_text_ = text; }
  const std::u16string& accessible_name() const { return accessible_name_; }
  // Also the name assistive technology reads for the item.
  void set_accessible_name(const std::u16string& name) {
    accessible_name_ = name;
    SetAccessibleName(name);
  }

  virtual void SetMode(Mode mode);
  // Sets the labels' texts and which of them show.
  virtual void UpdateLabels();
  // The download changed.
  virtual void OnDownloadUpdated();

  // views::View:
  void Layout() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override;

 private:
  std::unique_ptr<download::DownloadUIModel> model_;
  Mode mode_ = Mode::kNormal;
  views::Label* file_name_label_;
  views::Label* status_label_;
  views::Button* transparent_button_ = nullptr;
  std::u16string tooltip_text_;
  std::u16string accessible_name_;
};

// The transparent button over an item; the embedder's class may hand the
// pointer's comings and goings on to the item.
class TransparentButton : public views::Button {
  METADATA_HEADER(TransparentButton, views::Button)

 public:
  TransparentButton();
  ~TransparentButton() override;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_ITEM_VIEW_H_
