// A button or a takeover of an omnibox line: opening the line (or pressing
// the button) runs the action instead of navigating to the match's page.
// Actions are shared by the copies of a match; they keep no pointer to the
// controller that made them.
#ifndef COMPONENTS_OMNIBOX_BROWSER_ACTIONS_OMNIBOX_ACTION_H_
#define COMPONENTS_OMNIBOX_BROWSER_ACTIONS_OMNIBOX_ACTION_H_

#include <functional>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "ui/base/window_open_disposition.h"
#include "url/gurl.h"

class OmniboxClient;

namespace gfx {
struct VectorIcon;
}

// Well-known action ids.
enum class OmniboxActionId {
  kUnknown = 0,
  kTabSwitch = 4,
};

class OmniboxAction : public base::RefCounted<OmniboxAction> {
 public:
  struct LabelStrings {
    std::u16string hint;
    std::u16string suggestion_contents;
    std::u16string accessibility_suffix;
    std::u16string accessibility_hint;
  };

  // What an action may use while it runs.
  struct ExecutionContext {
    using OpenUrlCallback =
        std::function<void(const GURL& url, WindowOpenDisposition disposition)>;
    ExecutionContext(OmniboxClient& client, OpenUrlCallback open_url,
                     base::TimeTicks match_selection_timestamp,
                     WindowOpenDisposition disposition);
    ~ExecutionContext();

    OmniboxClient& client;
    OpenUrlCallback open_url;
    base::TimeTicks match_selection_timestamp;
    WindowOpenDisposition disposition;
  };

  OmniboxAction(LabelStrings strings, GURL url);
  OmniboxAction(const OmniboxAction&) = delete;
  OmniboxAction& operator=(const OmniboxAction&) = delete;

  const LabelStrings& GetLabelStrings() const { return strings_; }
  const GURL& url() const { return url_; }
  virtual int GetID() const;
  // The icon its button shows beside the hint; none: the popup's own.
  virtual const gfx::VectorIcon* GetVectorIcon() const;
  // Opens the action's URL with the context's disposition.
  virtual void Execute(ExecutionContext& context) const;

 protected:
  friend class base::RefCounted<OmniboxAction>;
  virtual ~OmniboxAction();
  void OpenURL(ExecutionContext& context, const GURL& url) const;

 private:
  const LabelStrings strings_;
  const GURL url_;
};

// Switches to the tab that shows the match's page.
class TabSwitchAction : public OmniboxAction {
 public:
  explicit TabSwitchAction(GURL url);
  int GetID() const override;
  void Execute(ExecutionContext& context) const override;

 private:
  ~TabSwitchAction() override;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_ACTIONS_OMNIBOX_ACTION_H_
