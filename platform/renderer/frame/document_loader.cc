#include "renderer/frame/document_loader.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "net/base/net_errors.h"
#include "net/http/http_util.h"
#include "renderer/canvas/canvas_2d.h"
#include "renderer/dom/style_sheet.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/frame/svg_image.h"
#include "renderer/frame/text_decoding.h"
#include "url/origin.h"
#include "url/url_constants.h"

namespace content {
namespace {

std::string Lower(std::string_view text) {
  return base::ToLowerASCII(base::TrimWhitespaceASCII(text, base::TRIM_ALL));
}

std::string AttributeOr(const dom::Element& element, std::string_view name,
                        std::string_view fallback = "") {
  const std::string* value = element.GetAttribute(name);
  return value ? *value : std::string(fallback);
}

// The space-separated tokens of a `rel` attribute, lower-cased.
std::vector<std::string> RelTokens(const dom::Element& link) {
  return base::SplitString(Lower(AttributeOr(link, "rel")), " \t\n\f\r",
                           base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
}

bool HasToken(const std::vector<std::string>& tokens, std::string_view token) {
  for (const std::string& candidate : tokens) {
    if (candidate == token) {
      return true;
    }
  }
  return false;
}

// A `<link>` whose load is a module preload (a preload of a script is not).
bool IsModulePreload(const dom::Element& link) {
  const std::vector<std::string> rel = RelTokens(link);
  return HasToken(rel, "modulepreload") && !HasToken(rel, "preload") &&
         !HasToken(rel, "stylesheet");
}

// The load a `<link rel=preload as=...>` is for.
ResourceType PreloadType(std::string_view as) {
  const std::string kind = Lower(as);
  if (kind == "script") return ResourceType::kScript;
  if (kind == "style") return ResourceType::kStylesheet;
  if (kind == "image") return ResourceType::kImage;
  if (kind == "font") return ResourceType::kFontResource;
  if (kind == "fetch") return ResourceType::kXhr;
  if (kind == "audio" || kind == "video" || kind == "track") return ResourceType::kMedia;
  return ResourceType::kSubResource;
}

// Image types a `<picture>` source may name that this renderer takes.
bool IsSupportedImageType(std::string_view type) {
  const std::string kind = Lower(type);
  return kind.empty() || kind == "image/png" || kind == "image/jpeg" || kind == "image/gif" ||
         kind == "image/webp" || kind == "image/avif" || kind == "image/svg+xml" ||
         kind == "image/x-icon";
}

}  // namespace

bool DocumentLoader::IsLoadable(const GURL& url) const {
  // The web's schemes, data: URLs, and an internal page's own resources.
  return url.is_valid() &&
         (url.SchemeIsHTTPOrHTTPS() || url.SchemeIs(url::kDataScheme) ||
          (!url::Origin::Create(document_url_).opaque() &&
           url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(document_url_))));
}

DocumentLoader::DocumentLoader(dom::Document* document, const GURL& document_url,
                               ResourceFetcher* fetcher, Delegate* delegate)
    : document_(document),
      document_url_(document_url),
      fetcher_(fetcher),
      delegate_(delegate),
      module_loader_(document_url, fetcher, delegate) {
  CollectElements(document_.get(), parsed_elements_);
  base_url_ = ComputeBaseURL();
  document_->AddObserver(this);
}

// static
void DocumentLoader::CollectElements(dom::Node* root,
                                     std::vector<scoped_refptr<dom::Element>>& out) {
  // Tree order; a template's content is inert and is not entered.
  dom::Node* node = root;
  while (node) {
    dom::Element* element = node->AsElement();
    if (element) {
      out.push_back(element);
    }
    dom::Node* next = element && element->HasTag("template") ? nullptr : node->FirstChild();
    while (!next && node && node != root) {
      next = node->NextSibling();
      if (!next) {
        node = node->parent();
      }
    }
    node = next;
  }
}

DocumentLoader::~DocumentLoader() {
  document_->RemoveObserver(this);
}

GURL DocumentLoader::ComputeBaseURL() const {
  for (dom::Node* node = document_->FirstChild(); node; node = node->NextInTree(document_.get())) {
    dom::Element* element = node->AsElement();
    if (element && element->HasTag("base")) {
      if (const std::string* href = element->GetAttribute("href")) {
        GURL base = document_url_.Resolve(*href);
        if (base.is_valid()) {
          return base;
        }
      }
    }
  }
  return document_url_;
}

// static
std::string DocumentLoader::PickSrcsetCandidate(std::string_view srcset, std::string_view src) {
  std::string first;
  bool only_densities = true;
  for (const std::string& candidate : base::SplitString(srcset, ",", base::TRIM_WHITESPACE,
                                                        base::SPLIT_WANT_NONEMPTY)) {
    std::vector<std::string> parts = base::SplitString(
        candidate, " \t\n\f\r", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    if (parts.empty()) {
      continue;
    }
    if (first.empty()) {
      first = parts[0];
    }
    if (parts.size() == 1 || Lower(parts[1]) == "1x") {
      return parts[0];
    }
    only_densities = only_densities && !parts[1].empty() && Lower(parts[1]).back() == 'x';
  }
  // An image's own src is the 1x candidate of a set of densities that has
  // none (this screen is 1x).
  if (only_densities && !src.empty()) {
    return std::string(src);
  }
  return first;
}

bool DocumentLoader::InTemplate(const dom::Element& element) {
  for (dom::Element* ancestor = element.ParentElement(); ancestor;
       ancestor = ancestor->ParentElement()) {
    if (ancestor->HasTag("template")) {
      return true;
    }
  }
  return false;
}

std::optional<DocumentLoader::ElementLoad> DocumentLoader::LoadOf(dom::Element& element) const {
  const GURL& base = base_url_;
  auto resolve = [&base](std::string_view reference) {
    const std::string trimmed(base::TrimWhitespaceASCII(reference, base::TRIM_ALL));
    return trimmed.empty() ? GURL() : base.Resolve(trimmed);
  };
  ElementLoad load;
  if (element.HasTag("img") || (element.HasTag("input") && Lower(AttributeOr(element, "type")) == "image")) {
    load.type = ResourceType::kImage;
    std::string reference;
    // A <picture>'s first source that fits comes before the image's own.
    dom::Element* parent = element.ParentElement();
    if (element.HasTag("img") && parent && parent->HasTag("picture")) {
      for (dom::Element* source = parent->FirstElementChild(); source && source != &element;
           source = source->NextElementSibling()) {
        if (source->HasTag("source") && !source->HasAttribute("media") &&
            IsSupportedImageType(AttributeOr(*source, "type"))) {
          reference = PickSrcsetCandidate(AttributeOr(*source, "srcset"), "");
          if (!reference.empty()) {
            break;
          }
        }
      }
    }
    if (reference.empty() && element.HasTag("img")) {
      const std::string src = AttributeOr(element, "src");
      reference = PickSrcsetCandidate(AttributeOr(element, "srcset"),
                                      base::TrimWhitespaceASCII(src, base::TRIM_ALL));
    }
    if (reference.empty()) {
      reference = AttributeOr(element, "src");
    }
    load.url = resolve(reference);
  } else if (!element.IsConnected() &&
             !(element.HasTag("link") && element.IsShadowIncludingConnected())) {
    // Only images load while out of the document (and a shadow tree's
    // style sheets while its host is in it).
    return std::nullopt;
  } else if (element.HasTag("link")) {
    const std::vector<std::string> rel = RelTokens(element);
    if (HasToken(rel, "stylesheet") && !HasToken(rel, "alternate")) {
      load.type = ResourceType::kStylesheet;
    } else if (!element.IsConnected()) {
      return std::nullopt;
    } else if (HasToken(rel, "preload")) {
      load.type = PreloadType(AttributeOr(element, "as"));
    } else if (HasToken(rel, "modulepreload")) {
      load.type = ResourceType::kScript;
    } else if (HasToken(rel, "icon") || HasToken(rel, "apple-touch-icon")) {
      load.type = ResourceType::kFavicon;
    } else if (HasToken(rel, "prefetch")) {
      load.type = ResourceType::kPrefetch;
    } else {
      return std::nullopt;
    }
    load.url = resolve(AttributeOr(element, "href"));
  } else if (element.HasTag("iframe") || element.HasTag("frame")) {
    load.child_frame = true;
    // An iframe's srcdoc comes before the src; a frame without either
    // shows an empty document.
    const std::string src(base::TrimWhitespaceASCII(AttributeOr(element, "src"), base::TRIM_ALL));
    load.url = element.HasTag("iframe") && element.HasAttribute("srcdoc")
                   ? GURL(url::kAboutSrcdocURL)
               : src.empty()                  ? GURL(url::kAboutBlankURL)
                                              : resolve(src);
  } else if (element.HasTag("video") || element.HasTag("audio")) {
    if (Lower(AttributeOr(element, "preload")) == "none") {
      return std::nullopt;
    }
    load.type = ResourceType::kMedia;
    std::string reference = AttributeOr(element, "src");
    for (dom::Element* source = element.FirstElementChild(); reference.empty() && source;
         source = source->NextElementSibling()) {
      if (source->HasTag("source")) {
        reference = AttributeOr(*source, "src");
      }
    }
    load.url = resolve(reference);
  } else if (element.HasTag("object")) {
    load.type = ResourceType::kObject;
    load.url = resolve(AttributeOr(element, "data"));
  } else if (element.HasTag("embed")) {
    load.type = ResourceType::kObject;
    load.url = resolve(AttributeOr(element, "src"));
  } else {
    return std::nullopt;
  }
  // A frame may also show one of the browser's untrusted pages: the
  // browser decides where they may show.
  if (!IsLoadable(load.url) &&
      !(load.child_frame && load.url.is_valid() &&
        (load.url.SchemeIs("redoze-untrusted") || load.url.spec() == url::kAboutBlankURL ||
         load.url.spec() == url::kAboutSrcdocURL))) {
    if (!load.child_frame) {
      return std::nullopt;
    }
    load.unreachable_frame = true;
  }
  return load;
}

// static
bool DocumentLoader::MayLoad(const dom::Element& element) {
  for (std::string_view tag : {"img", "input", "link", "iframe", "frame", "video", "audio",
                               "object", "embed", "script"}) {
    if (element.HasTag(tag)) {
      return true;
    }
  }
  return false;
}

void DocumentLoader::MaybeLoad(dom::Element* element, TemplateCheck check) {
  // A template's content is inert: nothing in it loads. (Subtree walks
  // skip templates themselves; a single element asks its ancestors, only
  // when it is of a kind that loads: the walk is as long as the tree is
  // deep.)
  if (!MayLoad(*element) || (check == TemplateCheck::kAncestors && InTemplate(*element))) {
    return;
  }
  if (element->HasTag("script")) {
    if (started_ && element->IsConnected()) {
      StartInsertedScript(element);
    }
    return;
  }
  // A video's poster is an image of its own.
  if (element->HasTag("video") && element->IsConnected()) {
    const std::string poster(
        base::TrimWhitespaceASCII(AttributeOr(*element, "poster"), base::TRIM_ALL));
    const GURL poster_url = poster.empty() ? GURL() : base_url_.Resolve(poster);
    if (IsLoadable(poster_url) && available_images_.insert(poster_url).second) {
      fetcher_->Load({.url = poster_url,
                      .type = ResourceType::kImage,
                      .initiator_node_id = element->dom_node_id(),
                      .timing_initiator_type = "video"},
                     base::BindOnce([](ResourceFetcher::Response) {}));
    }
  }
  std::optional<ElementLoad> load = LoadOf(*element);
  if (!load) {
    if (element->HasTag("img") && element->image_request()) {
      // Its source went, or names nothing loadable: no image now (broken
      // for a source given).
      const bool given = !AttributeOr(*element, "src").empty() ||
                         !AttributeOr(*element, "srcset").empty();
      element->SetImageRequest(
          {.state = given ? dom::Element::ImageRequest::State::kBroken
                          : dom::Element::ImageRequest::State::kUnavailable});
      loaded_.erase(element);
    }
    return;
  }
  auto [it, inserted] = loaded_.emplace(element, load->url);
  if (!inserted) {
    if (it->second == load->url) {
      return;  // loaded (or loading) that URL already
    }
    it->second = load->url;
  } else {
    loaded_elements_.push_back(element);
    load->script_insertion = !taking_up_parsed_;
  }
  StartElementLoad(element, *load);
}

void DocumentLoader::StartElementLoad(dom::Element* element, const ElementLoad& load) {
  std::unique_ptr<base::ScopedClosureRunner> delay = delegate_->DelayLoadEvent();
  if (load.unreachable_frame) {
    // Its navigation ends at once, and an iframe's element fires load
    // however its navigation ended (never error).
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&DocumentLoader::OnElementLoaded, weak_factory_.GetWeakPtr(),
                                  scoped_refptr<dom::Element>(element), std::move(delay),
                                  ResourceFetcher::Response{.status = 200}));
    return;
  }
  if (load.child_frame && load.script_insertion && load.url.spec() == url::kAboutBlankURL) {
    // An empty frame a script inserts has loaded by the time the insertion
    // returns: its element's load event fires there and then (editors add
    // their load listener after the insertion and wait for the document
    // they give the frame next, a srcdoc).
    delegate_->CreateChildFrame(load.url, element, base::DoNothing());
    OnElementLoaded(element, std::move(delay), ResourceFetcher::Response{.status = 200});
    return;
  }
  if (load.child_frame) {
    // The element's load event, and the document's, wait for the child
    // frame's document to load.
    delegate_->CreateChildFrame(
        load.url, element,
        base::BindOnce(&DocumentLoader::OnElementLoaded, weak_factory_.GetWeakPtr(),
                       scoped_refptr<dom::Element>(element), std::move(delay),
                       ResourceFetcher::Response{.status = 200}));
    return;
  }
  if (load.type == ResourceType::kImage) {
    element->SetImageRequest({.url = load.url.spec()});
    // An <img crossorigin> is fetched in CORS mode.
    ImageCorsMode mode = ImageCorsMode::kNoCors;
    if (const std::string* cors = element->HasTag("img") ? element->GetAttribute("crossorigin")
                                                         : nullptr) {
      mode = Lower(*cors) == "use-credentials" ? ImageCorsMode::kUseCredentials
                                               : ImageCorsMode::kAnonymous;
    }
    const ImageKey key{mode, load.url};
    if (auto known = image_sizes_.find(key); known != image_sizes_.end()) {
      // In the document's list of available images: no second request.
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(&DocumentLoader::FinishImage, weak_factory_.GetWeakPtr(),
                                    scoped_refptr<dom::Element>(element), load.url,
                                    known->second, std::move(delay)));
      return;
    }
    // Loading already: it ends with that load.
    std::vector<WaitingImage>& waiting = waiting_images_[key];
    waiting.push_back({element, std::move(delay)});
    if (waiting.size() > 1) {
      return;
    }
    available_images_.insert(load.url);
    if (load.url.SchemeIs(url::kBlobScheme)) {
      // An object URL: its Blob's bytes, from the page's world (nothing
      // goes to the network); a URL that names none fails as a load.
      std::optional<std::string> bytes = delegate_->ObjectUrlBytes(load.url);
      ResourceFetcher::Response response{.status = bytes ? 200 : 0, .url = load.url};
      response.net_error = bytes ? 0 : net::ERR_FILE_NOT_FOUND;
      response.body = std::move(bytes).value_or(std::string());
      response.url_list = {load.url};
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(&DocumentLoader::OnImageLoaded, weak_factory_.GetWeakPtr(),
                                    key, std::move(response)));
      return;
    }
    ResourceFetcher::Request request{.url = load.url,
                                     .type = load.type,
                                     .initiator_node_id = element->dom_node_id(),
                                     .timing_initiator_type =
                                         element->HasTag("input") ? "input" : "img"};
    const url::Origin origin = url::Origin::Create(document_url_);
    if (mode != ImageCorsMode::kNoCors && !url::Origin::Create(load.url).IsSameOriginWith(origin)) {
      request.headers["Origin"] = origin.Serialize();
    }
    fetcher_->Load(std::move(request),
                   base::BindOnce(&DocumentLoader::OnImageLoaded, weak_factory_.GetWeakPtr(),
                                  key));
    return;
  }
  if (load.type == ResourceType::kScript && element->HasTag("link") &&
      IsModulePreload(*element)) {
    // A module preload: the graph waits in the module map for the script
    // that imports it. Only for scripts (no worklets or workers here).
    const std::string as = Lower(AttributeOr(*element, "as"));
    if (as.empty() || as == "script") {
      module_loader_.FetchExternalTree(
          load.url, element->dom_node_id(),
          base::BindOnce(&DocumentLoader::OnModulePreloaded, weak_factory_.GetWeakPtr(),
                         scoped_refptr<dom::Element>(element), std::move(delay)));
    } else {
      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(&DocumentLoader::OnModulePreloaded,
                                    weak_factory_.GetWeakPtr(),
                                    scoped_refptr<dom::Element>(element), std::move(delay),
                                    std::nullopt));
    }
    return;
  }
  if (load.type == ResourceType::kStylesheet && element->HasTag("link")) {
    auto resume_scripts = std::make_unique<base::ScopedClosureRunner>();
    if (taking_up_parsed_) {
      ++script_blocking_sheets_;
      resume_scripts->ReplaceClosure(base::BindOnce(&DocumentLoader::OnScriptBlockingSheetDone,
                                                    weak_factory_.GetWeakPtr()));
    }
    fetcher_->Load(
        {.url = load.url, .type = load.type, .initiator_node_id = element->dom_node_id()},
        base::BindOnce(&DocumentLoader::OnStyleSheetLoaded, weak_factory_.GetWeakPtr(),
                       scoped_refptr<dom::Element>(element), load.url, std::move(resume_scripts),
                       std::move(delay)));
    return;
  }
  fetcher_->Load({.url = load.url, .type = load.type, .initiator_node_id = element->dom_node_id()},
                 base::BindOnce(&DocumentLoader::OnElementLoaded, weak_factory_.GetWeakPtr(),
                                scoped_refptr<dom::Element>(element), std::move(delay)));
}

