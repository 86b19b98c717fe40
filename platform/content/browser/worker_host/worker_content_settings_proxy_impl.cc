/*
 * Passes a worker's questions about its protection settings to the embedder's browser client,
 * along with the script URL and the browser context of the worker's process. The process is kept
 * as an id and looked up in each call, so no pointer to a process host is held between calls. Both
 * methods run their callback before they return.
 */
#include "content/browser/worker_host/worker_content_settings_proxy_impl.h"

#include <memory>
#include <utility>

#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/common/content_client.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"

namespace content {
namespace {

// The platform's answer for a worker nobody decides for.
constexpr uint8_t kLevelOff = 1;

}  // namespace

// static
void WorkerContentSettingsProxyImpl::Create(
    GURL script_url, int process_id,
    mojo::PendingReceiver<tarnel::mojom::WorkerContentSettingsProxy> receiver) {
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<WorkerContentSettingsProxyImpl>(std::move(script_url), process_id),
      std::move(receiver));
}

WorkerContentSettingsProxyImpl::WorkerContentSettingsProxyImpl(GURL script_url, int process_id)
    : script_url_(std::move(script_url)), process_id_(process_id) {}

WorkerContentSettingsProxyImpl::~WorkerContentSettingsProxyImpl() = default;

void WorkerContentSettingsProxyImpl::AllowFingerprinting(AllowFingerprintingCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ContentClient* content_client = GetContentClient();
  ContentBrowserClient* client = content_client ? content_client->browser() : nullptr;
  RenderProcessHost* process = RenderProcessHost::FromID(process_id_);
  // A null `client` or `process` short-circuits to true, so the hook runs only when both exist.
  // Mojo expects a reply while the pipe is open, hence an answer even then.
  std::move(callback).Run(!client || !process ||
                          client->IsWorkerFingerprintingAllowed(script_url_,
                                                                process->GetBrowserContext()));
}

void WorkerContentSettingsProxyImpl::GetZelkoFarblingLevel(
    GetZelkoFarblingLevelCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ContentClient* content_client = GetContentClient();
  ContentBrowserClient* client = content_client ? content_client->browser() : nullptr;
  RenderProcessHost* process = RenderProcessHost::FromID(process_id_);
  // kLevelOff is the counterpart of the true that AllowFingerprinting gives in the same cases;
  // keep the two fallbacks in step.
  std::move(callback).Run(client && process ? client->GetWorkerFarblingLevel(
                                                  script_url_, process->GetBrowserContext())
                                            : kLevelOff);
}

}  // namespace content
