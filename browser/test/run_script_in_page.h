// Test helper: runs a script in the page's own world of a tab's main frame
// (or of one of its frames) through the frame's script injector, as the
// browser's features do, and waits for its value (a promise's when it gives
// one). The tab needs a renderer with the product's renderer client.
#ifndef BROWSER_TEST_RUN_SCRIPT_IN_PAGE_H_
#define BROWSER_TEST_RUN_SCRIPT_IN_PAGE_H_

#include <optional>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "base/test/run_until.h"
#include "base/test/test_future.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "mojo/public/cpp/bindings/remote.h"

inline base::Value RunScriptInFrame(content::RenderFrameHost* frame, const std::string& script) {
  mojo::Remote<script_injector::mojom::ScriptInjector> injector;
  frame->GetRemoteAssociatedInterface(injector.BindNewPipeAndPassReceiver());
  base::test::TestFuture<base::Value> result;
  injector->RequestAsyncExecuteScript(0, base::UTF8ToUTF16(script), 0, 0, result.GetCallback());
  return result.Take();
}

inline base::Value RunScriptInPage(content::WebContents* tab, const std::string& script) {
  return RunScriptInFrame(tab->GetPrimaryMainFrame(), script);
}

// As RunScriptInPage, giving up after `timeout` of real time: none when the
// page has not answered by then (a renderer that hangs fails the test
// instead of hanging it).
inline std::optional<base::Value> RunScriptInPageWithin(content::WebContents* tab,
                                                        const std::string& script,
                                                        base::TimeDelta timeout) {
  mojo::Remote<script_injector::mojom::ScriptInjector> injector;
  tab->GetPrimaryMainFrame()->GetRemoteAssociatedInterface(injector.BindNewPipeAndPassReceiver());
  base::test::TestFuture<base::Value> result;
  injector->RequestAsyncExecuteScript(0, base::UTF8ToUTF16(script), 0, 0, result.GetCallback());
  if (!base::test::RunUntil([&] { return result.IsReady(); }, timeout)) {
    return std::nullopt;
  }
  return result.Take();
}

// The page's string answer to `script`, or "<not a string>".
inline std::string RunScriptInPageForString(content::WebContents* tab, const std::string& script) {
  base::Value value = RunScriptInPage(tab, script);
  return value.is_string() ? value.GetString() : "<not a string>";
}

#endif  // BROWSER_TEST_RUN_SCRIPT_IN_PAGE_H_