void DocumentLoader::OnStyleSheetLoaded(
    scoped_refptr<dom::Element> link, GURL url,
    std::unique_ptr<base::ScopedClosureRunner> resume_scripts,
    std::unique_ptr<base::ScopedClosureRunner> delay, ResourceFetcher::Response response) {
  auto current = loaded_.find(link.get());
  if (current == loaded_.end() || current->second != url) {
    // The link asks for another sheet now; that load fires its events.
    return;
  }
  const bool applies = StyleSheetApplies(url, response);
  scoped_refptr<dom::StyleSheet> sheet =
      applies ? dom::StyleSheet::Parse(StyleSheetText(std::move(response)),
                                       dom::StyleSheet::Origin::kAuthor)
              : nullptr;
  if (sheet) {
    sheet->set_location(url.spec(), 0);
    LoadImports(sheet, url, 0, link->dom_node_id());
  }
  link->SetLinkedStyleSheet(std::move(sheet));
  delegate_->FireElementEvent(link.get(), applies ? "load" : "error");
}

bool DocumentLoader::StyleSheetApplies(const GURL& url, const ResourceFetcher::Response& response) {
  // Only CSS applies (as browsers check strictly); an empty type from the
  // page's own origin is taken as CSS.
  const std::string mime_type = Lower(std::string(
      base::TrimWhitespaceASCII(response.mime_type.substr(0, response.mime_type.find(';')),
                                base::TRIM_ALL)));
  const bool same_origin = url::Origin::Create(url).IsSameOriginWith(
      url::Origin::Create(document_url_));
  if (!response.ok()) {
    return false;
  }
  if (mime_type != "text/css" && !(mime_type.empty() && same_origin)) {
    delegate_->AddConsoleError("Refused to apply style from '" + url.spec() +
                               "' because its MIME type ('" + mime_type +
                               "') is not a supported stylesheet MIME type.");
    return false;
  }
  if (response.body.size() > kMaxStyleSheetBytes) {
    delegate_->AddConsoleError("Refused to apply style from '" + url.spec() +
                               "': the sheet is larger than the renderer takes.");
    return false;
  }
  return true;
}

