/*
 * Flattens a ready filter engine into one byte buffer of tables joined by indices, and loads such
 * a buffer back so that most of its tables are read in place. Writing gathers filters, lists and
 * cosmetic rules into growing arrays, then lays them out behind a header and a directory. Loading
 * runs the other way: header, directory, choice of the memory the engine will stand on, cosmetic
 * rules, lists, tagged filters. Each stage relies on the checks of the one before it, and the
 * result is built in a local value, so a refused image leaves nothing half installed.
 */
#include "components/talvex_shields/engine/serialization/engine_image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/logging.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/filter_engine.h"

namespace adblock {

// Records and integers are copied to and from the image as raw memory, with no byte swapping
// anywhere, so the host's byte order has to be the image's.
static_assert(std::endian::native == std::endian::little,
              "the engine image is read in place as little-endian");

namespace image {
namespace {

// Indexed by the number of a Table, so the order here must follow that enum. ReadDirectory()
// divides by these sizes to refuse a table that ends in the middle of an element.
constexpr size_t kTableElementSize[kTableCount] = {
    1,                     // kStrings
    sizeof(TextRef),       // kTexts
    sizeof(uint64_t),      // kWords
    sizeof(FilterRecord),  // kFilters
    sizeof(BucketRecord),  // kSlots
    sizeof(EntryRecord),   // kEntries
    sizeof(uint32_t),      // kIndices
    sizeof(GroupRecord),   // kGroups
};

// The end of the directory rounded up to a multiple of 8, the alignment the first table needs. An
// end at 1003, for example, would give 1008.
constexpr size_t kTablesStart = (kImageHeaderSize + sizeof(ImageDirectory) + 7) / 8 * 8;

// --- Writing ---------------------------------------------------------------

class ImageWriter {
 public:
  uint32_t AddText(std::string_view text) {
    // Texts are views of the engine being written, alive for the whole
    // write; equal texts are stored once.
    auto [it, inserted] = text_index_.try_emplace(text, static_cast<uint32_t>(texts_.size()));
    // The index was taken from texts_.size() before the push, so it names the very entry added
    // here. The same holds for the offset, read before strings_ grows.
    if (inserted) {
      texts_.push_back({static_cast<uint32_t>(strings_.size()),
                        static_cast<uint32_t>(text.size())});
      strings_.append(text);
    }
    return it->second;
  }

  // Appends the whole run in one step, so it is contiguous, and returns its place counted in
  // words. An empty run gives a count of 0.
  Range AddWords(std::span<const uint64_t> words) {
    const Range range{static_cast<uint32_t>(words_.size()), static_cast<uint32_t>(words.size())};
    words_.insert(words_.end(), words.begin(), words.end());
    return range;
  }

