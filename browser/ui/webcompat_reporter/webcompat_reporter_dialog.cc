#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"

#include "base/json/json_writer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"

namespace webcompat_reporter {
namespace {

// The modes' names, indexed as the shields helper gives them.
constexpr const char* kModes[] = {"aggressive", "standard", "allow"};
constexpr int kStandardMode = 1;

}  // namespace

base::Value::Dict MakeDialogArgs(content::WebContents* contents, UISource source) {
  // 1. Without the shields' tab helper shields read as off and both modes
  // as standard. The helper's levels are the indexes of the mode names.
  ZelkoShieldsTabHelper* shields = ZelkoShieldsTabHelper::FromWebContents(contents);
  const bool shields_enabled = shields && shields->GetZelkoShieldsEnabled();
  const int ad_block_mode =
      shields ? static_cast<int>(shields->GetTrackersAndAdsLevel()) : kStandardMode;
  const int fingerprint_mode =
      shields ? static_cast<int>(shields->GetFingerprintingLevel()) : kStandardMode;
  // 2.
  content::NavigationEntry* entry = contents->GetController().GetVisibleEntry();
  const bool is_error_page =
      entry && entry->GetPageType() == content::PageType::PAGE_TYPE_ERROR;
  // 3.
  GURL::Replacements replacements;
  replacements.ClearQuery();
  replacements.ClearRef();
  const GURL url = contents->GetLastCommittedURL().ReplaceComponents(replacements);
  // 4.
  base::Value::Dict args;
  args.Set("url", url.possibly_invalid_spec());
  args.Set("shieldsEnabled", shields_enabled);
  args.Set("adBlockSetting", kModes[ad_block_mode]);
  args.Set("fpBlockSetting", kModes[fingerprint_mode]);
  args.Set("ui_source", static_cast<int>(source));
  args.Set("isErrorPage", is_error_page);
  return args;
}

WebcompatReporterDialogDelegate::WebcompatReporterDialogDelegate(base::Value::Dict args)
    : args_(std::move(args)) {
  SetButtons(kNone);
}

WebcompatReporterDialogDelegate::~WebcompatReporterDialogDelegate() = default;

std::string WebcompatReporterDialogDelegate::GetDialogArgs() const {
  return base::WriteJson(args_).value_or("{}");
}

gfx::Size WebcompatReporterDialogDelegate::CalculatePreferredSize() const {
  return gfx::Size(kDialogWidth, kDialogMaxHeight);
}

std::unique_ptr<views::Widget> OpenWebcompatReporterDialog(content::WebContents* contents,
                                                           UISource source) {
  auto delegate = std::make_unique<WebcompatReporterDialogDelegate>(MakeDialogArgs(contents, source));
  std::unique_ptr<views::Widget> widget =
      views::DialogDelegateView::CreateDialogWidget(std::move(delegate), nullptr);
  widget->Show();
  return widget;
}

}  // namespace webcompat_reporter