void DocumentLoader::LoadStyleSheetImports() {
  for (const auto& [element, sheet] : document_->ElementStyleSheets()) {
    if (sheet) {
      LoadImportsOfTree(sheet, element->dom_node_id());
    }
  }
}

void DocumentLoader::LoadImportsOfTree(scoped_refptr<dom::StyleSheet> sheet,
                                       int initiator_node_id) {
  // A <style> element's sheet resolves against the document's base URL.
  const GURL sheet_url = sheet->location().empty() ? base_url_ : GURL(sheet->location());
  LoadImports(sheet, sheet_url, sheet->import_depth(), initiator_node_id);
  if (sheet->import_depth() >= kMaxImportDepth) {
    return;
  }
  for (size_t i = 0; i < sheet->imports().size(); ++i) {
    if (dom::StyleSheet* imported = sheet->imported_sheet(i)) {
      LoadImportsOfTree(imported, initiator_node_id);
    }
  }
}

void DocumentLoader::LoadImports(scoped_refptr<dom::StyleSheet> sheet, const GURL& sheet_url,
                                 int depth, int initiator_node_id) {
  bool refused = false;
  for (size_t i = 0; i < sheet->imports().size(); ++i) {
    // Each import is asked for once (refused or not).
    if (!sheet->MarkImportRequested(i)) {
      continue;
    }
    const GURL url = sheet_url.Resolve(sheet->imports()[i].url);
    if (depth >= kMaxImportDepth || imported_sheets_ >= kMaxImportedSheets) {
      if (!refused) {
        delegate_->AddConsoleError("Refused to import the style sheet '" +
                                   url.possibly_invalid_spec() +
                                   "': too many or too deeply nested @import rules.");
      }
      refused = true;
      continue;
    }
    if (!IsLoadable(url)) {
      continue;
    }
    ++imported_sheets_;
    // The same fetch as a linked sheet's: through the frame's loader, its
    // policies and the shields.
    fetcher_->Load({.url = url, .type = ResourceType::kStylesheet,
                    .initiator_node_id = initiator_node_id, .timing_initiator_type = "css"},
                   base::BindOnce(&DocumentLoader::OnImportLoaded, weak_factory_.GetWeakPtr(),
                                  sheet, sheet->imports()[i].rule_id, url, depth,
                                  initiator_node_id, delegate_->DelayLoadEvent()));
  }
}

