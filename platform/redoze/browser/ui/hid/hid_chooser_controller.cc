/*
 * Builds the title of a HID device chooser and answers its callback at most once. The title is put
 * together before the base class is constructed, from the hook's subject or else the frame's
 * origin, while origin_ comes from the requesting frame whatever the title says. Cancelling and
 * destruction share one path, which answers with no device.
 */
#include "redoze/browser/ui/hid/hid_chooser_controller.h"

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/render_frame_host.h"

namespace {

HidChooserController::TitleSubjectHook g_title_subject_hook = nullptr;

content::RenderFrameHost* Outermost(content::RenderFrameHost* frame) {
  while (frame && frame->GetParent()) {
    frame = frame->GetParent();
  }
  return frame;
}

std::u16string Title(content::RenderFrameHost* frame) {
  std::optional<std::u16string> subject;
  if (g_title_subject_hook && frame) {
    subject = g_title_subject_hook(Outermost(frame));
  }
  if (!subject) {
    subject = frame ? base::UTF8ToUTF16(frame->GetLastCommittedOrigin().Serialize())
                    : std::u16string();
  }
  std::u16string title(HidChooserController::kPromptMessage);
  // kPromptMessage must contain $1, as find's result is used unchecked. Only that first $1 is
  // replaced, so one inside the subject stays.
  title.replace(title.find(u"$1"), 2, *subject);
  return title;
}

}  // namespace

ChooserController::ChooserController(std::u16string title) : title_(std::move(title)) {}

ChooserController::~ChooserController() = default;

// static
void HidChooserController::SetTitleSubjectHook(TitleSubjectHook hook) {
  g_title_subject_hook = hook;
}

HidChooserController::HidChooserController(content::RenderFrameHost* frame,
                                           std::vector<HidDeviceFilter> filters,
                                           Callback callback)
    : ChooserController(Title(frame)),
      origin_(frame ? frame->GetLastCommittedOrigin() : url::Origin()),
      filters_(std::move(filters)),
      callback_(std::move(callback)) {}

HidChooserController::~HidChooserController() {
  Cancel();
}

void HidChooserController::Cancel() {
  // Moving the callback out empties it, so destruction after a Cancel doesn't answer again.
  if (callback_) {
    std::move(callback_).Run(std::nullopt);
  }
}
