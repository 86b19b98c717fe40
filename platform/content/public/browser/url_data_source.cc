/*
 * Keeps each browser context's data sources in a map attached to the context as user data, so they
 * are destroyed with it. Add() creates the map when first needed; Find() only looks.
 */
#include "content/public/browser/url_data_source.h"

#include <map>
#include <utility>

#include "base/supports_user_data.h"
#include "content/public/browser/browser_context.h"

namespace content {
namespace {

const char kURLDataSourcesKey[] = "content::URLDataSources";

struct URLDataSources : base::SupportsUserData::Data {
  // The transparent comparison lets Find() search with a string_view without building a string.
  std::map<std::string, std::unique_ptr<URLDataSource>, std::less<>> by_name;
};

}  // namespace

// static
URLDataSource* URLDataSource::Add(BrowserContext* context, std::unique_ptr<URLDataSource> source) {
  if (!context || !source) {
    return nullptr;
  }
  auto* sources = static_cast<URLDataSources*>(context->GetUserData(kURLDataSourcesKey));
  if (!sources) {
    auto made = std::make_unique<URLDataSources>();
    sources = made.get();
    context->SetUserData(kURLDataSourcesKey, std::move(made));
  }
  URLDataSource* raw = source.get();
  // Replacing an entry destroys the earlier source, so a pointer got for that name before is no
  // longer valid.
  sources->by_name[raw->GetSource()] = std::move(source);
  return raw;
}

// static
URLDataSource* URLDataSource::Find(BrowserContext* context, std::string_view name) {
  auto* sources =
      context ? static_cast<URLDataSources*>(context->GetUserData(kURLDataSourcesKey)) : nullptr;
  if (!sources) {
    return nullptr;
  }
  auto it = sources->by_name.find(name);
  return it == sources->by_name.end() ? nullptr : it->second.get();
}

}  // namespace content