void DocumentLoader::OnImportLoaded(scoped_refptr<dom::StyleSheet> parent,
                                    uint64_t import_rule_id, GURL url, int depth,
                                    int initiator_node_id,
                                    std::unique_ptr<base::ScopedClosureRunner> delay,
                                    ResourceFetcher::Response response) {
  if (!StyleSheetApplies(url, response)) {
    return;
  }
  scoped_refptr<dom::StyleSheet> sheet =
      dom::StyleSheet::Parse(StyleSheetText(std::move(response)), dom::StyleSheet::Origin::kAuthor);
  sheet->set_location(url.spec(), depth + 1);
  LoadImports(sheet, url, depth + 1, initiator_node_id);
  parent->SetImportedSheet(import_rule_id, std::move(sheet));
  document_->DidChangeStyleSheets();
  // `delay` goes now: the import is in before the document's load event.
}

void DocumentLoader::OnStyleSheetImportsChanged() {
  ScheduleStyleSheetImports();
}

void DocumentLoader::ScheduleStyleSheetImports() {
  if (style_sheet_imports_scheduled_) {
    return;
  }
  style_sheet_imports_scheduled_ = true;
  // The load event waits for the task, which then holds it with the loads.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DocumentLoader::RunScheduledStyleSheetImports,
                                weak_factory_.GetWeakPtr(), delegate_->DelayLoadEvent()));
}

void DocumentLoader::RunScheduledStyleSheetImports(
    std::unique_ptr<base::ScopedClosureRunner> delay) {
  style_sheet_imports_scheduled_ = false;
  LoadStyleSheetImports();
}

void DocumentLoader::OnElementLoaded(scoped_refptr<dom::Element> element,
                                     std::unique_ptr<base::ScopedClosureRunner> delay,
                                     ResourceFetcher::Response response) {
  // A media element has no load event, and its error comes from its own
  // load algorithm (media.js), with the MediaError it sets: its fetch here
  // is the request alone.
  if (element->HasTag("video") || element->HasTag("audio")) {
    return;
  }
  delegate_->FireElementEvent(element.get(), response.ok() ? "load" : "error");
  // `delay` goes now: the event ran before the document's load event.
}

namespace {

std::string ImageHeaderOf(const std::map<std::string, std::string>& headers,
                          std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (base::EqualsCaseInsensitiveASCII(key, name)) {
      return std::string(base::TrimWhitespaceASCII(value, base::TRIM_ALL));
    }
  }
  return std::string();
}

// The most bytes of decoded pixels one document keeps for its images;
// past it, images still load (their size is known) but draw nothing.
constexpr size_t kMaxDecodedImageBytes = size_t{256} << 20;

}  // namespace

bool DocumentLoader::PassesCorsCheck(ImageCorsMode mode, const GURL& url,
                                     const ResourceFetcher::Response& response) const {
  // A data: URL's picture is the document's own (its fetch answers as a
  // same-origin response), so it never taints a canvas.
  if (url.SchemeIs("data")) {
    return true;
  }
  const url::Origin origin = url::Origin::Create(document_url_);
  bool same_origin = url::Origin::Create(response.url.is_valid() ? response.url : url)
                         .IsSameOriginWith(origin);
  for (const GURL& hop : response.url_list) {
    same_origin = same_origin && url::Origin::Create(hop).IsSameOriginWith(origin);
  }
  if (same_origin && !origin.opaque()) {
    return true;
  }
  if (mode == ImageCorsMode::kNoCors) {
    return false;
  }
  const std::string allowed = ImageHeaderOf(response.headers, "access-control-allow-origin");
  if (mode == ImageCorsMode::kUseCredentials) {
    // With credentials, only the document's own origin named, and the
    // server saying it takes them.
    return allowed == origin.Serialize() &&
           ImageHeaderOf(response.headers, "access-control-allow-credentials") == "true";
  }
  return allowed == "*" || allowed == origin.Serialize();
}

