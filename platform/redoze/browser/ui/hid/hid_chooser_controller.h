// The chooser a page opens to reach a HID device: its title names who asks,
// its filters which devices it may list. The title names the requesting
// frame's origin, unless the embedder's title hook names the outermost
// frame's page otherwise (its own pages). The list stays empty here: this
// build has no HID device service, and no page API opens the chooser yet.
//
// UI thread; the chooser's view owns the controller.
#ifndef REDOZE_BROWSER_UI_HID_HID_CHOOSER_CONTROLLER_H_
#define REDOZE_BROWSER_UI_HID_HID_CHOOSER_CONTROLLER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "url/origin.h"

namespace content {
class RenderFrameHost;
}

// A device the page may see: by vendor and, optionally, product.
struct HidDeviceFilter {
  std::optional<uint16_t> vendor_id;
  std::optional<uint16_t> product_id;
};

class ChooserController {
 public:
  explicit ChooserController(std::u16string title);
  ChooserController(const ChooserController&) = delete;
  ChooserController& operator=(const ChooserController&) = delete;
  virtual ~ChooserController();

  const std::u16string& GetTitle() const { return title_; }

 private:
  const std::u16string title_;
};

class HidChooserController : public ChooserController {
 public:
  // The chosen device's id; none when the user closed the chooser.
  using Callback = base::OnceCallback<void(std::optional<std::string> device_id)>;
  // Names the subject of the title for an outermost frame, or none to keep
  // the requesting origin.
  using TitleSubjectHook = std::optional<std::u16string> (*)(content::RenderFrameHost* outermost);

  static constexpr char16_t kPromptMessage[] = u"$1 wants to connect to a HID device";

  static void SetTitleSubjectHook(TitleSubjectHook hook);

  HidChooserController(content::RenderFrameHost* frame, std::vector<HidDeviceFilter> filters,
                       Callback callback);
  ~HidChooserController() override;

  // The origin the permission is recorded for: always the frame's own.
  const url::Origin& origin() const { return origin_; }
  const std::vector<HidDeviceFilter>& filters() const { return filters_; }
  void Cancel();

 private:
  const url::Origin origin_;
  const std::vector<HidDeviceFilter> filters_;
  Callback callback_;
};

#endif  // REDOZE_BROWSER_UI_HID_HID_CHOOSER_CONTROLLER_H_
