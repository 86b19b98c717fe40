/*
 * Turns stored usage counts and times into a score that decides which palette entries come first.
 * RecordUse writes a count and time under a hashed title and then trims the stored dictionary;
 * Score reads the same record back through the same key. RankPaletteEntries combines that score
 * with each entry's match score. Times are compared as microseconds since 1601, with saturating
 * arithmetic so that odd stored values cannot overflow.
 */
#include "browser/ui/commander/command_frecency.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace commander {
namespace {

constexpr char kVisitCount[] = "visit_count";
constexpr char kLastVisit[] = "last_visit";
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// Microseconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochOffset = 11644473600000000;
// One minute in microseconds, the age at which recency has fallen to one half.
constexpr int64_t kRecencyUnit = 60000000;

int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t result;
  if (__builtin_add_overflow(a, b, &result)) {
    // A sum overflows only when both operands share a sign, so the sign of b tells which end was
    // passed.
    return b > 0 ? kMax : kMin;
  }
  return result;
}

int64_t SaturatedSub(int64_t a, int64_t b) {
  int64_t result;
  if (__builtin_sub_overflow(a, b, &result)) {
    return b < 0 ? kMax : kMin;
  }
  return result;
}

// A stored "last_visit" (ms since the Unix epoch) in microseconds since
// 1601, saturated.
int64_t InternalTime(double last_visit_ms) {
  if (std::isnan(last_visit_ms)) {
    return 0;
  }
  const double us = last_visit_ms * 1000;
  int64_t value;
  // Casting an out-of-range double to int64_t is undefined, so the limits are tested first. kMax
  // rounds up to 2^63 as a double, hence >=.
  if (us >= static_cast<double>(kMax)) {
    value = kMax;
  } else if (us <= static_cast<double>(kMin)) {
    value = kMin;
  } else {
    value = static_cast<int64_t>(us);
  }
  // Saturated values stay at the limit, since shifting kMin by the offset would make it look like
  // an ordinary time.
  if (value == kMax || value == kMin) {
    return value;
  }
  return SaturatedAdd(value, kUnixEpochOffset);
}

int64_t NowInternal() {
  return base::Time::Now().ToDeltaSinceWindowsEpoch().InMicroseconds();
}

// An age of exactly kMaxAge still counts as recent. A time in the future gives a negative age and
// is never too old.
bool IsTooOld(int64_t last, int64_t now) {
  return SaturatedSub(now, last) > CommandFrecency::kMaxAge.InMicroseconds();
}

// The least recently used records go first, and any past the age bound.
void EnforceBounds(base::Value::Dict& records, int64_t now) {
  // Keys are copied out first because removing from the dictionary while iterating over it would
  // invalidate the iterator. With 257 records the excess is 1, so the oldest goes whatever its
  // age; the rest go only if too old.
  std::vector<std::pair<int64_t, std::string>> by_time;
  for (const auto [key, value] : records) {
    const base::Value::Dict* record = value.GetIfDict();
    const double last = record ? record->FindDouble(kLastVisit).value_or(0) : 0;
    by_time.emplace_back(InternalTime(last), key);
  }
  std::sort(by_time.begin(), by_time.end());
  size_t excess = by_time.size() > CommandFrecency::kMaxRecords
                      ? by_time.size() - CommandFrecency::kMaxRecords
                      : 0;
  for (const auto& [time, key] : by_time) {
    if (excess > 0) {
      records.Remove(key);
      --excess;
    } else if (IsTooOld(time, now)) {
      records.Remove(key);
    }
  }
}

bool RanksBefore(const PrefService* prefs, const std::unique_ptr<PaletteEntry>& a,
                 const std::unique_ptr<PaletteEntry>& b) {
  // The 0.5 keeps unused entries ranked by match score instead of all falling to zero. One use
  // just now scores 1, giving a factor of 1.5, so an unused entry needs three times the match
  // score to draw level.
  const double key_a = (CommandFrecency::Score(prefs, *a) + 0.5) * a->score;
  const double key_b = (CommandFrecency::Score(prefs, *b) + 0.5) * b->score;
  if (std::abs(key_a - key_b) < 0.001) {
    return a->title < b->title;
  }
  return key_a > key_b;
}

}  // namespace

