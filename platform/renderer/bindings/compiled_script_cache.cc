#include "renderer/bindings/compiled_script_cache.h"

#include <utility>

namespace script {
namespace {

bool SameKey(const CompiledScriptCache::Key& a, const CompiledScriptCache::Key& b) {
  return a.origin == b.origin && a.resource_name == b.resource_name &&
         a.full_parse == b.full_parse && a.internal == b.internal;
}

}  // namespace

CompiledScriptCache::CompiledScriptCache() = default;
CompiledScriptCache::~CompiledScriptCache() = default;

JS::Stencil* CompiledScriptCache::Find(const Key& key, std::string_view source) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (SameKey(it->key, key) && it->source == source) {
      entries_.splice(entries_.begin(), entries_, it);
      ++hits_;
      return entries_.front().stencil.get();
    }
  }
  return nullptr;
}

void CompiledScriptCache::Put(const Key& key, std::string_view source,
                              RefPtr<JS::Stencil> stencil) {
  if ((!key.internal && !Keeps(source)) || source.size() > kMaxBytes || !stencil) {
    return;
  }
  // One entry per key: a changed script replaces the old one.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (SameKey(it->key, key)) {
      bytes_ -= it->source.size();
      entries_.erase(it);
      break;
    }
  }
  entries_.push_front({key, std::string(source), std::move(stencil)});
  bytes_ += source.size();
  while (entries_.size() > kMaxEntries || bytes_ > kMaxBytes) {
    bytes_ -= entries_.back().source.size();
    entries_.pop_back();
  }
}

}  // namespace script
