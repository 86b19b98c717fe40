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

constexpr char kMallocDump[] = "malloc";

}  // namespace

AdBlockInternalsHandler::AdBlockInternalsHandler(
    mojo::PendingReceiver<zelko_adblock_internals::mojom::AdBlockInternalsHandler> receiver,
    talvex_shields::AdBlockService* service)
    : receiver_(this, std::move(receiver)), service_(service) {}

AdBlockInternalsHandler::~AdBlockInternalsHandler() = default;

// static
base::Value::Dict AdBlockInternalsHandler::MemoryRecord(
    const memory_instrumentation::GlobalMemoryDump& dump) {
  base::Value::Dict memory;
  if (dump.process_dumps.empty()) {
    return memory;
  }
  const memory_instrumentation::ProcessMemoryDump& process = dump.process_dumps.front();
  if (std::optional<uint64_t> size = process.GetMetric(kMallocDump, "size")) {
    memory.Set(std::string(kMallocDump) + "/size_kb", base::NumberToString(*size / 1024));
  }
  memory.Set("private_footprint_kb", static_cast<int>(process.private_footprint_kb));
  return memory;
}

void AdBlockInternalsHandler::GetDebugInfo(GetDebugInfoCallback callback) {
  // 2. This process's dump, with the allocator's.
  memory_instrumentation::MemoryInstrumentation::GetInstance()->RequestGlobalDumpForPid(
      getpid(), std::vector<std::string>{kMallocDump},
      base::BindOnce(&AdBlockInternalsHandler::OnMemoryDump, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void AdBlockInternalsHandler::OnMemoryDump(
    GetDebugInfoCallback callback, bool success,
    std::unique_ptr<memory_instrumentation::GlobalMemoryDump> dump) {
  // 3.
  if (!success || !dump) {
    std::move(callback).Run(std::string(), kDumpFailed);
    return;
  }
  base::Value::Dict memory = MemoryRecord(*dump);
  // 4. Without a service the engines are empty.
  if (!service_) {
    OnEngineDebugInfo(std::move(callback), std::move(memory), base::Value::Dict(),
                      base::Value::Dict());
    return;
  }
  service_->GetDebugInfoAsync(base::BindOnce(&AdBlockInternalsHandler::OnEngineDebugInfo,
                                             weak_factory_.GetWeakPtr(), std::move(callback),
                                             std::move(memory)));
}

void AdBlockInternalsHandler::OnEngineDebugInfo(GetDebugInfoCallback callback,
                                                base::Value::Dict memory,
                                                base::Value::Dict default_engine,
                                                base::Value::Dict additional_engine) {
  // 5.
  base::Value::Dict record;
  record.Set("default_engine", std::move(default_engine));
  record.Set("additional_engine", std::move(additional_engine));
  record.Set("memory", std::move(memory));
  std::move(callback).Run(base::WriteJson(record).value_or("{}"), std::string());
}

void AdBlockInternalsHandler::DiscardRegex(const std::string& regex_id) {
  uint64_t id = 0;
  // Digits only: no sign, no blanks, nothing after the number.
  if (!service_ || regex_id.empty() || regex_id.find_first_not_of("0123456789") != std::string::npos ||
      !base::StringToUint64(regex_id, &id)) {
    return;
  }
  service_->DiscardRegex(id);
}

AdBlockInternalsWebUI::AdBlockInternalsWebUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui) {
  Profile* profile =
      Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext());
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile, kHost);
  const talvex_webui::WebUIPageResource resources[] = {
      {talvex_shields_resources::kAdBlockInternalsScriptPath, talvex_shields_resources::AdBlockInternalsScript()},
      {talvex_shields_resources::kAdBlockInternalsScriptLicensePath, talvex_shields_resources::AdBlockInternalsScriptLicense()},
  };
  talvex_webui::SetupZelkoWebUIDataSource(source, kHost, resources,
                                          talvex_shields_resources::AdBlockInternalsHtml());
  web_ui->interfaces().AddInterface<zelko_adblock_internals::mojom::AdBlockInternalsHandler>(
      base::BindRepeating(&AdBlockInternalsWebUI::BindHandler, weak_factory_.GetWeakPtr()));
}

AdBlockInternalsWebUI::~AdBlockInternalsWebUI() = default;

void AdBlockInternalsWebUI::BindHandler(
    mojo::PendingReceiver<zelko_adblock_internals::mojom::AdBlockInternalsHandler> receiver) {
  handler_.reset();
  if (receiver.is_valid()) {
    handler_ = std::make_unique<AdBlockInternalsHandler>(
        std::move(receiver),
        g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr);
  }
}
