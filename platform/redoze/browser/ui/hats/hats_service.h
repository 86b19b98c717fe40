// The profile's survey service: features ask it to offer the user a survey
// for a trigger, with product data attached. This build shows no survey
// window; it keeps the requests it accepted (the survey's owner reads them
// back, and tests too) and answers through the continuations, posted.
//
// Per regular profile (a keyed service); UI thread.
#ifndef REDOZE_BROWSER_UI_HATS_HATS_SERVICE_H_
#define REDOZE_BROWSER_UI_HATS_HATS_SERVICE_H_

#include <map>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"

using SurveyBitsData = std::map<std::string, bool>;
using SurveyStringData = std::map<std::string, std::string>;

class HatsService : public KeyedService {
 public:
  struct LaunchedSurvey {
    std::string trigger;
    SurveyBitsData product_specific_bits_data;
    SurveyStringData product_specific_string_data;
  };

  // Requests kept at most; later ones are refused.
  static constexpr size_t kMaxKeptSurveys = 16;

  HatsService();
  HatsService(const HatsService&) = delete;
  HatsService& operator=(const HatsService&) = delete;
  ~HatsService() override;

  // `success_callback` runs when the survey is offered, `failure_callback`
  // when it is not; either may be empty.
  void LaunchSurvey(const std::string& trigger, base::OnceClosure success_callback,
                    base::OnceClosure failure_callback,
                    const SurveyBitsData& product_specific_bits_data,
                    const SurveyStringData& product_specific_string_data);

  const std::vector<LaunchedSurvey>& launched_surveys() const { return launched_; }

 private:
  std::vector<LaunchedSurvey> launched_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<HatsService> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_HATS_HATS_SERVICE_H_
