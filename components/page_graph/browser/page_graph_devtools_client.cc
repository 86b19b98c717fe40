/*
 * Carries page graph requests from the browser to a frame's renderer over mojo. Each request gets
 * a heap object that owns its pipe and callback, and deletes itself once it has answered. A reply
 * and a closed pipe lead to the same Answer, so the caller hears back in both cases.
 */
#include "components/page_graph/browser/page_graph_devtools_client.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "components/page_graph/common/mojom/page_graph.mojom.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace page_graph {
namespace {

// A renderer's reply larger than this is refused (a graph of a huge page
// still fits).
constexpr size_t kMaxReplySize = 512u << 20;

// Takes the command's id so that a failure made in the browser has the same shape as a protocol
// reply and can be matched to its command.
base::Value::Dict ServerError(int id, const std::string& message) {
  base::Value::Dict error;
  error.Set("code", -32000);
  error.Set("message", message);
  base::Value::Dict reply;
  reply.Set("id", id);
  reply.Set("error", std::move(error));
  return reply;
}

// One call, alive until the frame answers or its pipe closes.
class CommandCall {
 public:
  static void Start(content::RenderFrameHost* frame, const std::string& message, int id,
                    ProtocolReplyCallback callback) {
    auto* call = new CommandCall(id, std::move(callback));
    frame->GetRemoteAssociatedInterface(call->remote_.BindNewPipeAndPassReceiver());
    // Unretained fits because call owns remote_: deleting the call destroys the remote and drops
    // whichever of the two callbacks has not run.
    call->remote_.set_disconnect_handler(
        base::BindOnce(&CommandCall::Answer, base::Unretained(call), std::nullopt));
    call->remote_->DispatchProtocolMessage(
        message, base::BindOnce(&CommandCall::OnReply, base::Unretained(call)));
  }

 private:
  CommandCall(int id, ProtocolReplyCallback callback) : id_(id), callback_(std::move(callback)) {}

  void OnReply(const std::string& reply) {
    if (reply.size() > kMaxReplySize) {
      Answer(ServerError(id_, "Reply too large"));
      return;
    }
    std::optional<base::Value> parsed = base::JSONReader::Read(reply);
    // Valid JSON that is not an object, such as a bare number, is refused as well, since the
    // callback takes a dictionary.
    if (!parsed || !parsed->is_dict()) {
      Answer(ServerError(id_, "Malformed reply"));
      return;
    }
    Answer(std::move(parsed->GetDict()));
  }

  void Answer(std::optional<base::Value::Dict> reply) {
    // No reply means the pipe closed. The callback is moved out because it may run once, and
    // nothing may touch members after the delete.
    std::move(callback_).Run(reply ? std::move(*reply) : ServerError(id_, "Frame went away"));
    delete this;
  }

  const int id_;
  ProtocolReplyCallback callback_;
  mojo::Remote<mojom::PageGraphDevTools> remote_;
};

class FrameGraphCall {
 public:
  static void Start(content::RenderFrameHost* frame, FrameGraphCallback callback) {
    auto* call = new FrameGraphCall(std::move(callback));
    frame->GetRemoteAssociatedInterface(call->remote_.BindNewPipeAndPassReceiver());
    call->remote_.set_disconnect_handler(
        base::BindOnce(&FrameGraphCall::Answer, base::Unretained(call), std::nullopt));
    call->remote_->GenerateFrameGraph(
        base::BindOnce(&FrameGraphCall::OnReply, base::Unretained(call)));
  }

 private:
  explicit FrameGraphCall(FrameGraphCallback callback) : callback_(std::move(callback)) {}

  void OnReply(bool found, const std::string& graphml) {
    // An oversized graph is reported just like a missing one, as nothing.
    Answer(found && graphml.size() <= kMaxReplySize ? std::optional<std::string>(graphml)
                                                    : std::nullopt);
  }
  void Answer(std::optional<std::string> graphml) {
    std::move(callback_).Run(std::move(graphml));
    delete this;
  }

  FrameGraphCallback callback_;
  mojo::Remote<mojom::PageGraphDevTools> remote_;
};

int NextCommandId() {
  // The first id is 1. The counter has no lock and relies on calls staying on one thread.
  static int last_id = 0;
  return ++last_id;
}

}  // namespace

void SendPageGraphCommand(content::RenderFrameHost* frame, const std::string& method,
                          base::Value::Dict params, ProtocolReplyCallback callback) {
  // Taken before the frame check, so even the refusals below carry an id of their own.
  const int id = NextCommandId();
  if (!frame) {
    std::move(callback).Run(ServerError(id, "No frame"));
    return;
  }
  base::Value::Dict command;
  command.Set("id", id);
  command.Set("method", method);
  command.Set("params", std::move(params));
  std::string message;
  if (!base::JSONWriter::Write(command, &message)) {
    std::move(callback).Run(ServerError(id, "Unwritable command"));
    return;
  }
  CommandCall::Start(frame, message, id, std::move(callback));
}

void GenerateFrameGraph(content::RenderFrameHost* frame, FrameGraphCallback callback) {
  if (!frame) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  FrameGraphCall::Start(frame, std::move(callback));
}

}  // namespace page_graph
