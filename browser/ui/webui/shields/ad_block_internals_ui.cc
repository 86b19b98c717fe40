/*
 * Backs a diagnostic page that reports this process's memory and the ad-block engines' debug data,
 * and lets the page discard one compiled expression. The page controller sets up the data source
 * that serves the page and adds the message handler. A debug request then passes through a chain
 * of callbacks: request a memory dump, turn it into a dictionary, ask the ad-block service for its
 * engines, and settle the page's promise with all of it. The promise's callback identifier and the
 * memory dictionary travel inside the bound callbacks, not in members, so overlapping requests
 * share no state.
 */
#include "browser/ui/webui/shields/ad_block_internals_ui.h"

#include <unistd.h>

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "browser/resources/shields/ad_block_internals_resources.h"
#include "browser/zelko_browser_process.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "services/resource_coordinator/public/cpp/memory_instrumentation/memory_instrumentation.h"

namespace {

// Names the allocator dump both when requesting it and when reading it back. If the two differed,
// the size would not be found and its key would be left out.
constexpr char kMallocDump[] = "malloc";

}  // namespace

AdBlockInternalsMessageHandler::AdBlockInternalsMessageHandler() = default;

AdBlockInternalsMessageHandler::~AdBlockInternalsMessageHandler() = default;

// static
base::Value::Dict AdBlockInternalsMessageHandler::MemoryRecord(
    const memory_instrumentation::GlobalMemoryDump& dump) {
  base::Value::Dict memory;
  // A dump without processes gives an empty dictionary, without even the footprint key.
  if (dump.process_dumps.empty()) {
    return memory;
  }
  // The dump was requested for a single pid, so the first entry is the one to read.
  const memory_instrumentation::ProcessMemoryDump& process = dump.process_dumps.front();
  if (std::optional<uint64_t> size = process.GetMetric(kMallocDump, "size")) {
    // Integer division rounds down: 1048575 bytes become "1023", and 0 bytes still give "0". The
    // value is sent as text because base::Value integers are only 32 bits wide.
    memory.Set(std::string(kMallocDump) + "/size_kb", base::NumberToString(*size / 1024));
  }
  memory.Set("private_footprint_kb", static_cast<int>(process.private_footprint_kb));
  return memory;
}

void AdBlockInternalsMessageHandler::RegisterMessages() {
  web_ui()->RegisterMessageCallback(
      "zelko_adblock_internals.getDebugInfo",
      base::BindRepeating(&AdBlockInternalsMessageHandler::GetDebugInfo,
                          weak_factory_.GetWeakPtr()));
  web_ui()->RegisterMessageCallback(
      "zelko_adblock_internals.discardRegex",
      base::BindRepeating(&AdBlockInternalsMessageHandler::DiscardRegex,
                          weak_factory_.GetWeakPtr()));
}

// The identifier is cloned because the argument list belongs to the caller, while the dump's
// answer may arrive after this call. JavaScript has to be allowed before the later steps can
// resolve or reject the promise.
void AdBlockInternalsMessageHandler::GetDebugInfo(const base::Value::List& args) {
  // The page's promise names its answer; without one there is no answer
  // to give.
  if (args.size() != 1 || !args[0].is_string()) {
    return;
  }
  // 1.
  AllowJavascript();
  // 2. This process's dump, with the allocator's.
  memory_instrumentation::MemoryInstrumentation::GetInstance()->RequestGlobalDumpForPid(
      getpid(), std::vector<std::string>{kMallocDump},
      base::BindOnce(&AdBlockInternalsMessageHandler::OnMemoryDump, weak_factory_.GetWeakPtr(),
                     args[0].Clone()));
}

void AdBlockInternalsMessageHandler::OnMemoryDump(
    base::Value callback_id, bool success,
    std::unique_ptr<memory_instrumentation::GlobalMemoryDump> dump) {
  // 3.
  if (!success || !dump) {
    // Rejecting settles the page's promise, which would otherwise stay pending.
    RejectJavascriptCallback(callback_id, base::Value(kDumpFailed));
    return;
  }
  // The figures are copied out here because the dump is freed when this method returns, which can
  // be before the engines answer.
  base::Value::Dict memory = MemoryRecord(*dump);
  // 4. Without a service the engines are empty.
  talvex_shields::AdBlockService* service =
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr;
  if (!service) {
    // Calling the last step directly gives the page the same three keys as usual, with both engine
    // entries empty.
    OnEngineDebugInfo(std::move(callback_id), std::move(memory), base::Value::Dict(),
                      base::Value::Dict());
    return;
  }
  // The identifier and memory are bound first; the service supplies the remaining two
  // dictionaries, default engine before additional.
  service->GetDebugInfoAsync(base::BindOnce(&AdBlockInternalsMessageHandler::OnEngineDebugInfo,
                                            weak_factory_.GetWeakPtr(), std::move(callback_id),
                                            std::move(memory)));
}

void AdBlockInternalsMessageHandler::OnEngineDebugInfo(base::Value callback_id,
                                                       base::Value::Dict memory,
                                                       base::Value::Dict default_engine,
                                                       base::Value::Dict additional_engine) {
  // 5.
  base::Value::Dict record;
  record.Set("default_engine", std::move(default_engine));
  record.Set("additional_engine", std::move(additional_engine));
  record.Set("memory", std::move(memory));
  ResolveJavascriptCallback(callback_id, base::Value(std::move(record)));
}

// Sends no answer, so the page has to request the debug info again to see the effect.
void AdBlockInternalsMessageHandler::DiscardRegex(const base::Value::List& args) {
  if (args.size() != 1 || !args[0].is_string()) {
    return;
  }
  // The identifier comes as text because a JavaScript number cannot hold every 64-bit integer
  // exactly.
  const std::string& regex_id = args[0].GetString();
  uint64_t id = 0;
  talvex_shields::AdBlockService* service =
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr;
  // Digits only: no sign, no blanks, nothing after the number.
  if (!service || regex_id.empty() || regex_id.find_first_not_of("0123456789") != std::string::npos ||
      !base::StringToUint64(regex_id, &id)) {
    // "12abc" fails the digit test. "18446744073709551616" passes it but overflows 64 bits, so the
    // conversion fails; one less is accepted.
    return;
  }
  service->DiscardRegex(id);
}

AdBlockInternalsWebUI::AdBlockInternalsWebUI(content::WebUI* web_ui, const std::string& host)
    : content::WebUIController(web_ui) {
  Profile* profile =
      Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext());
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile, host);
  const talvex_webui::WebUIPageResource resources[] = {
      {talvex_shields_resources::kAdBlockInternalsScriptPath, talvex_shields_resources::AdBlockInternalsScript()},
      {talvex_shields_resources::kAdBlockInternalsScriptLicensePath, talvex_shields_resources::AdBlockInternalsScriptLicense()},
  };
  talvex_webui::SetupZelkoWebUIDataSource(source, host, resources,
                                          talvex_shields_resources::AdBlockInternalsHtml());
  // The WebUI takes ownership of the handler and has it register its messages.
  web_ui->AddMessageHandler(std::make_unique<AdBlockInternalsMessageHandler>());
}

AdBlockInternalsWebUI::~AdBlockInternalsWebUI() = default;
