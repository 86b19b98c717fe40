// The command palette in the omnibox: the text goes to the profile's
// palette, and the palette's current commands come back as lines whose
// opening runs the command. Text that starts with ":>" asks for commands
// only (ranked from 1000 up); other text gets commands mixed in (ranked
// from 100 up) while the user's switch and the feature allow it.
//
// Lives on the UI thread; the palette tells it of new commands within
// UpdateText.
#ifndef BROWSER_AUTOCOMPLETE_COMMANDER_PROVIDER_H_
#define BROWSER_AUTOCOMPLETE_COMMANDER_PROVIDER_H_

#include <string>

#include "base/memory/weak_ptr.h"
#include "browser/ui/commander/commander_service.h"
#include "components/omnibox/browser/actions/omnibox_action.h"
#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

namespace commander {

// Runs command `index` of palette result set `result_set_id`; nothing when
// the palette has moved on to a newer set.
class CommanderAction : public OmniboxAction {
 public:
  CommanderAction(Profile* profile, uint32_t index, int32_t result_set_id);
  void Execute(ExecutionContext& context) const override;
  uint32_t index() const { return index_; }
  int32_t result_set_id() const { return result_set_id_; }

 private:
  ~CommanderAction() override;

  Profile* const profile_;
  const uint32_t index_;
  const int32_t result_set_id_;
};

class CommanderProvider : public AutocompleteProvider, public CommanderObserver {
 public:
  // No platform provider has every bit set.
  static constexpr int kType = -1;
  static constexpr int kPrefixedRelevance = 1000;
  static constexpr int kMixedRelevance = 100;
  static constexpr int kSuggestionGroupId = 50002;
  static constexpr char kCommandMatchProperty[] = "command-match";

  CommanderProvider(AutocompleteProviderClient* client, AutocompleteProviderListener* listener);

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;
  void Stop(bool clear_cached_results, bool due_to_user_inactivity) override;

  // CommanderObserver:
  void OnPaletteChanged() override;

  void UpdateMatches();

 private:
  ~CommanderProvider() override;

  AutocompleteProviderClient* const client_;
  Profile* const profile_;
  CommanderService* service_ = nullptr;
  std::u16string last_input_;
  base::WeakPtrFactory<CommanderProvider> weak_factory_{this};
};

}  // namespace commander

#endif  // BROWSER_AUTOCOMPLETE_COMMANDER_PROVIDER_H_
