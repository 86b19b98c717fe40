/*
 * Answers extension-scheme requests from an extension's directory or with generated markup, and
 * passes other schemes to the next factory. CreateLoaderAndStart checks the initiator, then finds
 * the enabled extension, then picks the generated page or a file. Each outcome, failures included,
 * reaches the client through ExtensionURLLoader::Respond in a later task, never from inside
 * CreateLoaderAndStart.
 */
#include "redoze/browser/extensions/extension_url_loader_factory.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/extension_function_dispatcher.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "base/strings/escape.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_response_head.h"
#include "url/origin.h"
#include "url/url_util.h"

namespace extensions {
namespace {

// Chooses the type by suffix alone, ignoring ASCII case: "/lib/App.JS" gives "text/javascript",
// and a path with no listed suffix gives "application/octet-stream".
std::string MimeTypeOf(const std::string& path) {
  static constexpr std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html"},        {".htm", "text/html"},
      {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},          {".json", "application/json"},
      {".png", "image/png"},         {".svg", "image/svg+xml"},
      {".txt", "text/plain"}};
  for (const auto& [suffix, type] : kTypes) {
    if (base::EndsWith(path, suffix, base::CompareCase::INSENSITIVE_ASCII)) {
      return type;
    }
  }
  return "application/octet-stream";
}

// The result of a load. Respond looks at `text` alone to tell success from failure, so an empty
// file (text present, size 0) is a success; `error` matters only without text.
struct Body {
  std::optional<std::string> text;
  int error = net::OK;
};

// Blocks on the disk, so it runs on the thread pool and touches no loader state. A directory
// counts as not found.
Body ReadResource(const base::FilePath& file) {
  std::string text;
  if (!base::PathExists(file) || base::DirectoryExists(file)) {
    return {std::nullopt, net::ERR_FILE_NOT_FOUND};
  }
  // The limit is 8 << 20 = 8388608 bytes; a file of exactly that size still loads. On failure
  // whatever was read into `text` is dropped.
  if (!base::ReadFileToStringWithMaxSize(file, &text,
                                         ExtensionURLLoaderFactory::kMaxFileSize)) {
    return {std::nullopt, net::ERR_FILE_TOO_BIG};
  }
  return {std::move(text), net::OK};
}

// Sends one response to a client it does not own. The caller owns the loader, and destroying it
// cancels a pending answer, since both Deliver and ReadAndDeliver bind Respond to a weak pointer.
class ExtensionURLLoader : public network::URLLoader {
 public:
  explicit ExtensionURLLoader(network::URLLoaderClient* client) : client_(client) {}

  void Fail(int error) { Deliver(std::string(), Body{std::nullopt, error}); }
  void Deliver(std::string mime_type, Body body) {
    // Posted rather than called, so that the caller holds the returned loader before its client
    // hears anything.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ExtensionURLLoader::Respond, weak_factory_.GetWeakPtr(),
                                  std::move(mime_type), std::move(body)));
  }
  void ReadAndDeliver(base::FilePath file, std::string mime_type) {
    // Respond runs back on the calling sequence, where the weak pointer must be checked.
    // Destroying the loader drops the reply, not a read already under way.
    base::ThreadPool::PostTaskAndReplyWithResult(
        FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadResource, std::move(file)),
        base::BindOnce(&ExtensionURLLoader::Respond, weak_factory_.GetWeakPtr(),
                       std::move(mime_type)));
  }

  // network::URLLoader: bodies are sent whole, at once.
  void PauseReadingBodyFromNet() override {}
  void ResumeReadingBodyFromNet() override {}

 private:
  void Respond(std::string mime_type, Body body) {
    // A failure sends only OnComplete, with no response head before it.
    if (!body.text) {
      client_->OnComplete(network::URLLoaderCompletionStatus(body.error));
      return;
    }
    auto head = std::make_unique<network::mojom::URLResponseHead>();
    head->headers = base::MakeRefCounted<net::HttpResponseHeaders>(
        "HTTP/1.1 200 OK\r\nContent-Type: " + mime_type + "\r\n\r\n");
    head->mime_type = mime_type;
    head->content_length = static_cast<int64_t>(body.text->size());
    client_->OnReceiveResponse(std::move(head));
    // The client may delete this loader while it handles the data; `client_` is then not to be
    // read, so OnComplete is skipped.
    base::WeakPtr<ExtensionURLLoader> alive = weak_factory_.GetWeakPtr();
    client_->OnReceiveData(*body.text);
    if (alive) {
      client_->OnComplete(network::URLLoaderCompletionStatus(net::OK));
    }
  }

  network::URLLoaderClient* const client_;
  base::WeakPtrFactory<ExtensionURLLoader> weak_factory_{this};
};

// The browser may open an extension's page; a document may load (or
// navigate to) only its own extension's files. A web page can neither
// embed nor navigate to an extension's page: it would act with the
// extension's rights.
bool MayLoad(const network::ResourceRequest& request) {
  // No initiator means the browser itself started the request. Otherwise scheme and host must
  // match, so a document of one extension cannot load another's files.
  if (!request.request_initiator) {
    return true;
  }
  return request.request_initiator->IsSameOriginWith(url::Origin::Create(request.url));
}

}  // namespace

