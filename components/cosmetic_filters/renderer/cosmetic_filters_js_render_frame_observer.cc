/*
 * Drives cosmetic filtering through the life of one frame. At commit it settles the frame's URL
 * and has the script handler fetch the rules for it; at document start it applies them, or queues
 * that step until the fetch reports back. ready_ and waiting_ link the two moments and are reset
 * at each commit. A per-thread registry lets Get() find the observer of a frame.
 */
#include "components/cosmetic_filters/renderer/cosmetic_filters_js_render_frame_observer.h"

#include <map>
#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_features.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_script_handler.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace cosmetic_filters {
namespace {

// Each renderer thread has its own frames.
thread_local std::map<content::RenderFrame*, CosmeticFiltersJsRenderFrameObserver*>*
    g_observers = nullptr;

// The isolated world's settings are given once per renderer.
constexpr char kIsolatedWorldOrigin[] = "redoze://cosmetic_filters";
// The key is its own address, which makes it unique without choosing a value.
const void* const kIsolatedWorldInitializedKey = &kIsolatedWorldInitializedKey;

// Carries no data; its presence under the key is the whole message.
class InitializedMarker : public base::SupportsUserData::Data {};

}  // namespace

CosmeticFiltersJsRenderFrameObserver::CosmeticFiltersJsRenderFrameObserver(
    content::RenderFrame* render_frame, int32_t world_id,
    base::RepeatingCallback<bool()> de_amp_enabled)
    : content::RenderFrameObserver(render_frame),
      world_id_(world_id),
      handler_(std::make_unique<CosmeticFiltersScriptHandler>(render_frame, world_id)),
      de_amp_enabled_(std::move(de_amp_enabled)) {
  if (!g_observers) {
    g_observers = new std::map<content::RenderFrame*, CosmeticFiltersJsRenderFrameObserver*>();
  }
  (*g_observers)[render_frame] = this;
}

CosmeticFiltersJsRenderFrameObserver::~CosmeticFiltersJsRenderFrameObserver() {
  if (g_observers) {
    for (auto it = g_observers->begin(); it != g_observers->end(); ++it) {
      // Searches by observer and not by frame, so an entry that a newer observer has taken over
      // for the same frame is left alone.
      if (it->second == this) {
        g_observers->erase(it);
        break;
      }
    }
    // The registry goes with the thread's last frame.
    if (g_observers->empty()) {
      delete g_observers;
      g_observers = nullptr;
    }
  }
}

// static
CosmeticFiltersJsRenderFrameObserver* CosmeticFiltersJsRenderFrameObserver::Get(
    content::RenderFrame* render_frame) {
  if (!g_observers) {
    return nullptr;
  }
  auto it = g_observers->find(render_frame);
  return it == g_observers->end() ? nullptr : it->second;
}

void CosmeticFiltersJsRenderFrameObserver::OnDestruct() {
  // The observer ends its own life here, so it must be created with new and not touched after this
  // call.
  delete this;
}

void CosmeticFiltersJsRenderFrameObserver::DidStartNavigation(const GURL& url) {
  url_ = url;
}

void CosmeticFiltersJsRenderFrameObserver::ReadyToCommitNavigation() {
  // 1.
  ready_ = false;
  waiting_.clear();
  // A callback still on its way from the previous fetch is cut off here; otherwise it could mark
  // the new document ready with the old document's rules.
  weak_factory_.InvalidateWeakPtrs();
  // 2.
  if (url_.is_empty() || !url_.is_valid() || url_.spec() == "about:blank") {
    const url::Origin& origin = render_frame()->security_origin();
    // An opaque origin has no usable URL; the empty one then fails the scheme check below.
    url_ = origin.opaque() ? GURL() : origin.GetURL();
  }
  // 3.
  if (!url_.SchemeIsHTTPOrHTTPS()) {
    // ready_ stays false, so scripts queued for such a document are not run.
    return;
  }
  // 4.
  if (base::FeatureList::IsEnabled(features::kCosmeticFilterSyncLoad)) {
    // The null closure means nothing is called back; a false result leaves ready_ false.
    if (handler_->FetchResourcesForUrl(url_, base::OnceClosure())) {
      ready_ = true;
    }
  } else {
    handler_->FetchResourcesForUrl(
        url_, base::BindOnce(&CosmeticFiltersJsRenderFrameObserver::OnUrlProcessed,
                             weak_factory_.GetWeakPtr()));
  }
}

void CosmeticFiltersJsRenderFrameObserver::OnUrlProcessed() {
  ready_ = true;
  // Moved out so that the tasks are handed over once and the member is left for new ones.
  std::vector<base::OnceClosure> waiting = std::move(waiting_);
  for (base::OnceClosure& task : waiting) {
    // Posted, not run here; each task holds a weak pointer, so a commit in between turns it into a
    // no-op.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(task));
  }
}

void CosmeticFiltersJsRenderFrameObserver::DidCreateNewDocument() {
  content::RenderThread* thread = render_frame()->render_thread();
  // The marker sits on the thread, so the first frame to get here sets up the world for all frames
  // of that thread.
  if (thread->GetUserData(kIsolatedWorldInitializedKey)) {
    return;
  }
  thread->SetUserData(kIsolatedWorldInitializedKey, std::make_unique<InitializedMarker>());
  render_frame()->SetIsolatedWorldInfo(world_id_, kIsolatedWorldOrigin, std::string());
}

void CosmeticFiltersJsRenderFrameObserver::DidCreateScriptContext(script::ScriptContext* context,
                                                                  int32_t world_id) {
  // Contexts of other worlds, the page's own included, do not get the worker object.
  if (world_id == world_id_) {
    handler_->InstallWorkerObject(context);
  }
}

void CosmeticFiltersJsRenderFrameObserver::RunScriptsAtDocumentStart() {
  if (ready_) {
    ApplyRules();
    return;
  }
  waiting_.push_back(base::BindOnce(&CosmeticFiltersJsRenderFrameObserver::ApplyRules,
                                    weak_factory_.GetWeakPtr()));
}

void CosmeticFiltersJsRenderFrameObserver::ApplyRules() {
  // Without a callback, de-AMP counts as enabled.
  handler_->ApplyRules(de_amp_enabled_ ? de_amp_enabled_.Run() : true);
}

}  // namespace cosmetic_filters
