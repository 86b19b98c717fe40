/*
 * One table of blocked-content indicators drives this code: it decides which models are made, in
 * which order, and which tooltip each one gets. Update asks a model whether it should show for a
 * tab and stores the answer; the simple model reads that from the page's recorded content settings
 * and sets its icon and tooltip on the way. A click's bubble is made separately, for the same
 * content-setting type.
 */
#include "redoze/browser/ui/content_settings/content_setting_image_model.h"

#include "components/durezevi_content_settings/browser/page_specific_content_settings.h"
#include "content/public/browser/web_contents.h"

namespace {

void PaintContentSettingIcon(gfx::Canvas* canvas, int size, SkColor color, bool blocked) {
  canvas->DrawRoundRect(gfx::Rect(size, size), size / 2, 1, color);
  if (blocked) {
    // The slash across it.
    for (int i = 2; i < size - 2; ++i) {
      // One pixel per column, rising from bottom left to top right and stopping two short of each
      // edge: at size 16 it runs from (2, 13) to (13, 2). At size 4 or below the loop draws
      // nothing.
      canvas->FillRect(gfx::Rect(i, size - 1 - i, 1, 1), color);
    }
  }
}

const gfx::VectorIcon kContentSettingIcon = {
    "ContentSettingIcon",
    [](gfx::Canvas* canvas, int size, SkColor color) {
      PaintContentSettingIcon(canvas, size, color, false);
    }};
const gfx::VectorIcon kContentSettingBlockedIcon = {
    "ContentSettingBlockedIcon",
    [](gfx::Canvas* canvas, int size, SkColor color) {
      PaintContentSettingIcon(canvas, size, color, true);
    }};

struct SimpleIndicator {
  ContentSettingImageModel::ImageType image_type;
  ContentSettingsType content_type;
  // Points at a string literal, so it stays valid for the life of the program.
  const char16_t* blocked_text;
};

// The platform's indicators of blocked content, in their order.
constexpr SimpleIndicator kSimpleIndicators[] = {
    {ContentSettingImageModel::ImageType::COOKIES, ContentSettingsType::COOKIES,
     u"This site was blocked from setting cookies"},
    {ContentSettingImageModel::ImageType::IMAGES, ContentSettingsType::IMAGES,
     u"Images were blocked on this page"},
    {ContentSettingImageModel::ImageType::JAVASCRIPT, ContentSettingsType::JAVASCRIPT,
     u"JavaScript was blocked on this page"},
    {ContentSettingImageModel::ImageType::POPUPS, ContentSettingsType::POPUPS,
     u"Pop-ups were blocked on this page"},
    {ContentSettingImageModel::ImageType::GEOLOCATION, ContentSettingsType::GEOLOCATION,
     u"This page was blocked from tracking your location"},
};

}  // namespace

// static
std::vector<std::unique_ptr<ContentSettingImageModel>>
ContentSettingImageModel::GenerateContentSettingImageModels() {
  std::vector<std::unique_ptr<ContentSettingImageModel>> models;
  for (const SimpleIndicator& indicator : kSimpleIndicators) {
    // The image type travels as a plain int, which leaves room for numbers beyond the enum. Image
    // types without a table row, such as ADS, get no model here.
    models.push_back(std::make_unique<ContentSettingSimpleImageModel>(
        static_cast<int>(indicator.image_type), indicator.content_type));
  }
  return models;
}

// static
const gfx::VectorIcon& ContentSettingImageModel::GetIcon(ContentSettingsType type, bool blocked) {
  // Only `blocked` picks the icon; all types share this pair. Models keep the address of what is
  // returned, so it must outlive them, as these namespace-scope constants do.
  return blocked ? kContentSettingBlockedIcon : kContentSettingIcon;
}

ContentSettingImageModel::ContentSettingImageModel(int image_type,
                                                   ContentSettingsType content_type,
                                                   bool should_announce)
    : image_type_(image_type), content_type_(content_type), should_announce_(should_announce) {}

ContentSettingImageModel::~ContentSettingImageModel() = default;

void ContentSettingImageModel::Update(content::WebContents* web_contents) {
  // Only this call changes is_visible(); calling UpdateAndGetVisibility directly leaves the stored
  // answer as it was.
  is_visible_ = UpdateAndGetVisibility(web_contents);
}

ContentSettingSimpleImageModel::ContentSettingSimpleImageModel(int image_type,
                                                               ContentSettingsType content_type,
                                                               bool should_announce)
    : ContentSettingImageModel(image_type, content_type, should_announce) {}

ContentSettingSimpleImageModel::~ContentSettingSimpleImageModel() = default;

bool ContentSettingSimpleImageModel::UpdateAndGetVisibility(content::WebContents* web_contents) {
  auto* settings = content_settings::PageSpecificContentSettings::GetForPage(web_contents);
  // No settings for the page counts as nothing blocked. Returning here leaves the previous icon
  // and tooltip in place, so they mean something only while the indicator is visible.
  if (!settings || !settings->IsContentBlocked(content_type())) {
    return false;
  }
  set_icon(GetIcon(content_type(), /*blocked=*/true));
  // A type missing from the table still shows, but its tooltip stays unchanged.
  for (const SimpleIndicator& indicator : kSimpleIndicators) {
    if (indicator.content_type == content_type()) {
      set_tooltip(indicator.blocked_text);
    }
  }
  return true;
}

std::unique_ptr<ContentSettingBubbleModel> ContentSettingSimpleImageModel::CreateBubbleModel(
    ContentSettingBubbleModelDelegate* delegate, content::WebContents* web_contents) {
  return std::make_unique<ContentSettingSimpleBubbleModel>(delegate, web_contents, content_type());
}
