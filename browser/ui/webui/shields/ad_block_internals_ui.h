// The ad-block internals page ("redoze://adblock-internals/"), a
// diagnostic page: the browser's memory and, for each of the ad-block
// service's two engines, the regular expressions of network filters it has
// compiled (identifier, text, idle time, use count), with a way to drop the
// compiled form of one. Its script reaches AdBlockInternalsHandler over the
// internal pages' bridge.
//
// UI thread; the handler lives as long as its page's controller, and
// answers that come back after it are dropped.
#ifndef BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_INTERNALS_UI_H_
#define BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_INTERNALS_UI_H_

#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "components/talvex_shields/core/common/ad_block_internals.mojom.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace memory_instrumentation {
struct GlobalMemoryDump;
}
namespace talvex_shields {
class AdBlockService;
}

class AdBlockInternalsHandler : public zelko_adblock_internals::mojom::AdBlockInternalsHandler {
 public:
  // The rejection text of a request whose memory dump failed.
  static constexpr char kDumpFailed[] = "failed to get dump";

  // `service` may be null (the page then shows empty engines).
  AdBlockInternalsHandler(
      mojo::PendingReceiver<zelko_adblock_internals::mojom::AdBlockInternalsHandler> receiver,
      talvex_shields::AdBlockService* service);
  AdBlockInternalsHandler(const AdBlockInternalsHandler&) = delete;
  AdBlockInternalsHandler& operator=(const AdBlockInternalsHandler&) = delete;
  ~AdBlockInternalsHandler() override;

  // The memory record of a dump: "malloc/size_kb" (a decimal string, when
  // the dump has the allocator's size) and "private_footprint_kb".
  static base::Value::Dict MemoryRecord(const memory_instrumentation::GlobalMemoryDump& dump);

  // zelko_adblock_internals::mojom::AdBlockInternalsHandler: several
  // requests may be in flight, each answered on its own.
  void GetDebugInfo(GetDebugInfoCallback callback) override;
  void DiscardRegex(const std::string& regex_id) override;

 private:
  void OnMemoryDump(GetDebugInfoCallback callback, bool success,
                    std::unique_ptr<memory_instrumentation::GlobalMemoryDump> dump);
  void OnEngineDebugInfo(GetDebugInfoCallback callback, base::Value::Dict memory,
                         base::Value::Dict default_engine, base::Value::Dict additional_engine);

  mojo::Receiver<zelko_adblock_internals::mojom::AdBlockInternalsHandler> receiver_;
  const raw_ptr<talvex_shields::AdBlockService> service_;
  base::WeakPtrFactory<AdBlockInternalsHandler> weak_factory_{this};
};

class AdBlockInternalsWebUI : public content::WebUIController {
 public:
  static constexpr char kHost[] = "adblock-internals";
  static constexpr char kPageUrl[] = "redoze://adblock-internals/";

  explicit AdBlockInternalsWebUI(content::WebUI* web_ui);
  AdBlockInternalsWebUI(const AdBlockInternalsWebUI&) = delete;
  AdBlockInternalsWebUI& operator=(const AdBlockInternalsWebUI&) = delete;
  ~AdBlockInternalsWebUI() override;

  AdBlockInternalsHandler* handler() const { return handler_.get(); }

 private:
  // A repeated request (a reloaded page) replaces the handler.
  void BindHandler(
      mojo::PendingReceiver<zelko_adblock_internals::mojom::AdBlockInternalsHandler> receiver);

  std::unique_ptr<AdBlockInternalsHandler> handler_;
  base::WeakPtrFactory<AdBlockInternalsWebUI> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_INTERNALS_UI_H_