  // Returns the filter's index in the record table. Filters are told apart by address, not by
  // content, so the engine's filters must stay where they are during the write.
  uint32_t AddFilter(const NetworkFilter& filter) {
    // A filter that several buckets hold is stored once and stays one
    // filter when loaded.
    auto [it, inserted] =
        filter_index_.try_emplace(&filter, static_cast<uint32_t>(filters_.size()));
    if (!inserted) return it->second;
    FilterRecord record;
    // The index promised above is filters_.size() as it was on entry. It stays right because
    // nothing before the final push_back adds to filters_.
    record.id = filter.id;
    record.mask = filter.mask;
    record.pattern_kind = static_cast<uint8_t>(filter.filter.kind);
    // Pattern texts must be consecutive in the text table, so they are
    // entered as new texts (not shared with equal ones).
    record.pattern_texts.begin = static_cast<uint32_t>(texts_.size());
    record.pattern_texts.count = static_cast<uint32_t>(filter.filter.texts.size());
    // No AddText() call may come between these pushes: a new text would land inside the run that
    // pattern_texts describes. The optional texts are therefore added only afterwards.
    for (std::string_view text : filter.filter.texts) {
      texts_.push_back({static_cast<uint32_t>(strings_.size()),
                        static_cast<uint32_t>(text.size())});
      strings_.append(text);
    }
    // The present bits tell an absent option from an empty one: an empty domain list sets its bit
    // with a count of 0, while no list leaves the bit clear.
    if (filter.opt_domains()) {
      record.present |= present::kDomains;
      record.domains = AddWords(*filter.opt_domains());
    }
    if (filter.opt_not_domains()) {
      record.present |= present::kNotDomains;
      record.not_domains = AddWords(*filter.opt_not_domains());
    }
    if (filter.opt_domains_union()) {
      record.present |= present::kDomainsUnion;
      record.domains_union = *filter.opt_domains_union();
    }
    if (filter.opt_not_domains_union()) {
      record.present |= present::kNotDomainsUnion;
      record.not_domains_union = *filter.opt_not_domains_union();
    }
    if (filter.modifier_value()) {
      record.present |= present::kModifierValue;
      record.modifier_value = AddText(*filter.modifier_value());
    }
    if (filter.hostname) {
      record.present |= present::kHostname;
      record.hostname = AddText(*filter.hostname);
    }
    if (filter.tag()) {
      record.present |= present::kTag;
      record.tag = AddText(*filter.tag());
    }
    if (filter.raw_line()) {
      record.present |= present::kRawLine;
      record.raw_line = AddText(*filter.raw_line());
    }
    filters_.push_back(record);
    return it->second;
  }

  ListRecord AddList(const NetworkFilterList& list) {
    ListRecord record;
    record.seed = list.key_seed();
    record.slots.begin = static_cast<uint32_t>(slots_.size());
    // Ranges are copied as the list has them, not shifted by record.entries.begin. With entries
    // beginning at 100, a stored range of {4, 2} still says 4, not 104.
    list.ForEachKeySlot([&](uint64_t key, const NetworkFilterList::EntryRange& range) {
      slots_.push_back({key, {range.begin, range.count}});
    });
    record.slots.count = static_cast<uint32_t>(slots_.size()) - record.slots.begin;
    // The fallback bucket lives in the list's own record rather than in the slot table, and
    // has_fallback tells a missing one from an empty one.
    if (const NetworkFilterList::Slot* fallback = list.fallback()) {
      record.has_fallback = 1;
      record.fallback = {fallback->value.begin, fallback->value.count};
    }
    record.entries.begin = static_cast<uint32_t>(entries_.size());
    // Entries keep the list's order, which the copied ranges depend on. AddFilter() may add
    // filters, words and texts in between but never entries, so the run stays contiguous.
    for (const NetworkFilterList::Entry& entry : list.entries()) {
      EntryRecord stored;
      stored.filter = AddFilter(list.FilterOf(entry));
      stored.prefilter = static_cast<uint8_t>(entry.prefilter);
      stored.prefilter_word = entry.prefilter_word;
      entries_.push_back(stored);
    }
    record.entries.count = static_cast<uint32_t>(entries_.size()) - record.entries.begin;
    record.pairs = AddWords(list.any_of_pairs());
    // Counts the keyed buckets only: 12 buckets of which one is the fallback give 11 keys.
    record.keys = static_cast<uint32_t>(list.bucket_count() - (list.fallback() ? 1 : 0));
    record.presence = AddWords(list.presence_words());
    record.presence_seed = list.presence_seed();
    return record;
  }

  Range AddIndices(std::span<const uint32_t> values) {
    const Range range{static_cast<uint32_t>(indices_.size()), static_cast<uint32_t>(values.size())};
    indices_.insert(indices_.end(), values.begin(), values.end());
    return range;
  }

  // Cosmetic texts go through AddText(), so they share storage with equal texts added for filters;
  // index runs and groups are appended to this writer's own tables.
  CosmeticDirectory AddCosmeticRules(const CosmeticRuleStore& store) {
    return write_cosmetic_tables(
        store, [this](std::string_view text) { return AddText(text); }, indices_, groups_);
  }

