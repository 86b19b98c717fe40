/*
 * Writes the HTML of an error page and answers its Reload button. The net error code picks between
 * two wordings, and the refusal wording leaves out the button and its script. A click reaches
 * ReloadButtonClick over the pipe that BindNetErrorPageCommands bound, and that method checks the
 * frame's present state before it reloads through the tab's controller.
 */
#include "content/browser/renderer_host/net_error_page.h"

#include <memory>
#include <string_view>
#include <utility>

#include "base/strings/escape.h"
#include "content/common/net_error_page.mojom.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "net/base/net_errors.h"
#include "url/gurl.h"

namespace content {

std::string NetErrorPageHtml(const GURL& url, int net_error) {
  // A URL with no host shows its whole spec instead, so the page still names what failed. Escaping
  // matters most there: data:text/html,<b> would otherwise put a live tag into the title and the
  // body.
  const std::string host =
      base::EscapeForHTML(url.has_host() ? url.host() : url.possibly_invalid_spec());
  const std::string error = base::EscapeForHTML(net::ErrorToString(net_error));
  const bool blocked = net_error == net::ERR_BLOCKED_BY_CLIENT ||
                       net_error == net::ERR_BLOCKED_BY_ADMINISTRATOR ||
                       net_error == net::ERR_BLOCKED_BY_RESPONSE;
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + host +
         "</title></head><body><h1 id=\"heading\">" +
         (blocked ? std::string("This page has been blocked") + "</h1><p>" + host +
                        " was blocked.</p>"
                  : "This site can\xE2\x80\x99t be reached</h1><p>" + host +
                        " could not be loaded.</p>") +
         "<p id=\"error-code\">" + error + "</p>" +
         // A refusal would refuse again: only a failure offers a reload.
         (blocked ? std::string()
                  : std::string("<button id=\"reload-button\">Reload</button><script>"
                                "document.getElementById('reload-button').addEventListener("
                                "'click', () => errorPageController.reloadButtonClick());"
                                "</script>")) +
         "</body></html>";
}

namespace {

// The frame is found again at each command, never kept as a pointer.
class NetErrorPageCommandsHost : public mojom::NetErrorPageCommands {
 public:
  NetErrorPageCommandsHost(int process_id, int frame_tree_node_id)
      : process_id_(process_id), frame_tree_node_id_(frame_tree_node_id) {}

  // mojom::NetErrorPageCommands:
  void ReloadButtonClick() override {
    RenderFrameHost* frame = RenderFrameHost::FromID(process_id_, frame_tree_node_id_);
    // The pipe can still be open after the frame has moved on to a real document or left the
    // primary main frame, so a late click is dropped here instead of reloading something else.
    if (!frame || !frame->IsErrorDocument() || !frame->IsInPrimaryMainFrame() ||
        !frame->GetWebContents()) {
      return;
    }
    frame->GetWebContents()->GetController().Reload(ReloadType::NORMAL,
                                                    /*check_for_repost=*/false);
  }

 private:
  const int process_id_;
  const int frame_tree_node_id_;
};

}  // namespace

void BindNetErrorPageCommands(RenderFrameHost* frame, mojo::ScopedMessagePipeHandle pipe) {
  // The header spells the name out as a plain constant; a mismatch with the generated interface
  // name stops the build.
  static_assert(std::string_view(kNetErrorPageCommandsName) == mojom::NetErrorPageCommands::Name_);
  // The receiver owns the host and deletes it when the pipe disconnects. Only the two ids are
  // copied from `frame`, which must not be null here.
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<NetErrorPageCommandsHost>(frame->GetProcessId(),
                                                 frame->GetFrameTreeNodeId()),
      mojo::PendingReceiver<mojom::NetErrorPageCommands>(std::move(pipe)));
}

}  // namespace content
