// Test helper: the user's click on a tab's page as the browser delivers it
// (a press and a release of the left button through the frame's widget),
// so the browser's record of the user's act and the page's own agree. A
// page acts for the user only after input the browser saw.
#ifndef BROWSER_TEST_SIMULATE_USER_INPUT_H_
#define BROWSER_TEST_SIMULATE_USER_INPUT_H_

#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/input/web_input_event.h"

inline void ClickInFrame(content::RenderFrameHost* frame) {
  content::WebMouseEvent event;
  event.button = content::WebMouseEvent::Button::kLeft;
  event.type = content::WebMouseEvent::Type::kMouseDown;
  frame->GetRenderWidgetHost()->ForwardMouseEvent(event);
  event.type = content::WebMouseEvent::Type::kMouseUp;
  frame->GetRenderWidgetHost()->ForwardMouseEvent(event);
}

inline void ClickInPage(content::WebContents* tab) {
  ClickInFrame(tab->GetPrimaryMainFrame());
}

#endif  // BROWSER_TEST_SIMULATE_USER_INPUT_H_
