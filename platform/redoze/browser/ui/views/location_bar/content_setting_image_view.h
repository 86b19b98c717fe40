// One content-setting indicator of the location bar: its model's icon,
// shown while the model says the tab's page had that content blocked, with
// the model's tooltip. The view owns its model.
//
// Lives on the UI thread; owned by the location bar's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_CONTENT_SETTING_IMAGE_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_CONTENT_SETTING_IMAGE_VIEW_H_

#include <memory>

#include "ui/views/view.h"

class ContentSettingImageModel;

namespace content {
class WebContents;
}

class ContentSettingImageView : public views::View {
  METADATA_HEADER(ContentSettingImageView, views::View)

 public:
  static constexpr int kIconSize = 16;

  explicit ContentSettingImageView(std::unique_ptr<ContentSettingImageModel> model);
  ~ContentSettingImageView() override;

  ContentSettingImageModel* model() const { return model_.get(); }
  // Asks the model about `web_contents` (null: no tab) and shows or hides.
  void Update(content::WebContents* web_contents);

 protected:
  gfx::Size CalculatePreferredSize() const override { return {kIconSize + 8, kIconSize + 8}; }
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::unique_ptr<ContentSettingImageModel> model_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_CONTENT_SETTING_IMAGE_VIEW_H_