std::string CommandFrecency::KeyForTitle(const std::u16string& title) {
  const std::string utf8 = base::UTF16ToUTF8(title);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), digest);
  static const char kHex[] = "0123456789abcdef";
  std::string key;
  // Half the digest tells titles apart well enough for ranking.
  for (int i = 0; i < 16; ++i) {
    key += kHex[digest[i] >> 4];
    key += kHex[digest[i] & 0xF];
  }
  return key;
}

void CommandFrecency::RecordUse(PrefService* prefs, const PaletteEntry& entry) {
  ScopedDictPrefUpdate update(prefs, kCommandFrecenciesPref);
  const std::string key = KeyForTitle(entry.title);
  base::Value::Dict* record = update->FindDict(key);
  if (!record) {
    record = update->Set(key, base::Value::Dict())->GetIfDict();
  }
  const int count = record->FindInt(kVisitCount).value_or(0);
  record->Set(kVisitCount, count + 1);
  record->Set(kLastVisit, base::Time::Now().InMillisecondsFSinceUnixEpoch());
  EnforceBounds(*update, NowInternal());
}

double CommandFrecency::Score(const PrefService* prefs, const PaletteEntry& entry) {
  // 1.
  const base::Value::Dict* record =
      prefs->GetDict(kCommandFrecenciesPref).FindDict(KeyForTitle(entry.title));
  if (!record) {
    return 0;
  }
  const int count = record->FindInt(kVisitCount).value_or(0);
  const int64_t last = InternalTime(record->FindDouble(kLastVisit).value_or(0));
  const int64_t now = NowInternal();
  // A missing time reads as 1970 and so is too old. Rejecting counts below 1 also keeps pow from a
  // negative base, which would give NaN.
  if (count <= 0 || IsTooOld(last, now)) {
    return 0;
  }
  // 2., 3. A record dated in the future (a clock set back, a hand-edited
  // profile) counts as used just now: a negative age would give an
  // infinite score at minus one unit and negative ones beyond.
  const int64_t delta = std::max<int64_t>(0, SaturatedSub(now, last));
  const int64_t d = SaturatedAdd(delta, kRecencyUnit);
  const double recency =
      (d == kMax || d == kMin) ? 0 : static_cast<double>(kRecencyUnit) / static_cast<double>(d);
  // 4.
  return std::pow(static_cast<double>(count), 1.15) * recency;
}

void RankPaletteEntries(const PrefService* prefs, PaletteEntries& entries, size_t limit) {
  const auto ranks_before = [prefs](const std::unique_ptr<PaletteEntry>& a,
                                    const std::unique_ptr<PaletteEntry>& b) {
    return RanksBefore(prefs, a, b);
  };
  const size_t m = std::min(entries.size(), limit);
  if (m == 0) {
    return;
  }
  // 1. A heap whose top is the worst of the kept entries.
  std::make_heap(entries.begin(), entries.begin() + m, ranks_before);
  // 2.
  for (size_t i = m; i < entries.size(); ++i) {
    // pop_heap moves the worst kept entry to m - 1, where the swap trades it for the better one.
    // Displaced entries stay in the vector beyond the first m, in no particular order.
    if (ranks_before(entries[i], entries.front())) {
      std::pop_heap(entries.begin(), entries.begin() + m, ranks_before);
      std::swap(entries[m - 1], entries[i]);
      std::push_heap(entries.begin(), entries.begin() + m, ranks_before);
    }
  }
  // 3.
  std::sort_heap(entries.begin(), entries.begin() + m, ranks_before);
}

}  // namespace commander