void EnsureExtensionSchemeRegistered() {
  // Tests may reset the registry, so this looks every time.
  if (!url::IsStandardScheme(kExtensionScheme)) {
    // Kept outside DCHECK, whose argument is not evaluated in builds without DCHECKs; the scheme
    // would then go unregistered.
    const bool added = url::AddStandardScheme(kExtensionScheme);
    DCHECK(added);
  }
}

std::optional<std::string> BackgroundPagePath(const base::Value::Dict& manifest) {
  const base::Value::Dict* background = manifest.FindDict("background");
  if (!background) {
    return std::nullopt;
  }
  // A string "page" wins over "scripts", even when empty: {"page": "", "scripts": ["a.js"]} gives
  // none.
  if (const std::string* page = background->FindString("page")) {
    return page->empty() ? std::nullopt : std::optional<std::string>(*page);
  }
  const base::Value::List* scripts = background->FindList("scripts");
  if (!scripts || scripts->empty()) {
    return std::nullopt;
  }
  return std::string(ExtensionURLLoaderFactory::kGeneratedBackgroundPage);
}

std::string GeneratedBackgroundPage(const base::Value::Dict& manifest) {
  std::string page = "<!DOCTYPE html>\n<html><head>\n";
  const base::Value::List* scripts = manifest.FindListByDottedPath("background.scripts");
  if (scripts) {
    for (const base::Value& script : *scripts) {
      // Entries that are not strings are skipped and the rest keep their order, which is the order
      // the scripts run in: ["a.js", 5, "b.js"] gives two tags. Escaping keeps a quote in a name
      // from ending the attribute.
      if (script.is_string()) {
        page += "<script src=\"" + base::EscapeForHTML(script.GetString()) + "\"></script>\n";
      }
    }
  }
  page += "</head><body></body></html>\n";
  return page;
}

// Builds the path part by part under `root` without touching the disk. "/js/app.js" gives
// root/js/app.js and "/js/../x" gives none; only a whole part of "." or ".." is refused, so "a..b"
// is kept.
std::optional<base::FilePath> ResolveExtensionResourcePath(const base::FilePath& root,
                                                           const std::string& path) {
  if (root.empty() || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  base::FilePath file = root;
  for (const std::string& part :
       base::SplitString(path, "/", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (part == "." || part == "..") {
      return std::nullopt;
    }
    file = file.Append(part);
  }
  // A path with no parts, such as "/", names the directory itself and not a file.
  if (file == root) {
    return std::nullopt;
  }
  return file;
}

ExtensionURLLoaderFactory::ExtensionURLLoaderFactory(
    int frame_tree_node_id, scoped_refptr<network::SharedURLLoaderFactory> next)
    : frame_tree_node_id_(frame_tree_node_id), next_(std::move(next)) {
  EnsureExtensionSchemeRegistered();
}

ExtensionURLLoaderFactory::~ExtensionURLLoaderFactory() = default;

std::unique_ptr<network::URLLoader> ExtensionURLLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  if (!request.url.SchemeIs(kExtensionScheme)) {
    return next_->CreateLoaderAndStart(request, traffic_annotation, client);
  }
  auto loader = std::make_unique<ExtensionURLLoader>(client);
  // Checked before the lookup, so a refused document gets the same error whether or not the
  // extension exists.
  if (!MayLoad(request)) {
    loader->Fail(net::ERR_ACCESS_DENIED);
    return loader;
  }
  // Looked up for each request, because the tab may be gone by now; without it the request ends as
  // not found.
  content::WebContents* web_contents =
      content::WebContents::FromFrameTreeNodeId(frame_tree_node_id_);
  ExtensionRegistry* registry =
      web_contents ? ExtensionRegistryFactory::GetForBrowserContext(web_contents->GetBrowserContext())
                   : nullptr;
  const std::string id = request.url.host();
  // Both tests are needed: an installed extension may be disabled, and an enabled identifier may
  // have no extension object.
  const Extension* extension =
      registry && registry->IsEnabled(id) ? registry->GetInstalledExtension(id) : nullptr;
  if (!extension) {
    loader->Fail(net::ERR_FILE_NOT_FOUND);
    return loader;
  }
  const std::string path = request.url.path();
  // The name is special only if the manifest leads to the generated page. With a "page" of
  // "bg.html" it is looked up as an ordinary file.
  if (path == std::string("/") + kGeneratedBackgroundPage &&
      BackgroundPagePath(extension->manifest()) == kGeneratedBackgroundPage) {
    loader->Deliver("text/html", Body{GeneratedBackgroundPage(extension->manifest())});
    return loader;
  }
  std::optional<base::FilePath> file = ResolveExtensionResourcePath(extension->path(), path);
  if (!file) {
    loader->Fail(net::ERR_FILE_NOT_FOUND);
    return loader;
  }
  // The file path and type are passed by value, so the read does not depend on the extension
  // staying installed.
  loader->ReadAndDeliver(std::move(*file), MimeTypeOf(path));
  return loader;
}

}  // namespace extensions
