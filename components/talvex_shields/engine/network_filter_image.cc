/*
 * Turns fixed-size records into NetworkFilter objects one at a time. Get() looks in made_ and on a
 * miss calls Make(), which checks the record's kind, ranges and text indices before it reads any
 * pool, then resolves each text through checked_text(). A failure at either step leaves a null in
 * made_, and Get() answers with the shared unusable_. The index itself is not checked, so callers
 * must keep it below filter_count().
 */
#include "components/talvex_shields/engine/network_filter_image.h"

#include <utility>
#include <vector>

#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace image {

std::optional<std::string_view> checked_text(std::span<const char> strings,
                                             std::span<const TextRef> texts, uint32_t index) {
  if (index >= texts.size()) return std::nullopt;
  const TextRef& ref = texts[index];
  // The offset test must come first, or the subtraction could wrap. A 32-bit sum would wrap too:
  // offset 4294967295 plus size 2 gives 1, which would pass.
  if (ref.offset > strings.size() || ref.size > strings.size() - ref.offset) return std::nullopt;
  const std::string_view text(strings.data() + ref.offset, ref.size);
  if (validate_utf8(text)) return std::nullopt;
  return text;
}

const char* check_filter_record(const FilterTables& tables, const FilterRecord& filter) {
  const size_t texts = tables.texts.size();
  const size_t words = tables.words.size();
  if (filter.reserved != 0) return "a filter record has reserved bits set";
  // Make() casts the same stored byte to the enum without a test of its own, so unknown values
  // have to stop here.
  switch (static_cast<FilterPattern::Kind>(filter.pattern_kind)) {
    case FilterPattern::Kind::kEmpty:
      if (filter.pattern_texts.count != 0) return "an empty pattern holds texts";
      break;
    case FilterPattern::Kind::kSimple:
      if (filter.pattern_texts.count != 1) return "a simple pattern holds no single text";
      break;
    case FilterPattern::Kind::kAnyOf:
      break;
    default:
      return "a filter record has an unknown pattern kind";
  }
  if (!range_fits(filter.pattern_texts, texts)) return "pattern texts outside the text table";
  // A range whose bit is clear goes unchecked and may hold anything, so a reader must test the
  // same bit before using it.
  if ((filter.present & present::kDomains) && !range_fits(filter.domains, words)) {
    return "domains outside the word pool";
  }
  if ((filter.present & present::kNotDomains) && !range_fits(filter.not_domains, words)) {
    return "excluded domains outside the word pool";
  }
  for (auto [bit, text] : {std::pair{present::kHostname, filter.hostname},
                           std::pair{present::kModifierValue, filter.modifier_value},
                           std::pair{present::kTag, filter.tag},
                           std::pair{present::kRawLine, filter.raw_line}}) {
    if ((filter.present & bit) && text >= texts) return "a filter text outside the text table";
  }
  return nullptr;
}

}  // namespace image

NetworkFilterImage::NetworkFilterImage(std::shared_ptr<const void> storage,
                                       image::FilterTables tables)
    : storage_(std::move(storage)), tables_(tables) {
  unusable_.mask = mask::kBadfilter;
  // List entries carry the record's own mask, so a walk can reach this filter without testing the
  // mask above; the pattern without alternatives then has to refuse.
  unusable_.filter.kind = FilterPattern::Kind::kAnyOf;
}

NetworkFilterImage::~NetworkFilterImage() = default;

const NetworkFilter& NetworkFilterImage::Get(uint32_t index) const {
  // The null goes in before Make() runs, so a failed record is not tried again.
  auto [it, inserted] = made_.try_emplace(index);
  if (inserted) {
    if (std::optional<NetworkFilter> filter = Make(index)) {
      // The map owns a pointer, so a rehash does not move the filter that callers refer to.
      it->second = std::make_unique<const NetworkFilter>(std::move(*filter));
    }
  }
  return it->second ? *it->second : unusable_;
}

std::optional<NetworkFilter> NetworkFilterImage::Make(uint32_t index) const {
  const image::FilterRecord& record = tables_.filters[index];
  if (image::check_filter_record(tables_, record)) return std::nullopt;
  // Once false this stays false: a bad text yields an empty view and building goes on.
  bool sound = true;
  auto text = [&](uint32_t text_index) {
    std::optional<std::string_view> checked =
        image::checked_text(tables_.strings, tables_.texts, text_index);
    sound &= checked.has_value();
    return checked.value_or(std::string_view());
  };
  NetworkFilter filter;
  filter.mask = record.mask;
  filter.id = record.id;
  filter.filter.kind = static_cast<FilterPattern::Kind>(record.pattern_kind);
  if (record.pattern_texts.count > 0) {
    std::vector<std::string_view> texts;
    texts.reserve(record.pattern_texts.count);
    for (uint32_t i = 0; i < record.pattern_texts.count; ++i) {
      texts.push_back(text(record.pattern_texts.begin + i));
    }
    filter.filter.texts = CompactTextList(texts);
  }
  auto words = [&](const image::Range& range) {
    // subspan() needs a range inside the pool, which the record check proved only for ranges whose
    // bit is set.
    const std::span<const uint64_t> run = tables_.words.subspan(range.begin, range.count);
    return std::vector<uint64_t>(run.begin(), run.end());
  };
  const uint8_t has = record.present;
  if (has & image::present::kDomains) filter.options().opt_domains = words(record.domains);
  if (has & image::present::kNotDomains) filter.options().opt_not_domains = words(record.not_domains);
  if (has & image::present::kDomainsUnion) filter.options().opt_domains_union = record.domains_union;
  if (has & image::present::kNotDomainsUnion) {
    filter.options().opt_not_domains_union = record.not_domains_union;
  }
  if (has & image::present::kModifierValue) {
    filter.options().modifier_value = std::string(text(record.modifier_value));
  }
  if (has & image::present::kHostname) filter.hostname = text(record.hostname);
  if (has & image::present::kTag) filter.options().tag = std::string(text(record.tag));
  if (has & image::present::kRawLine) filter.options().raw_line = std::string(text(record.raw_line));
  // This must follow the last text() call, or a bad tag would pass as an empty one.
  if (!sound) return std::nullopt;
  return filter;
}

// Null entries count as full filters here. sizeof does not evaluate its operand, so an empty map
// is not dereferenced.
size_t NetworkFilterImage::EstimateMemoryUsage() const {
  // A made filter's own heap is left out, as the lists leave out theirs.
  return tables_.strings.size() + tables_.texts.size_bytes() + tables_.words.size_bytes() +
         tables_.filters.size_bytes() +
         made_.size() * (sizeof(NetworkFilter) + sizeof(*made_.begin()) + 2 * sizeof(void*));
}

}  // namespace adblock
