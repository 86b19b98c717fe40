/*
 * Checks text from the caller for valid UTF-8 before passing it to the engine's cosmetic rules,
 * which may be absent. The two entries differ on bad text: the URL query gives the same empty JSON
 * answer as for absent rules, while the selector query reports an error status.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_bridge.h"

#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/cosmetic/page_cosmetic_resources.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

std::string ffi_engine_url_cosmetic_resources(FilterEngine* engine,
                                              std::string_view url) {
  const CosmeticRules* rules = engine->cosmetic_rules();
  // validate_utf8 returns the error it found, so a value here means the URL is not UTF-8.
  if (!rules || validate_utf8(url)) return page_cosmetic_resources_json({});
  return rules->UrlCosmeticResources(CosmeticQueryContext{engine}, url);
}

TextListResult ffi_engine_hidden_class_id_selectors(
    FilterEngine* engine, const std::vector<std::string>& classes,
    const std::vector<std::string>& ids,
    const std::vector<std::string>& exceptions) {
  TextListResult result;
  for (const std::vector<std::string>* texts : {&classes, &ids, &exceptions}) {
    for (const std::string& text : *texts) {
      if (std::optional<Utf8Error> error = validate_utf8(text)) {
        result.result_kind = BridgeStatus::kUtf8Error;
        result.error_message = bridge_utf8_error(error->Describe());
        return result;
      }
    }
  }
  // Without rules the list keeps its default value; bad text has already been reported by then.
  if (const CosmeticRules* rules = engine->cosmetic_rules())
    result.value = rules->HiddenClassIdSelectors(classes, ids, exceptions);
  return result;
}

}  // namespace adblock
