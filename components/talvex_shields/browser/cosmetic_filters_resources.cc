#include "components/talvex_shields/browser/cosmetic_filters_resources.h"

#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "components/talvex_shields/browser/ad_block_engine.h"
#include "components/talvex_shields/browser/ad_block_service.h"

namespace talvex_shields {
namespace {

std::vector<std::string> StringsOf(const base::Value::Dict& input, std::string_view key) {
  std::vector<std::string> strings;
  if (const base::Value::List* list = input.FindList(key)) {
    for (const base::Value& value : *list) {
      if (value.is_string()) {
        strings.push_back(value.GetString());
      }
    }
  }
  return strings;
}

}  // namespace

// static
void CosmeticFiltersResources::Bind(
    AdBlockService* ad_block_service,
    mojo::PendingReceiver<cosmetic_filters::mojom::CosmeticFiltersResources> receiver) {
  ad_block_service->task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](AdBlockService* service,
             mojo::PendingReceiver<cosmetic_filters::mojom::CosmeticFiltersResources> receiver) {
            mojo::MakeSelfOwnedReceiver(std::make_unique<CosmeticFiltersResources>(service),
                                        std::move(receiver));
          },
          base::Unretained(ad_block_service), std::move(receiver)));
}

CosmeticFiltersResources::CosmeticFiltersResources(AdBlockService* ad_block_service)
    : ad_block_service_(ad_block_service) {}

CosmeticFiltersResources::~CosmeticFiltersResources() = default;

void CosmeticFiltersResources::HiddenClassIdSelectors(const std::string& input,
                                                      const std::vector<std::string>& exceptions,
                                                      ReplyCallback callback) {
  DCHECK(ad_block_service_->task_runner()->RunsTasksInCurrentSequence());
  std::optional<base::Value> parsed = base::JSONReader::Read(input);
  if (!parsed || !parsed->is_dict()) {
    std::move(callback).Run(base::Value(base::Value::Dict()));
    return;
  }
  const std::vector<std::string> classes = StringsOf(parsed->GetDict(), "classes");
  const std::vector<std::string> ids = StringsOf(parsed->GetDict(), "ids");
  base::Value::Dict answer;
  answer.Set("hide_selectors",
             ad_block_service_->default_engine()->HiddenClassIdSelectors(classes, ids, exceptions));
  answer.Set("force_hide_selectors", ad_block_service_->additional_engine()->HiddenClassIdSelectors(
                                         classes, ids, exceptions));
  std::move(callback).Run(base::Value(std::move(answer)));
}

void CosmeticFiltersResources::UrlCosmeticResources(const std::string& url,
                                                    bool aggressive_blocking,
                                                    ReplyCallback callback) {
  DCHECK(ad_block_service_->task_runner()->RunsTasksInCurrentSequence());
  std::move(callback).Run(
      base::Value(ad_block_service_->UrlCosmeticResources(
          url, aggressive_blocking ? BlockingMode::kAggressive : BlockingMode::kStandard)));
}

}  // namespace talvex_shields