  // Takes the directory by value because the table places are filled in here, after the caller has
  // set the lists, the flags and the cosmetic part.
  std::vector<uint8_t> Finish(ImageDirectory directory) {
    std::vector<uint8_t> out(kTablesStart, 0);
    auto add_table = [&](Table table, const void* data, size_t bytes) {
      TableRecord& record = directory.tables[static_cast<size_t>(table)];
      record.offset = out.size();
      // The size leaves out the padding that follows. A 13-byte string table is recorded as 13 but
      // takes up 16 bytes, so the next table again starts on a multiple of 8.
      record.size = bytes;
      const auto* begin = static_cast<const uint8_t*>(data);
      out.insert(out.end(), begin, begin + bytes);
      out.resize((out.size() + 7) / 8 * 8, 0);
    };
    add_table(Table::kStrings, strings_.data(), strings_.size());
    add_table(Table::kTexts, texts_.data(), texts_.size() * sizeof(TextRef));
    add_table(Table::kWords, words_.data(), words_.size() * sizeof(uint64_t));
    add_table(Table::kFilters, filters_.data(), filters_.size() * sizeof(FilterRecord));
    add_table(Table::kSlots, slots_.data(), slots_.size() * sizeof(BucketRecord));
    add_table(Table::kEntries, entries_.data(), entries_.size() * sizeof(EntryRecord));
    add_table(Table::kIndices, indices_.data(), indices_.size() * sizeof(uint32_t));
    add_table(Table::kGroups, groups_.data(), groups_.size() * sizeof(GroupRecord));
    // Comes after the last table because the header stores the final size of the buffer.
    write_image_header(out);
    std::memcpy(out.data() + kImageHeaderSize, &directory, sizeof(directory));
    return out;
  }

 private:
  std::string strings_;
  std::vector<TextRef> texts_;
  // Knows only texts entered through AddText(). Pattern texts are not in it, so a later equal text
  // is stored a second time.
  std::unordered_map<std::string_view, uint32_t> text_index_;
  std::vector<uint64_t> words_;
  std::vector<FilterRecord> filters_;
  std::unordered_map<const NetworkFilter*, uint32_t> filter_index_;
  std::vector<BucketRecord> slots_;
  std::vector<EntryRecord> entries_;
  std::vector<uint32_t> indices_;
  std::vector<GroupRecord> groups_;
};

// --- Reading ---------------------------------------------------------------

// A checked view of one image.
class ImageReader {
 public:
  ImageReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  // Why the directory's tables cannot be used, or nothing.
  std::optional<std::string> ReadDirectory() {
    if (size_ < kTablesStart) return "the image is shorter than its directory";
    std::memcpy(&directory_, bytes_ + kImageHeaderSize, sizeof(directory_));
    if (directory_.reserved != 0 || (directory_.flags & ~kFlagOptimizations)) {
      return "unknown directory flags";
    }
    for (size_t t = 0; t < kTableCount; ++t) {
      const TableRecord& table = directory_.tables[t];
      // The order matters: offset > size_ is ruled out first, so size_ - table.offset cannot wrap
      // around. In an image of 1000 bytes, a table at 960 may hold at most 40. Comparing offset +
      // size instead could overflow.
      if (table.offset % 8 != 0 || table.offset < kTablesStart || table.offset > size_ ||
          table.size > size_ - table.offset || table.size % kTableElementSize[t] != 0) {
        return "table " + std::to_string(t) + " lies outside the image";
      }
    }
    return std::nullopt;
  }

  std::span<const uint8_t> BytesOf(Table table) const {
    const TableRecord& record = directory_.tables[static_cast<size_t>(table)];
    return std::span<const uint8_t>(bytes_ + record.offset, record.size);
  }

