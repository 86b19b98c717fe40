// The browser side of a frame that loads nothing and opens no window: what
// the renderer-only tests and benchmarks of the page graph give the frames
// they make.
#ifndef COMPONENTS_PAGE_GRAPH_TEST_QUIET_FRAME_HOST_H_
#define COMPONENTS_PAGE_GRAPH_TEST_QUIET_FRAME_HOST_H_

#include <string>
#include <utility>

#include "content/common/renderer.mojom.h"

namespace page_graph {

// Calls without a callback are dropped. Those with one are answered at once, inside the call, with
// a refusal or an empty result: Mojo expects a reply callback to be run while its pipe is open,
// and a caller waiting for the answer would otherwise not go on. An override added here for a
// method with a reply has to do the same.
class QuietFrameHost : public content::mojom::FrameHost {
 public:
  // The handle is owned by the parameter, so the pipe closes on return and the other end sees a
  // disconnect instead of silence.
  void GetInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe) override {}
  void CreateNewWindow(content::mojom::CreateNewWindowParamsPtr params,
                       CreateNewWindowCallback callback) override {
    // Only the status is set; the other fields of the reply keep their defaults.
    auto reply = content::mojom::CreateNewWindowReply::New();
    reply->status = content::mojom::CreateNewWindowStatus::kBlocked;
    std::move(callback).Run(std::move(reply));
  }
  void BeginNavigation(const std::string& url, bool should_replace_current_entry,
                       bool user_gesture) override {}
  void SubmitForm(content::mojom::FormSubmissionParamsPtr) override {}
  void ShowContextMenu(content::mojom::UntrustworthyContextMenuParamsPtr params) override {}
  void CreateChildFrame(const std::string& url, const std::string& srcdoc, int32_t,
                        CreateChildFrameCallback callback) override {
    // The reply carries no data, so it only tells the caller that the call was handled.
    std::move(callback).Run();
  }
  void DownloadURL(const std::string&, const std::string&, bool) override {}
  void UpdateTargetURL(const std::string&) override {}
  void UpdateTitle(const std::string&) override {}
  void WriteClipboard(const std::string&, const std::string&, bool) override {}
  void UpdateFormState(int64_t, const std::vector<uint8_t>&) override {}
  void ReadClipboard(bool, ReadClipboardCallback callback) override {
    // Answers false with two empty strings, without touching a real clipboard.
    std::move(callback).Run(false, std::string(), std::string());
  }
  void UpdateOutline(const std::string&) override {}
  void DidNavigateSameDocument(const std::string&, bool, bool, const std::vector<uint8_t>&) override {}
  void GoToHistoryOffset(int32_t) override {}
  void RunJavaScriptDialog(content::mojom::JavaScriptDialogType, const std::string&, const std::string&,
                           RunJavaScriptDialogCallback callback) override {
    std::move(callback).Run(false, std::string());
  }
};

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_TEST_QUIET_FRAME_HOST_H_
