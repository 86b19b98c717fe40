// The ad-block internals page ("redoze://adblock-internals/"), a
// diagnostic page: the browser's memory and, for each of the ad-block
// service's two engines, the regular expressions of network filters it has
// compiled (identifier, text, idle time, use count), with a way to drop the
// compiled form of one. Its script sends "zelko_adblock_internals.*"
// messages to AdBlockInternalsMessageHandler.
//
// UI thread; the handler lives as long as its page's WebUI, and answers
// that come back after it are dropped.
#ifndef BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_INTERNALS_UI_H_
#define BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_INTERNALS_UI_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_message_handler.h"

namespace memory_instrumentation {
struct GlobalMemoryDump;
}

class AdBlockInternalsMessageHandler : public content::WebUIMessageHandler {
 public:
  // The rejection text of a request whose memory dump failed.
  static constexpr char kDumpFailed[] = "failed to get dump";

  AdBlockInternalsMessageHandler();
  AdBlockInternalsMessageHandler(const AdBlockInternalsMessageHandler&) = delete;
  AdBlockInternalsMessageHandler& operator=(const AdBlockInternalsMessageHandler&) = delete;
  ~AdBlockInternalsMessageHandler() override;

  // The memory record of a dump: "malloc/size_kb" (a decimal string, when
  // the dump has the allocator's size) and "private_footprint_kb".
  static base::Value::Dict MemoryRecord(const memory_instrumentation::GlobalMemoryDump& dump);

  // content::WebUIMessageHandler:
  void RegisterMessages() override;
  void OnJavascriptAllowed() override {}
  void OnJavascriptDisallowed() override {}

 private:
  // Several requests may be in flight, each answered under its own
  // callback identifier.
  void GetDebugInfo(const base::Value::List& args);
  // A decimal unsigned 64-bit identifier; anything else does nothing.
  void DiscardRegex(const base::Value::List& args);

  void OnMemoryDump(base::Value callback_id, bool success,
                    std::unique_ptr<memory_instrumentation::GlobalMemoryDump> dump);
  void OnEngineDebugInfo(base::Value callback_id, base::Value::Dict memory,
                         base::Value::Dict default_engine, base::Value::Dict additional_engine);

  base::WeakPtrFactory<AdBlockInternalsMessageHandler> weak_factory_{this};
};

class AdBlockInternalsWebUI : public content::WebUIController {
 public:
  static constexpr char kHost[] = "adblock-internals";
  static constexpr char kPageUrl[] = "redoze://adblock-internals/";

  AdBlockInternalsWebUI(content::WebUI* web_ui, const std::string& host);
  AdBlockInternalsWebUI(const AdBlockInternalsWebUI&) = delete;
  AdBlockInternalsWebUI& operator=(const AdBlockInternalsWebUI&) = delete;
  ~AdBlockInternalsWebUI() override;
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_INTERNALS_UI_H_