void DocumentLoader::OnImageLoaded(ImageKey key, ResourceFetcher::Response response) {
  const GURL& url = key.second;
  const bool cors_same_origin = response.ok() && PassesCorsCheck(key.first, url, response);
  // A CORS-mode image its server does not allow this document is broken.
  const bool usable = response.ok() && (key.first == ImageCorsMode::kNoCors || cors_same_origin);
  // Only an image that reads joins the list of available images; a failed
  // one is asked for again by the next element that wants it.
  std::optional<ImageSize> size = usable ? ReadImageSize(response.body) : std::nullopt;
  std::optional<LoadedImage> image;
  if (size) {
    image = LoadedImage{*size, nullptr, cors_same_origin};
    // Decoded once for every element showing it, while the document's
    // images stay under their bound.
    const size_t bytes = size_t{size->width} * size->height * 4;
    if (decoded_image_bytes_ + bytes <= kMaxDecodedImageBytes) {
      if (std::optional<canvas::Bitmap> pixels =
              canvas::DecodeImage(response.body, canvas::Canvas2D::kMaxPixels)) {
        decoded_image_bytes_ += pixels->bytes();
        image->pixels = std::make_shared<const canvas::Bitmap>(std::move(*pixels));
      }
    }
  } else if (usable && (LooksLikeSvg(response.body) ||
                        Lower(std::string(base::TrimWhitespaceASCII(
                            response.mime_type.substr(0, response.mime_type.find(';')),
                            base::TRIM_ALL))) == "image/svg+xml")) {
    // An SVG image: its size from its root, its picture drawn at that size
    // (svg_image.h: no script, nothing fetched). One whose size does not
    // read is available at 0x0 and draws nothing.
    image = LoadedImage{SvgImageSize(response.body).value_or(ImageSize{}), nullptr,
                        cors_same_origin};
    const size_t bytes = size_t{image->size.width} * image->size.height * 4;
    if (bytes && decoded_image_bytes_ + bytes <= kMaxDecodedImageBytes) {
      if (std::optional<canvas::Bitmap> pixels = RasterizeSvgImage(
              response.body, static_cast<int>(image->size.width),
              static_cast<int>(image->size.height), canvas::Canvas2D::kMaxPixels)) {
        decoded_image_bytes_ += pixels->bytes();
        image->pixels = std::make_shared<const canvas::Bitmap>(std::move(*pixels));
      }
    }
  }
  if (image) {
    image_sizes_[key] = image;
  } else {
    available_images_.erase(url);
  }
  auto found = waiting_images_.find(key);
  if (found == waiting_images_.end()) {
    return;
  }
  std::vector<WaitingImage> waiting = std::move(found->second);
  waiting_images_.erase(found);
  auto weak = weak_factory_.GetWeakPtr();
  for (WaitingImage& waiting_image : waiting) {
    FinishImage(waiting_image.element, url, image, std::move(waiting_image.delay));
    if (!weak) {
      return;
    }
  }
}

void DocumentLoader::FinishImage(scoped_refptr<dom::Element> element, const GURL& url,
                                 std::optional<LoadedImage> image,
                                 std::unique_ptr<base::ScopedClosureRunner> delay) {
  const dom::Element::ImageRequest* request = element->image_request();
  if (!request || request->url != url.spec()) {
    return;  // it asks for another image now, whose load ends it
  }
  element->SetImageRequest(
      {.state = image ? dom::Element::ImageRequest::State::kAvailable
                      : dom::Element::ImageRequest::State::kBroken,
       .url = url.spec(),
       .natural_width = image ? image->size.width : 0,
       .natural_height = image ? image->size.height : 0});
  // What a canvas draws of it.
  SetImagePixels(element.get(), image ? image->pixels : nullptr,
                 image && image->cors_same_origin);
  // An image that does not read is broken: error, as a failed load.
  delegate_->FireElementEvent(element.get(), image ? "load" : "error");
  // `delay` goes now: the event ran before the document's load event.
}

bool DocumentLoader::IsClassicScript(const dom::Element& script) const {
  // The fallback for browsers without modules; this one has them.
  if (script.HasAttribute("nomodule")) {
    return false;
  }
  const std::string* type = script.GetAttribute("type");
  if (!type) {
    const std::string* language = script.GetAttribute("language");
    return !language || language->empty() || Lower(*language).starts_with("javascript");
  }
  const std::string lower = Lower(*type);
  return lower.empty() || lower == "text/javascript" || lower == "application/javascript" ||
         lower == "text/ecmascript" || lower == "application/ecmascript" ||
         lower == "application/x-javascript" || lower == "text/jscript";
}

bool DocumentLoader::IsModuleScript(const dom::Element& script) const {
  return Lower(AttributeOr(script, "type")) == "module";
}

bool DocumentLoader::IsImportMap(const dom::Element& script) const {
  return Lower(AttributeOr(script, "type")) == "importmap";
}

void DocumentLoader::RegisterImportMap(dom::Element* script) {
  // It applies at once, to the module graphs asked for after it; its
  // `error` fires from a task, after the scripts before it have run.
  bool applies = false;
  if (script->HasAttribute("src")) {
    // An import map is inline only.
    delegate_->AddConsoleError("An import map cannot be loaded from a URL (its src is ignored).");
  } else {
    applies = module_loader_.RegisterImportMap(script->TextContent(), base_url_);
  }
  if (!applies) {
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&DocumentLoader::FireImportMapError, weak_factory_.GetWeakPtr(),
                                  scoped_refptr<dom::Element>(script), delegate_->DelayLoadEvent()));
  }
}

void DocumentLoader::FireImportMapError(scoped_refptr<dom::Element> script,
                                        std::unique_ptr<base::ScopedClosureRunner> delay) {
  delegate_->FireElementEvent(script.get(), "error");
}

void DocumentLoader::OnModulePreloaded(scoped_refptr<dom::Element> link,
                                       std::unique_ptr<base::ScopedClosureRunner> delay,
                                       std::optional<std::string> key) {
  delegate_->FireElementEvent(link.get(), key ? "load" : "error");
}

void DocumentLoader::ImportDynamically(int request_id, const std::string& specifier,
                                       const std::string& referrer_url,
                                       int32_t referrer_script_id) {
  const GURL url = ResolveImport(specifier, referrer_url);
  // Until the promise settles the document's load event waits, as for
  // the page's other loads.
  std::unique_ptr<base::ScopedClosureRunner> delay = delegate_->DelayLoadEvent();
  if (!url.is_valid()) {
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&DocumentLoader::OnDynamicImportReady, weak_factory_.GetWeakPtr(),
                       request_id, GURL(), std::move(delay), std::nullopt));
    return;
  }
  module_loader_.FetchDynamicTree(
      url, referrer_script_id,
      base::BindOnce(&DocumentLoader::OnDynamicImportReady, weak_factory_.GetWeakPtr(),
                     request_id, url, std::move(delay)));
}

GURL DocumentLoader::ResolveImport(const std::string& specifier,
                                   const std::string& referrer_url) {
  // A module's relative imports go by its own URL; an inline script's by
  // the document's base URL.
  const GURL referrer(referrer_url);
  const GURL base = referrer.is_valid() && referrer != document_url_ ? referrer : base_url_;
  return module_loader_.ResolveSpecifier(specifier, base);
}

std::optional<std::string> DocumentLoader::ResolveModuleSpecifier(
    const std::string& specifier, const std::string& referrer_url) {
  const GURL url = ResolveImport(specifier, referrer_url);
  if (!url.is_valid()) {
    return std::nullopt;
  }
  return url.spec();
}

void DocumentLoader::OnDynamicImportReady(int request_id, GURL url,
                                          std::unique_ptr<base::ScopedClosureRunner> delay,
                                          std::optional<std::string> key) {
  script::ModuleMap* map = delegate_->ModuleMapOfDocument();
  if (!map) {
    return;
  }
  map->FinishDynamicImport(request_id, key,
                           url.is_valid() ? "Failed to import module script " + url.spec()
                                          : "Failed to resolve module specifier");
}

