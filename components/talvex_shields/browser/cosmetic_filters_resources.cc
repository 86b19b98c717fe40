/*
 * Answers a renderer's cosmetic-filter questions by passing them to the ad-block engines and
 * wrapping the results as values. Binding posts a task to the service's sequence, where a new
 * object is tied to the pipe and later receives the calls. Class and id questions are measured,
 * parsed and measured again before an engine sees them; page questions go straight to the engines.
 */
#include "components/talvex_shields/browser/cosmetic_filters_resources.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "mojo/public/cpp/bindings/bad_message.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "components/talvex_shields/browser/ad_block_engine.h"
#include "components/talvex_shields/browser/ad_block_service.h"

namespace talvex_shields {
namespace {

using Resources = CosmeticFiltersResourcesImpl;

// The strings of the array under `key` (other values are skipped); none
// when the array holds more than the names a question may carry.
std::optional<std::vector<std::string>> StringsOf(const base::Value::Dict& input,
                                                  std::string_view key) {
  std::vector<std::string> strings;
  // A missing key or a value that is not an array gives an empty list, not nullopt: {"classes":
  // ["ad", 7]} yields one class and no ids, and the question is still answered.
  if (const base::Value::List* list = input.FindList(key)) {
    // Counts every entry, strings or not, and does so before copying, so an oversized array costs
    // no string copies.
    if (list->size() > Resources::kMaxNamesPerList) {
      return std::nullopt;
    }
    for (const base::Value& value : *list) {
      if (value.is_string()) {
        strings.push_back(value.GetString());
      }
    }
  }
  return strings;
}

// The limit applies to each list on its own, so classes and ids may both be full. Lengths are in
// bytes, and a name of exactly kMaxNameLength passes.
bool WithinBounds(const std::vector<std::string>& names) {
  return names.size() <= Resources::kMaxNamesPerList &&
         std::all_of(names.begin(), names.end(), [](const std::string& name) {
           return name.size() <= Resources::kMaxNameLength;
         });
}

}  // namespace

// static
void CosmeticFiltersResourcesImpl::Bind(
    AdBlockService* ad_block_service,
    mojo::PendingReceiver<cosmetic_filters::mojom::CosmeticFiltersResources> receiver) {
  // Named for the binder the task serves, which traces show.
  ad_block_service->task_runner()->PostTask(
      base::Location("BindCosmeticFiltersResources", __FILE__, __LINE__),
      base::BindOnce(
          [](AdBlockService::RequestChecker engines,
             mojo::PendingReceiver<cosmetic_filters::mojom::CosmeticFiltersResources> receiver) {
            // Runs on the service's sequence, so the object is created, called and destroyed
            // there. The pipe owns it; nothing else keeps a pointer.
            mojo::MakeSelfOwnedReceiver(
                std::make_unique<CosmeticFiltersResourcesImpl>(std::move(engines)),
                std::move(receiver));
          },
          ad_block_service->request_checker(), std::move(receiver)));
}

CosmeticFiltersResourcesImpl::CosmeticFiltersResourcesImpl(AdBlockService::RequestChecker engines)
    : engines_(std::move(engines)) {
  // Unties the checker from the constructing sequence; the first checked call ties it to its own.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

CosmeticFiltersResourcesImpl::~CosmeticFiltersResourcesImpl() = default;

void CosmeticFiltersResourcesImpl::HiddenClassIdSelectors(const std::string& input,
                                                      const std::vector<std::string>& exceptions,
                                                      ReplyCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Measured before anything is parsed or matched.
  if (input.size() > kMaxInputBytes || exceptions.size() > kMaxExceptions) {
    // Has to happen while the message is being dispatched, since that is how mojo knows which pipe
    // to blame.
    mojo::ReportBadMessage("HiddenClassIdSelectors: the question is too large");
    return;
  }
  std::optional<base::Value> parsed = base::JSONReader::Read(input);
  AdBlockEngine* default_engine = engines_.default_engine();
  AdBlockEngine* additional_engine = engines_.additional_engine();
  // Both engines are needed: if either is gone, the reply is an empty dictionary with neither key,
  // not half an answer. Malformed JSON ends here as well, as a normal reply rather than a bad
  // message.
  if (!parsed || !parsed->is_dict() || !default_engine || !additional_engine) {
    std::move(callback).Run(base::Value(base::Value::Dict()));
    return;
  }
  const std::optional<std::vector<std::string>> classes = StringsOf(parsed->GetDict(), "classes");
  const std::optional<std::vector<std::string>> ids = StringsOf(parsed->GetDict(), "ids");
  // The null checks come first because WithinBounds dereferences the lists. The byte limit on the
  // input does not replace this check, as one name could still fill most of the input.
  if (!classes || !ids || !WithinBounds(*classes) || !WithinBounds(*ids)) {
    mojo::ReportBadMessage("HiddenClassIdSelectors: too many or too long names");
    return;
  }
  base::Value::Dict answer;
  // Both engines get the same names and exceptions; the separate keys let the caller tell which
  // engine a selector came from.
  answer.Set("hide_selectors", default_engine->HiddenClassIdSelectors(*classes, *ids, exceptions));
  answer.Set("force_hide_selectors",
             additional_engine->HiddenClassIdSelectors(*classes, *ids, exceptions));
  std::move(callback).Run(base::Value(std::move(answer)));
}

void CosmeticFiltersResourcesImpl::UrlCosmeticResources(const std::string& url,
                                                    bool aggressive_blocking,
                                                    ReplyCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::move(callback).Run(base::Value(engines_.UrlCosmeticResources(
      url, aggressive_blocking ? BlockingMode::kAggressive : BlockingMode::kStandard)));
}

}  // namespace talvex_shields
