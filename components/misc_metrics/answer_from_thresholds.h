// Usage metrics report answers, not raw values: the number of thresholds of
// the metric's fixed list that lie below the measured value.
#ifndef COMPONENTS_MISC_METRICS_ANSWER_FROM_THRESHOLDS_H_
#define COMPONENTS_MISC_METRICS_ANSWER_FROM_THRESHOLDS_H_

#include <cstdint>
#include <initializer_list>

namespace misc_metrics {

constexpr int AnswerFromThresholds(int64_t value, std::initializer_list<int64_t> thresholds) {
  int answer = 0;
  for (int64_t threshold : thresholds) {
    answer += threshold < value;
  }
  return answer;
}

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_ANSWER_FROM_THRESHOLDS_H_