void DocumentLoader::Start(base::OnceClosure scripts_done) {
  started_ = true;
  if (script::ModuleMap* map = delegate_->ModuleMapOfDocument()) {
    map->set_host(weak_factory_.GetWeakPtr());
  }
  scripts_done_ = std::move(scripts_done);
  // 1. What the markup references starts loading at once; scripts run in
  // document order as the parser reaches them.
  TakeUpParsedElements();
  // 2. Run what is ready, and let the parser go on.
  RunReadyParserScripts();
}

void DocumentLoader::SetParser(std::unique_ptr<dom::HtmlDocumentParser> parser) {
  parser_ = std::move(parser);
}

void DocumentLoader::TakeUpParsedElements() {
  std::vector<scoped_refptr<dom::Element>> elements = std::move(parsed_elements_);
  parsed_elements_.clear();
  auto weak = weak_factory_.GetWeakPtr();
  for (const scoped_refptr<dom::Element>& element : elements) {
    if (element->HasTag("script")) {
      if (element->IsConnected() && !InTemplate(*element)) {
        QueueParserScript(element.get());
      }
      continue;
    }
    taking_up_parsed_ = true;
    MaybeLoad(element.get(), TemplateCheck::kNone);
    if (!weak) {
      return;
    }
    taking_up_parsed_ = false;
  }
}

void DocumentLoader::OnScriptBlockingSheetDone() {
  DCHECK_GT(script_blocking_sheets_, 0u);
  if (--script_blocking_sheets_ == 0) {
    RunReadyParserScripts();
  }
}

void DocumentLoader::ParseToNextScript() {
  parser_inserting_ = true;
  const bool more = parser_->BuildToNextScript() != nullptr;
  parser_inserting_ = false;
  if (!more) {
    parser_.reset();
  }
  TakeUpParsedElements();
}

void DocumentLoader::QueueParserScript(dom::Element* script) {
  script->set_script_already_started();
  script->set_script_force_async(false);
  if (!started_scripts_.insert(script).second) {
    return;
  }
  if (IsImportMap(*script)) {
    RegisterImportMap(script);
    return;
  }
  if (IsModuleScript(*script)) {
    if (script->HasAttribute("async")) {
      StartModuleScript(script, std::nullopt);
      return;
    }
    const size_t index = deferred_scripts_.size();
    deferred_scripts_.push_back({script, GURL(), std::nullopt, false, true});
    StartModuleScript(script, index);
    return;
  }
  if (!IsClassicScript(*script)) {
    return;  // data blocks (JSON, templates) are not scripts
  }
  const std::string* src = script->GetAttribute("src");
  if (!src) {
    parser_scripts_.push_back({script, GURL(), script->TextContent()});
    parser_scripts_.back().parser_blocking = true;
    return;
  }
  const GURL url = base_url_.Resolve(*src);
  if (!IsLoadable(url)) {
    delegate_->FireElementEvent(script, "error");
    return;
  }
  // A script the frame may not run is never fetched.
  if (!delegate_->MayRunScript(&url)) {
    return;
  }
  if (script->HasAttribute("async")) {
    LoadAndRunScript(script, url);
    return;
  }
  const Queue queue = script->HasAttribute("defer") ? Queue::kDeferred : Queue::kBlocking;
  std::vector<PendingScript>& scripts =
      queue == Queue::kDeferred ? deferred_scripts_ : parser_scripts_;
  const size_t index = scripts.size();
  scripts.push_back({script, url, std::nullopt});
  scripts.back().parser_blocking = queue == Queue::kBlocking;
  fetcher_->Load({.url = url, .type = ResourceType::kScript,
                  .initiator_node_id = script->dom_node_id()},
                 base::BindOnce(&DocumentLoader::OnParserScriptLoaded,
                                weak_factory_.GetWeakPtr(), queue, index));
}

namespace {

// The charset of a response's Content-Type; empty: none.
std::string ResponseCharset(const ResourceFetcher::Response& response) {
  std::string charset;
  for (const auto& [name, value] : response.headers) {
    if (base::EqualsCaseInsensitiveASCII(name, "content-type")) {
      std::string mime_type;
      net::HttpUtil::ParseContentType(value, &mime_type, &charset);
    }
  }
  return charset;
}

}  // namespace

TextEncoding DocumentLoader::DocumentEncoding() const {
  return TextEncodingForLabel(document_->character_set()).value_or(TextEncoding::kUtf8);
}

std::string DocumentLoader::ScriptText(ResourceFetcher::Response response) const {
  const std::string charset = ResponseCharset(response);
  return DecodeClassicScript(std::move(response.body), charset, DocumentEncoding());
}

std::string DocumentLoader::StyleSheetText(ResourceFetcher::Response response) const {
  const std::string charset = ResponseCharset(response);
  return DecodeStyleSheet(std::move(response.body), charset, DocumentEncoding());
}

void DocumentLoader::OnParserScriptLoaded(Queue queue, size_t index,
                                          ResourceFetcher::Response response) {
  PendingScript& script =
      queue == Queue::kDeferred ? deferred_scripts_[index] : parser_scripts_[index];
  if (response.ok()) {
    script.source = ScriptText(std::move(response));
  } else {
    script.source = std::string();
    script.skipped = true;
  }
  RunReadyParserScripts();
}

void DocumentLoader::RunReadyParserScripts() {
  if (running_parser_scripts_) {
    return;
  }
  running_parser_scripts_ = true;
  // The blocking scripts in document order as the parser reaches them,
  // then the deferred ones.
  auto weak = weak_factory_.GetWeakPtr();
  while (true) {
    // Copied out: a script may insert scripts, which grow nothing here but
    // may reach the delegate.
    PendingScript script;
    if (next_parser_script_ < parser_scripts_.size()) {
      if (!parser_scripts_[next_parser_script_].source || script_blocking_sheets_ > 0) {
        break;
      }
      script = parser_scripts_[next_parser_script_++];
    } else if (parser_) {
      ParseToNextScript();
      if (!weak) {
        return;
      }
      continue;
    } else if (next_deferred_script_ < deferred_scripts_.size()) {
      if (!deferred_scripts_[next_deferred_script_].source || script_blocking_sheets_ > 0) {
        break;
      }
      script = deferred_scripts_[next_deferred_script_++];
    } else {
      break;
    }
    if (!RunPendingScript(script)) {
      return;
    }
  }
  running_parser_scripts_ = false;
  if (next_parser_script_ == parser_scripts_.size() &&
      next_deferred_script_ == deferred_scripts_.size() && scripts_done_) {
    std::move(scripts_done_).Run();
  }
}