  template <typename T>
  std::span<const T> TableOf(Table table) const {
    const TableRecord& record = directory_.tables[static_cast<size_t>(table)];
    // The cast needs an aligned address, which comes from the 8-byte aligned bytes_ plus an offset
    // that is a multiple of 8. The division is exact because ReadDirectory() checked the element
    // size.
    return std::span<const T>(reinterpret_cast<const T*>(bytes_ + record.offset),
                              record.size / sizeof(T));
  }

  const ImageDirectory& directory() const { return directory_; }

 private:
  // Not owned: the buffer must outlive the reader and each span taken from it, and must be 8-byte
  // aligned for TableOf().
  const uint8_t* bytes_;
  size_t size_;
  ImageDirectory directory_;
};

DatLoadError ImageError(std::string problem) {
  DatLoadError error;
  error.kind = DatLoadError::Kind::kImage;
  error.problem = std::move(problem);
  return error;
}

}  // namespace

void write_image_header(std::span<uint8_t> image) {
  DCHECK_GE(image.size(), kImageHeaderSize);
  // Fields are placed by byte position: magic at 0, version at 4, zeros at 5 to 7, size at 8.
  // read_engine_image() checks the same positions.
  std::memcpy(image.data(), kEngineImageMagic, sizeof(kEngineImageMagic));
  image[4] = kEngineImageVersion;
  std::memset(image.data() + 5, 0, 3);
  const uint64_t size = image.size();
  std::memcpy(image.data() + 8, &size, sizeof(size));
}

}  // namespace image

bool is_engine_image(std::span<const uint8_t> buffer) {
  // The length is tested first, so an empty or shorter buffer answers false without being read.
  return buffer.size() >= sizeof(kEngineImageMagic) &&
         std::memcmp(buffer.data(), kEngineImageMagic, sizeof(kEngineImageMagic)) == 0;
}

std::vector<uint8_t> write_engine_image(const FilterEngine& engine) {
  using namespace image;
  ImageWriter writer;
  ImageDirectory directory;
  const NetworkBlocker& blocker = engine.blocker();
  // The position in this array is the list's number in the directory, so the order must match both
  // ImageList and the array in read_engine_image().
  const NetworkFilterList* lists[kImageListCount] = {
      &blocker.csp(),           &blocker.exceptions(), &blocker.importants(),
      &blocker.redirects(),     &blocker.param_removals(), &blocker.filters(),
      &blocker.generic_hide()};
  for (size_t i = 0; i < kImageListCount; ++i) directory.lists[i] = writer.AddList(*lists[i]);
  std::vector<uint32_t> tagged;
  tagged.reserve(blocker.tagged_filters_all().size());
  // A tagged filter that is the same object as one already written gets the index of that record;
  // otherwise a new record is added.
  for (const NetworkFilter& filter : blocker.tagged_filters_all()) {
    tagged.push_back(writer.AddFilter(filter));
  }
  directory.tagged_filters_all = writer.AddIndices(tagged);
  if (blocker.optimizations_enabled()) directory.flags |= kFlagOptimizations;

  // The cast gives null for a null pointer as well as for another kind of rule source, and both
  // are stored as an empty rule set.
  if (const auto* store = dynamic_cast<const CosmeticRuleStore*>(engine.cosmetic_rules())) {
    // The rules of a store that stands on an image are made into strings
    // first, and laid out anew.
    std::unique_ptr<CosmeticRuleStore> materialised;
    // This has to stay the last step that adds text. The writer's text index may hold views into
    // the materialised store, which is destroyed at the end of this block; Finish() reads only the
    // copied bytes.
    if (store->holds_image()) {
      materialised = store->Materialised();
      store = materialised.get();
    }
    directory.cosmetic = writer.AddCosmeticRules(*store);
  } else {
    directory.cosmetic = writer.AddCosmeticRules(CosmeticRuleStore());
  }
  return writer.Finish(directory);
}

std::variant<LoadedEngineImage, DatLoadError> read_engine_image(
    std::span<const uint8_t> buffer, std::shared_ptr<const void> owner) {
  using namespace image;
  // 1. The header.
  if (!is_engine_image(buffer) || buffer.size() < kImageHeaderSize) return DatLoadError{};
  // Tested before the reserved bytes and the size, so that an image of another version is reported
  // as such and not as a damaged one.
  if (buffer[4] != kEngineImageVersion) {
    DatLoadError error;
    error.kind = DatLoadError::Kind::kUnsupportedVersion;
    error.version = buffer[4];
    return error;
  }
  uint64_t size = 0;
  std::memcpy(&size, buffer.data() + 8, sizeof(size));
  if (buffer[5] || buffer[6] || buffer[7]) return ImageError("reserved header bytes set");
  if (size != buffer.size()) return ImageError("the image's size does not match its buffer");

  // 2. The tables are read in place; a buffer that is not 8-byte aligned is
  // copied first.
  std::unique_ptr<uint64_t[]> aligned;
  const uint8_t* bytes = buffer.data();
  if (reinterpret_cast<uintptr_t>(bytes) % 8 != 0) {
    // The caller's memory is not what gets read from here on, so holding its owner would be of no
    // use. With no owner, step 3 copies the kept tables, which lets this temporary copy go on
    // return.
    owner.reset();
    // Allocated as 64-bit words to get the alignment, with the byte count rounded up: 21 bytes
    // take 3 words.
    aligned.reset(new uint64_t[(buffer.size() + 7) / 8]);
    std::memcpy(aligned.get(), bytes, buffer.size());
    bytes = reinterpret_cast<const uint8_t*>(aligned.get());
  }
  ImageReader reader(bytes, buffer.size());
  if (std::optional<std::string> problem = reader.ReadDirectory()) return ImageError(*problem);
  const ImageDirectory& directory = reader.directory();

  // 3. The engine reads filters, the lists' key tables and cosmetic rules
  // from the tables in the buffer its owner keeps, else from its own copy of
  // them (each stays 8-byte aligned); the rest is only read while loading.
  constexpr Table kKept[] = {Table::kStrings, Table::kTexts,   Table::kWords, Table::kFilters,
                             Table::kIndices, Table::kGroups, Table::kSlots};
  // Parallel to kKept, so kept_table() takes a position in that list and not a Table value: the
  // slots are 6 here, though Table::kSlots is 4.
  const uint8_t* kept[std::size(kKept)];
  std::shared_ptr<const void> storage = std::move(owner);
  if (storage) {
    for (size_t i = 0; i < std::size(kKept); ++i) kept[i] = reader.BytesOf(kKept[i]).data();
  } else {
    size_t kept_words = 0;
    // Each table is rounded up to whole words by itself, as in the copy loop below, so tables of
    // 13 and 16 bytes take 2 + 2 words and the second starts at word 2.
    for (Table table : kKept) kept_words += (reader.BytesOf(table).size() + 7) / 8;
    std::shared_ptr<uint64_t[]> copy(new uint64_t[std::max<size_t>(kept_words, 1)]);
    size_t at = 0;
    for (size_t i = 0; i < std::size(kKept); ++i) {
      const std::span<const uint8_t> table = reader.BytesOf(kKept[i]);
      std::memcpy(copy.get() + at, table.data(), table.size());
      kept[i] = reinterpret_cast<const uint8_t*>(copy.get() + at);
      at += (table.size() + 7) / 8;
    }
    // Shares ownership with the array while exposing an untyped pointer, so the memory is still
    // released as an array when the last holder goes.
    storage = std::shared_ptr<const void>(copy, copy.get());
  }
  // The pointer argument only selects T and is never read. Sizes come from the directory in both
  // cases, because a copied table is as long as its source.
  auto kept_table = [&]<typename T>(size_t i, const T*) {
    return std::span<const T>(reinterpret_cast<const T*>(kept[i]),
                              reader.BytesOf(kKept[i]).size() / sizeof(T));
  };
  const FilterTables filters{kept_table(0, static_cast<const char*>(nullptr)),
                             kept_table(1, static_cast<const TextRef*>(nullptr)),
                             kept_table(2, static_cast<const uint64_t*>(nullptr)),
                             kept_table(3, static_cast<const FilterRecord*>(nullptr))};
  // A filter record, a text and a cosmetic value are checked when they are
  // first read.
  const auto slots = kept_table(6, static_cast<const BucketRecord*>(nullptr));
  // Spans the image itself, not the kept storage, so it may be gone once this function returns;
  // the same goes for indices.
  const auto entries = reader.TableOf<EntryRecord>(Table::kEntries);
  const auto indices = reader.TableOf<uint32_t>(Table::kIndices);
  // subspan() does no checking of its own, so the range has to be proved to fit first.
  if (!range_fits(directory.tagged_filters_all, indices.size())) {
    return ImageError("the tagged filters lie outside the index table");
  }
  const std::span<const uint32_t> tagged =
      indices.subspan(directory.tagged_filters_all.begin, directory.tagged_filters_all.count);
  // Lets the loop in step 5 pass these indices to Make() and record() knowing that each names a
  // record in the table.
  for (uint32_t filter : tagged) {
    if (filter >= filters.filters.size()) return ImageError("a tagged filter names no record");
  }

  // 4. The cosmetic rules stand on the image too.
  LoadedEngineImage loaded;
  {
    const CosmeticTables tables{filters.strings, filters.texts,
                                kept_table(4, static_cast<const uint32_t*>(nullptr)),
                                kept_table(5, static_cast<const GroupRecord*>(nullptr))};
    std::string problem;
    std::unique_ptr<const CosmeticRuleImage> rules =
        CosmeticRuleImage::Load(storage, tables,
                                directory.cosmetic, &problem, &loaded.dropped_rules);
    if (!rules) return ImageError(problem);
    loaded.cosmetic = std::make_unique<CosmeticRuleStore>();
    loaded.cosmetic->AdoptImage(std::move(rules));
    loaded.cosmetic->PrepareQueries();
  }

  // 5. The lists stand on the image; the tagged filters are made now (the
  // tagged list is rebuilt from them).
  auto filter_image = std::make_shared<const NetworkFilterImage>(storage, filters);
  NetworkFilterList* const lists[kImageListCount] = {
      &loaded.lists.csp,          &loaded.lists.exceptions,     &loaded.lists.importants,
      &loaded.lists.redirects,    &loaded.lists.param_removals, &loaded.lists.filters,
      &loaded.lists.generic_hide};
  // Position i picks both the directory's record and the destination, and the first list that
  // fails refuses the whole image.
  for (size_t i = 0; i < kImageListCount; ++i) {
    std::string problem;
    std::optional<NetworkFilterList> list = NetworkFilterList::FromImage(
        filter_image, directory.lists[i], slots, entries, filters.words, &problem);
    if (!list) return ImageError(problem);
    *lists[i] = std::move(*list);
  }
  loaded.lists.tagged_filters_all.reserve(tagged.size());
  for (uint32_t filter : tagged) {
    std::optional<NetworkFilter> made = filter_image->Make(filter);
    if (!made) {
      // Make() says only that it failed, so the record is checked again to find the reason. If the
      // record itself passes, its text is reported instead. Unlike filters made on demand, a bad
      // tagged filter refuses the image.
      const char* problem = check_filter_record(filters, filter_image->record(filter));
      return ImageError(problem ? problem : "a tagged filter's text is unsound");
    }
    loaded.lists.tagged_filters_all.push_back(std::move(*made));
  }
  loaded.optimization = (directory.flags & kFlagOptimizations) ? ListOptimization::kOn
                                                               : ListOptimization::kOff;
  return loaded;
}

}  // namespace adblock