bool DocumentLoader::RunPendingScript(const PendingScript& script) {
  auto weak = weak_factory_.GetWeakPtr();
  if (!script.element) {
    return true;  // dropped before it could run
  }
  // What a script the parser runs writes goes in after it.
  dom::HtmlDocumentParser* writing_parser = script.parser_blocking ? parser_.get() : nullptr;
  if (writing_parser) {
    writing_parser->BeginScript();
  }
  {
    if (script.module) {
      RunModuleScript(script.element.get(), script.element->HasAttribute("src"),
                      script.skipped ? std::nullopt
                                     : std::optional<std::string>(script.module_key));
    } else if (script.url.is_empty()) {
      if (delegate_->MayRunScript(nullptr)) {
        dom::Document::CurrentScriptScope current(document_.get(), script.element.get());
        delegate_->RunScript(*script.source, document_url_.spec(), Delegate::Counted::kYes,
                             {.location = probe::ScriptLocation::kInline,
                              .dom_node_id = script.element->dom_node_id()});
      }
    } else if (script.skipped) {
      delegate_->CountScriptNotLoaded(script.url);
      delegate_->FireElementEvent(script.element.get(), "error");
    } else {
      {
        dom::Document::CurrentScriptScope current(document_.get(), script.element.get());
        delegate_->RunScript(*script.source, script.url.spec(), Delegate::Counted::kYes,
                             {.location = probe::ScriptLocation::kExternalFile,
                              .dom_node_id = script.element->dom_node_id(),
                              .url = script.url.spec()});
      }
      if (weak) {
        delegate_->FireElementEvent(script.element.get(), "load");
      }
    }
  }
  if (weak && writing_parser && parser_.get() == writing_parser) {
    writing_parser->EndScript();
  }
  return !!weak;
}

void DocumentLoader::StartModuleScript(dom::Element* script, std::optional<size_t> queued_index) {
  const std::string* src = script->GetAttribute("src");
  const GURL url = src ? base_url_.Resolve(*src) : GURL();
  // Refused or unloadable: nothing runs in its place in the queue.
  auto drop_from_queue = [&] {
    if (queued_index) {
      PendingScript& pending = deferred_scripts_[*queued_index];
      pending.element = nullptr;
      pending.source = std::string();
    }
  };
  if (src && !IsLoadable(url)) {
    delegate_->FireElementEvent(script, "error");
    drop_from_queue();
    return;
  }
  if (!delegate_->MayRunScript(src ? &url : nullptr)) {
    drop_from_queue();
    return;
  }
  auto weak = weak_factory_.GetWeakPtr();
  ModuleScriptLoader::TreeCallback done =
      queued_index
          ? base::BindOnce(&DocumentLoader::OnParserModuleReady, weak, *queued_index)
          : base::BindOnce(&DocumentLoader::OnAsyncModuleReady, weak,
                           scoped_refptr<dom::Element>(script), src != nullptr,
                           delegate_->DelayLoadEvent());
  if (src) {
    module_loader_.FetchExternalTree(url, script->dom_node_id(), std::move(done));
  } else {
    module_loader_.FetchInlineTree(script->TextContent(), script->dom_node_id(), base_url_,
                                   std::move(done));
  }
}

void DocumentLoader::OnParserModuleReady(size_t index, std::optional<std::string> key) {
  PendingScript& script = deferred_scripts_[index];
  script.source = std::string();
  script.skipped = !key;
  script.module_key = key.value_or(std::string());
  RunReadyParserScripts();
}

void DocumentLoader::OnAsyncModuleReady(scoped_refptr<dom::Element> script, bool external,
                                        std::unique_ptr<base::ScopedClosureRunner> delay,
                                        std::optional<std::string> key) {
  RunModuleScript(script.get(), external, key);
  // `delay` goes now: the script ran before the document's load event.
}

void DocumentLoader::RunModuleScript(dom::Element* script, bool external,
                                     const std::optional<std::string>& key) {
  if (!key) {
    // The module or one it imports failed to load (told to the console).
    delegate_->FireElementEvent(script, "error");
    return;
  }
  auto weak = weak_factory_.GetWeakPtr();
  delegate_->RunModule(*key);
  if (weak && external) {
    delegate_->FireElementEvent(script, "load");
  }
}

void DocumentLoader::StartInsertedScript(dom::Element* script) {
  // The fragment parser's scripts (innerHTML) never run.
  if (script->script_already_started()) {
    return;
  }
  if (!started_scripts_.count(script) && IsImportMap(*script)) {
    if (!script->HasAttribute("src") && script->TextContent().empty()) {
      return;  // applies once it gets text
    }
    started_scripts_.insert(script);
    script->set_script_already_started();
    RegisterImportMap(script);
    return;
  }
  if (!started_scripts_.count(script) && IsModuleScript(*script)) {
    if (!script->HasAttribute("src") && script->TextContent().empty()) {
      return;  // runs once it gets text
    }
    started_scripts_.insert(script);
    script->set_script_already_started();
    StartModuleScript(script, std::nullopt);
    return;
  }
  if (started_scripts_.count(script) || !IsClassicScript(*script)) {
    return;
  }
  if (const std::string* src = script->GetAttribute("src")) {
    started_scripts_.insert(script);
    script->set_script_already_started();
    const GURL url = base_url_.Resolve(*src);
    if (!IsLoadable(url)) {
      delegate_->FireElementEvent(script, "error");
      return;
    }
    if (!delegate_->MayRunScript(&url)) {
      return;
    }
    if (script->script_force_async() || script->HasAttribute("async")) {
      LoadAndRunScript(script, url);
      return;
    }
    in_order_scripts_.push_back({script, url, delegate_->DelayLoadEvent(), std::nullopt});
    fetcher_->Load({.url = url, .type = ResourceType::kScript,
                    .initiator_node_id = script->dom_node_id()},
                   base::BindOnce(&DocumentLoader::OnInOrderScriptLoaded,
                                  weak_factory_.GetWeakPtr(), base::Unretained(script)));
    return;
  }
  const std::string text = script->TextContent();
  if (text.empty()) {
    // Runs once it gets text (the HTML rule): not marked started.
    return;
  }
  started_scripts_.insert(script);
  script->set_script_already_started();
  if (delegate_->MayRunScript(nullptr)) {
    dom::Document::CurrentScriptScope current(document_.get(), script);
    delegate_->RunScript(text, document_url_.spec(), Delegate::Counted::kNo,
                         {.location = probe::ScriptLocation::kInlineInsideGeneratedElement,
                          .dom_node_id = script->dom_node_id()});
  }
}

void DocumentLoader::OnInOrderScriptLoaded(dom::Element* script,
                                           ResourceFetcher::Response response) {
  for (InOrderScript& waiting : in_order_scripts_) {
    if (waiting.element.get() == script && !waiting.response) {
      waiting.response = std::move(response);
      break;
    }
  }
  auto weak = weak_factory_.GetWeakPtr();
  while (weak && !in_order_scripts_.empty() && in_order_scripts_.front().response) {
    InOrderScript ready = std::move(in_order_scripts_.front());
    in_order_scripts_.pop_front();
    OnInsertedScriptLoaded(std::move(ready.element), std::move(ready.url), std::move(ready.delay),
                           std::move(*ready.response));
  }
}

void DocumentLoader::LoadAndRunScript(scoped_refptr<dom::Element> script, const GURL& url) {
  // Read before the element moves into the callback.
  const int32_t initiator_node_id = script->dom_node_id();
  fetcher_->Load({.url = url, .type = ResourceType::kScript,
                  .initiator_node_id = initiator_node_id},
                 base::BindOnce(&DocumentLoader::OnInsertedScriptLoaded,
                                weak_factory_.GetWeakPtr(), std::move(script), url,
                                delegate_->DelayLoadEvent()));
}

void DocumentLoader::OnInsertedScriptLoaded(scoped_refptr<dom::Element> script, GURL url,
                                            std::unique_ptr<base::ScopedClosureRunner> delay,
                                            ResourceFetcher::Response response) {
  if (!response.ok()) {
    delegate_->CountScriptNotLoaded(url);
    delegate_->FireElementEvent(script.get(), "error");
    return;
  }
  auto weak = weak_factory_.GetWeakPtr();
  {
    dom::Document::CurrentScriptScope current(document_.get(), script.get());
    delegate_->RunScript(ScriptText(std::move(response)), url.spec(), Delegate::Counted::kYes,
                         {.location = probe::ScriptLocation::kExternalFile,
                          .dom_node_id = script->dom_node_id(),
                          .url = url.spec()});
  }
  if (weak) {
    delegate_->FireElementEvent(script.get(), "load");
  }
}

namespace {

// Whether `record` changes the text of a <style> element (or brings one
// in) in the document.
bool ChangesStyleElementText(const dom::MutationRecord& record) {
  const dom::Node* target = record.target;
  if (record.type == dom::MutationRecord::Type::kCharacterData && target) {
    target = target->parent();
  }
  const dom::Element* element = target ? target->AsElement() : nullptr;
  if (record.type != dom::MutationRecord::Type::kAttributes && element &&
      element->HasTag("style")) {
    return true;
  }
  if (record.type == dom::MutationRecord::Type::kChildList && record.added) {
    for (dom::Node* node = record.added; node; node = node->NextInTree(record.added)) {
      if (dom::Element* added = node->AsElement(); added && added->HasTag("style")) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void DocumentLoader::OnMutation(const dom::MutationRecord& record) {
  if (!parser_inserting_ && ChangesStyleElementText(record)) {
    ScheduleStyleSheetImports();
  }
  if (record.type != dom::MutationRecord::Type::kChildList || !record.added) {
    return;
  }
  // Every element of the inserted subtree that may load, in tree order;
  // scripts among them run as they are reached. Most insertions have none:
  // they cost their own subtree only.
  if (parser_inserting_) {
    // Taken up once the parser stops (the parser adds nodes one by one:
    // each is its own subtree).
    CollectElements(record.added, parsed_elements_);
    if (record.added->AsElement() && record.added->AsElement()->HasTag("base")) {
      base_url_ = ComputeBaseURL();
    }
    return;
  }
  std::vector<scoped_refptr<dom::Element>> elements;
  CollectElements(record.added, elements);
  // Hosts that came with their shadow trees: the trees' links load now.
  std::vector<scoped_refptr<dom::Element>> hosts;
  for (const scoped_refptr<dom::Element>& element : elements) {
    if (element->HostsShadowRoot()) {
      hosts.push_back(element);
    }
  }
  if (!hosts.empty()) {
    auto weak = weak_factory_.GetWeakPtr();
    LoadShadowTreeLinks(std::move(hosts));
    if (!weak) {
      return;
    }
  }
  bool base_changed = false;
  std::erase_if(elements, [&base_changed](const scoped_refptr<dom::Element>& element) {
    base_changed = base_changed || element->HasTag("base");
    return !MayLoad(*element);
  });
  if (base_changed) {
    base_url_ = ComputeBaseURL();
  }
  if (elements.empty()) {
    return;
  }
  // Inserted into a template's content: inert.
  if (dom::Element* parent = record.added->ParentElement();
      parent && (parent->HasTag("template") || InTemplate(*parent))) {
    return;
  }
  auto weak = weak_factory_.GetWeakPtr();
  for (const scoped_refptr<dom::Element>& element : elements) {
    if (!element->IsConnected()) {
      continue;
    }
    if (element->HasTag("script")) {
      // Also before the parser's scripts run (the document-start step): it
      // runs now, in the page's world, whoever inserted it.
      StartInsertedScript(element.get());
    } else {
      MaybeLoad(element.get(), TemplateCheck::kNone);
    }
    if (!weak) {
      return;
    }
  }
}

void DocumentLoader::OnShadowTreeElementInserted(dom::Element* element) {
  std::vector<scoped_refptr<dom::Element>> elements;
  CollectElements(element, elements);
  LoadShadowTreeLinks(std::move(elements));
}

void DocumentLoader::LoadShadowTreeLinks(std::vector<scoped_refptr<dom::Element>> elements) {
  auto weak = weak_factory_.GetWeakPtr();
  // The list grows by each host's tree as it is reached.
  for (size_t i = 0; i < elements.size(); ++i) {
    scoped_refptr<dom::Element> element = elements[i];
    if (element->HostsShadowRoot()) {
      CollectElements(element->shadow_root(), elements);
    }
    if (element->HasTag("link") && !element->IsConnected()) {
      MaybeLoad(element.get(), TemplateCheck::kNone);
      if (!weak) {
        return;
      }
    }
  }
}

void DocumentLoader::OnElementAttributeChanged(dom::Element* element, std::string_view name) {
  if (name == "srcdoc") {
    // Each change of an iframe's srcdoc (or its removal) navigates it,
    // even to the same about:srcdoc.
    if (element->HasTag("iframe")) {
      if (auto it = loaded_.find(element); it != loaded_.end()) {
        it->second = GURL();
      }
      MaybeLoad(element, TemplateCheck::kAncestors);
    }
    return;
  }
  static constexpr std::string_view kLoadAttributes[] = {"src",  "srcset", "href",  "rel",
                                                         "data", "poster", "type",  "as"};
  bool relevant = false;
  for (std::string_view attribute : kLoadAttributes) {
    relevant = relevant || name == attribute;
  }
  if (!relevant) {
    return;
  }
  if (element->HasTag("script")) {
    // Setting src on a script already taken up does nothing (HTML rule).
    if (name == "src" && element->IsConnected() && started_ && !InTemplate(*element)) {
      StartInsertedScript(element);
    }
    return;
  }
  if (element->HasTag("base")) {
    base_url_ = ComputeBaseURL();
    return;
  }
  if (element->HasTag("source") && element->ParentElement()) {
    MaybeLoad(element->ParentElement(), TemplateCheck::kAncestors);
    return;
  }
  MaybeLoad(element, TemplateCheck::kAncestors);
}

}  // namespace content
