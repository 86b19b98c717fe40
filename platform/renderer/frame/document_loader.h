// What one document loads because of its elements, and when its scripts
// run. Elements the parser made and elements scripts make or change load
// alike, each through the document's ResourceFetcher: images (`src`,
// `srcset`, `<picture>` sources; also while detached, as `new Image()`),
// scripts, style sheets (which apply once loaded, when they are CSS),
// preloads and icons (`<link>`; in a shadow tree only its style sheets,
// which style that tree), media and posters,
// objects and embeds, and `<iframe>`s (a child frame the browser loads).
// Each element fires `load` or `error` once its load has ended, and holds the
// document's load event back until then.
//
// Parser-inserted classic scripts run in document order as the parser
// reaches them: the parser waits while one runs (and while an external one
// loads), and what it writes is parsed in its place; then the deferred ones (external `defer` classic
// scripts and module scripts) run in document order, each once its module
// graph is in; `async` ones run as soon as they are loaded. Scripts that
// scripts insert run when inserted (inline classic) or when loaded
// (external, and modules). Classic scripts marked `nomodule` do not run. A
// script the frame's content settings refuse is never fetched. The first
// `<script type="importmap">` before any module script is the document's
// import map; `<link rel=modulepreload>` fetches a module graph into the
// module map for the scripts that import it later; a script's `import()`
// fetches its graph through the same loader.
//
// Owned by its RenderFrame, one per document; lives on the renderer's main
// thread. The document outlives it.
#ifndef RENDERER_FRAME_DOCUMENT_LOADER_H_
#define RENDERER_FRAME_DOCUMENT_LOADER_H_

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "content/public/common/resource_type.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_parser.h"
#include "renderer/frame/module_script_loader.h"
#include "renderer/canvas/image_decoder.h"
#include "renderer/frame/image_size.h"
#include "renderer/frame/resource_fetcher.h"
#include "renderer/frame/text_decoding.h"
#include "url/gurl.h"

namespace content {

class DocumentLoader : public dom::DocumentObserver, public script::ModuleMap::Host {
 public:
  // A linked style sheet larger than this does not apply.
  static constexpr size_t kMaxStyleSheetBytes = 4u << 20;
  // @import chains end this deep (a sheet importing itself, or a chain a
  // server makes up as it goes, stops here), and a document fetches at
  // most this many imported sheets.
  static constexpr int kMaxImportDepth = 4;
  static constexpr size_t kMaxImportedSheets = 32;

  // What the loader needs of its frame.
  class Delegate : public ModuleScriptLoader::Delegate {
   public:
    // Runs a classic script in the page's world; an inline script that a
    // script inserted is not counted in the frame's report (the embedder's
    // scriptlets reach the page that way).
    enum class Counted { kYes, kNo };
    virtual void RunScript(const std::string& source, const std::string& resource_name,
                           Counted counted, const script::ScriptOrigin& origin) = 0;
    // Runs the module under `key` of the document's module map (its
    // graph is there whole).
    virtual void RunModule(const std::string& key) = 0;
    // A script that was not run because its load failed or was refused.
    virtual void CountScriptNotLoaded(const GURL& url) = 0;
    // Fires `type` (load, error) at `element` in every world.
    virtual void FireElementEvent(dom::Element* element, const std::string& type) = 0;
    // Holds the document's load event back while the returned object lives.
    virtual std::unique_ptr<base::ScopedClosureRunner> DelayLoadEvent() = 0;
    // `owner`: the element that hosts the frame. `loaded` runs (from a task
    // of its own) once the child frame's first document has loaded or
    // failed, or when no child frame is made.
    virtual void CreateChildFrame(const GURL& url, dom::Element* owner,
                                  base::OnceClosure loaded) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // Elements in `document` now count as parser-inserted; `document` must
  // have no loader yet.
  DocumentLoader(dom::Document* document, const GURL& document_url, ResourceFetcher* fetcher,
                 Delegate* delegate);
  DocumentLoader(const DocumentLoader&) = delete;
  DocumentLoader& operator=(const DocumentLoader&) = delete;
  ~DocumentLoader() override;

  // Starts the parser-inserted elements' loads and runs the parser-inserted
  // scripts; `scripts_done` runs once every one of them (async ones aside)
  // has run or been skipped (maybe within the call).
  void Start(base::OnceClosure scripts_done);
  // The parser building the document (from before Start()): it goes on
  // between the scripts it reaches, and what it inserts counts as the
  // parser's.
  void SetParser(std::unique_ptr<dom::HtmlDocumentParser> parser);

  // Fetches the @import rules of the page's sheets (its <style> elements'
  // and linked sheets, and the sheets these imported) that were not asked
  // for yet, each within the limits above. The parser's sheets once it is
  // done with them; then whenever a script inserts an @import rule or
  // gives a <style> element new text. The loads hold the load event.
  void LoadStyleSheetImports();

  // The base URL of the document's relative references (its first
  // `<base href>`, else its URL), kept up to date as base elements change.
  const GURL& BaseURL() const { return base_url_; }

  // dom::DocumentObserver:
  void OnMutation(const dom::MutationRecord& record) override;
  void OnElementAttributeChanged(dom::Element* element, std::string_view name) override;
  void OnStyleSheetImportsChanged() override;
  void OnShadowTreeElementInserted(dom::Element* element) override;

  // script::ModuleMap::Host:
  void ImportDynamically(int request_id, const std::string& specifier,
                         const std::string& referrer_url, int32_t referrer_script_id) override;
  std::optional<std::string> ResolveModuleSpecifier(const std::string& specifier,
                                                    const std::string& referrer_url) override;

  // The URL `srcset` (or a `<picture>`'s source) picks for a density-1
  // screen: the 1x candidate, else `src` (an image's own, the 1x one of a
  // set of densities only), else the first; empty for none.
  static std::string PickSrcsetCandidate(std::string_view srcset, std::string_view src);

 private:
  struct PendingScript {
    scoped_refptr<dom::Element> element;
    GURL url;  // empty for an inline script
    std::optional<std::string> source;  // set once ready
    bool skipped = false;               // ready, but not to be run
    // A module script: the key of its module once its graph is in.
    bool module = false;
    std::string module_key;
    // Run by the parser as it reaches it (what it writes goes in its place).
    bool parser_blocking = false;
  };
  enum class Queue { kBlocking, kDeferred };

  // What `element` loads now, if anything (type and URL).
  struct ElementLoad {
    ResourceType type = ResourceType::kSubResource;
    GURL url;
    bool child_frame = false;
    // A frame whose URL this renderer never loads (another scheme, or no
    // URL at all): no frame is asked for, but its element still loads.
    bool unreachable_frame = false;
    // First asked for as a script inserted the element (not the parser).
    bool script_insertion = false;
  };
  std::optional<ElementLoad> LoadOf(dom::Element& element) const;
  bool IsLoadable(const GURL& url) const;
  GURL ComputeBaseURL() const;
  // The elements of `root`'s subtree (`root` among them) in tree order,
  // without the content of templates; linear in the subtree's size.
  static void CollectElements(dom::Node* root, std::vector<scoped_refptr<dom::Element>>& out);
  static bool InTemplate(const dom::Element& element);
  // Loads the style sheets the <link>s among `elements` and in the shadow
  // trees they host (and so on down) link to: a shadow tree's links load
  // as the document's do, and style that tree.
  void LoadShadowTreeLinks(std::vector<scoped_refptr<dom::Element>> elements);
  // Of a kind that loads something (a cheap test on the tag).
  static bool MayLoad(const dom::Element& element);
  enum class TemplateCheck { kNone, kAncestors };
  void MaybeLoad(dom::Element* element, TemplateCheck check);
  void StartElementLoad(dom::Element* element, const ElementLoad& load);
  // A <link rel=stylesheet>'s sheet arrived: it applies when it is CSS
  // and the link still asks for that URL.
  // `resume_scripts` (for a sheet the parser's markup asked for, which the
  // parser's scripts wait for) lets them go on as it goes, after the sheet
  // is in, or unrun when the load is dropped.
  void OnStyleSheetLoaded(scoped_refptr<dom::Element> link, GURL url,
                          std::unique_ptr<base::ScopedClosureRunner> resume_scripts,
                          std::unique_ptr<base::ScopedClosureRunner> delay,
                          ResourceFetcher::Response response);
  // A script-blocking sheet is in (or failed, or is no longer the link's).
  void OnScriptBlockingSheetDone();
  void OnElementLoaded(scoped_refptr<dom::Element> element,
                       std::unique_ptr<base::ScopedClosureRunner> delay,
                       ResourceFetcher::Response response);
  // An image's bytes arrived (or its load failed): its size is read, its
  // request becomes available or broken, and it fires load or error, as do
  // the elements that waited for the same URL.
  // How an image is fetched: without CORS, or with it (its crossorigin
  // attribute: anonymous, or use-credentials).
  enum class ImageCorsMode { kNoCors, kAnonymous, kUseCredentials };
  using ImageKey = std::pair<ImageCorsMode, GURL>;
  // What an image read as: its size, its pixels (null where a canvas has
  // none to draw: an SVG image, or past the document's bound) and whether
  // the page may read them (same origin, or allowed by CORS).
  struct LoadedImage {
    ImageSize size;
    std::shared_ptr<const canvas::Bitmap> pixels;
    bool cors_same_origin = false;
  };
  void OnImageLoaded(ImageKey key, ResourceFetcher::Response response);
  // Whether a CORS-mode image's response may be used by this document.
  bool PassesCorsCheck(ImageCorsMode mode, const GURL& url,
                       const ResourceFetcher::Response& response) const;
  // `element`'s request for `url` ends as `image` says (none: broken).
  void FinishImage(scoped_refptr<dom::Element> element, const GURL& url,
                   std::optional<LoadedImage> image,
                   std::unique_ptr<base::ScopedClosureRunner> delay);

  // Scripts.
  bool IsClassicScript(const dom::Element& script) const;
  bool IsModuleScript(const dom::Element& script) const;
  bool IsImportMap(const dom::Element& script) const;
  // An import map's element: it applies, or fires `error`.
  void RegisterImportMap(dom::Element* script);
  void FireImportMapError(scoped_refptr<dom::Element> script,
                          std::unique_ptr<base::ScopedClosureRunner> delay);
  void OnModulePreloaded(scoped_refptr<dom::Element> link,
                         std::unique_ptr<base::ScopedClosureRunner> delay,
                         std::optional<std::string> key);
  // Where `specifier` of the script at `referrer_url` leads (invalid: nowhere).
  GURL ResolveImport(const std::string& specifier, const std::string& referrer_url);
  void OnDynamicImportReady(int request_id, GURL url,
                            std::unique_ptr<base::ScopedClosureRunner> delay,
                            std::optional<std::string> key);
  void QueueParserScript(dom::Element* script);
  void OnParserScriptLoaded(Queue queue, size_t index, ResourceFetcher::Response response);
  void OnParserModuleReady(size_t index, std::optional<std::string> key);
  void RunReadyParserScripts();
  // Lets the parser build on to its next script; the elements it inserted
  // start their loads, and the script is queued.
  void ParseToNextScript();
  // Parser-inserted elements: loads start, scripts are queued.
  void TakeUpParsedElements();
  // Runs a ready parser-inserted script; false when that ended the loader.
  bool RunPendingScript(const PendingScript& script);
  // A module script's graph, fetched; it runs once the graph is in. With
  // `queued_index`, the `index`th deferred script; else it runs when ready.
  void StartModuleScript(dom::Element* script, std::optional<size_t> queued_index);
  void OnAsyncModuleReady(scoped_refptr<dom::Element> script, bool external,
                          std::unique_ptr<base::ScopedClosureRunner> delay,
                          std::optional<std::string> key);
  void RunModuleScript(dom::Element* script, bool external, const std::optional<std::string>& key);
  void StartInsertedScript(dom::Element* script);
  // Whether a fetched style sheet applies (a CSS type, not too large);
  // tells the console why not.
  bool StyleSheetApplies(const GURL& url, const ResourceFetcher::Response& response);
  // Fetches the imports of `sheet`, whose own URL is `sheet_url`; `depth`
  // is how many imports deep the sheet is.
  void LoadImports(scoped_refptr<dom::StyleSheet> sheet, const GURL& sheet_url, int depth,
                   int initiator_node_id);
  // LoadImports() for `sheet` at its own location, then for the sheets its
  // imports loaded.
  void LoadImportsOfTree(scoped_refptr<dom::StyleSheet> sheet, int initiator_node_id);
  void OnImportLoaded(scoped_refptr<dom::StyleSheet> parent, uint64_t import_rule_id, GURL url,
                      int depth, int initiator_node_id,
                      std::unique_ptr<base::ScopedClosureRunner> delay,
                      ResourceFetcher::Response response);
  // LoadStyleSheetImports() from a task of its own, once for all the
  // changes of the current one.
  void ScheduleStyleSheetImports();
  void RunScheduledStyleSheetImports(std::unique_ptr<base::ScopedClosureRunner> delay);
  // An inserted script of the in-order list has loaded: runs what is
  // ready at the list's front.
  void OnInOrderScriptLoaded(dom::Element* script, ResourceFetcher::Response response);
  void LoadAndRunScript(scoped_refptr<dom::Element> script, const GURL& url);
  void OnInsertedScriptLoaded(scoped_refptr<dom::Element> script, GURL url,
                              std::unique_ptr<base::ScopedClosureRunner> delay,
                              ResourceFetcher::Response response);
  // A classic script's or a style sheet's response body as text, in the
  // encoding its bytes, its Content-Type (or a sheet's @charset) say, else
  // the document's.
  std::string ScriptText(ResourceFetcher::Response response) const;
  std::string StyleSheetText(ResourceFetcher::Response response) const;
  TextEncoding DocumentEncoding() const;

  const scoped_refptr<dom::Document> document_;
  const GURL document_url_;
  GURL base_url_;
  ResourceFetcher* const fetcher_;
  Delegate* const delegate_;
  // Elements there when the document was parsed; handled by Start().
  std::vector<scoped_refptr<dom::Element>> parsed_elements_;
  bool started_ = false;
  std::unique_ptr<dom::HtmlDocumentParser> parser_;
  // While set, the tree's insertions are the parser's.
  bool parser_inserting_ = false;
  // What each element last loaded (an element loads a URL once).
  std::map<dom::Element*, GURL> loaded_;
  std::vector<scoped_refptr<dom::Element>> loaded_elements_;
  // Image URLs already loaded by some element: the document's list of
  // available images (a second element with the URL asks for nothing).
  std::set<GURL> available_images_;
  // What each of those read as (none: no image), and the elements waiting
  // for an image still loading.
  // By how they were fetched as well: an image read without CORS is not
  // one read with it.
  std::map<ImageKey, std::optional<LoadedImage>> image_sizes_;
  struct WaitingImage {
    scoped_refptr<dom::Element> element;
    std::unique_ptr<base::ScopedClosureRunner> delay;
  };
  std::map<ImageKey, std::vector<WaitingImage>> waiting_images_;
  // The bytes of the images' decoded pixels, under kMaxDecodedImageBytes.
  size_t decoded_image_bytes_ = 0;
  size_t imported_sheets_ = 0;
  bool style_sheet_imports_scheduled_ = false;
  // Scripts that have been taken up (run, queued or refused): each once.
  std::set<dom::Element*> started_scripts_;
  // Scripts a script inserted with `async` false: each runs once it and
  // every one inserted before it have loaded, in insertion order.
  struct InOrderScript {
    scoped_refptr<dom::Element> element;
    GURL url;
    std::unique_ptr<base::ScopedClosureRunner> delay;
    std::optional<ResourceFetcher::Response> response;
  };
  std::deque<InOrderScript> in_order_scripts_;
  std::vector<PendingScript> parser_scripts_;
  size_t next_parser_script_ = 0;
  std::vector<PendingScript> deferred_scripts_;
  size_t next_deferred_script_ = 0;
  ModuleScriptLoader module_loader_;
  bool running_parser_scripts_ = false;
  // Taking up the elements the parser made (not ones a script inserted).
  bool taking_up_parsed_ = false;
  // The parser's style sheets still loading: until they are in, the
  // parser's scripts (blocking and deferred) wait, so that what they read
  // of styles is what the markup gives.
  size_t script_blocking_sheets_ = 0;
  base::OnceClosure scripts_done_;
  base::WeakPtrFactory<DocumentLoader> weak_factory_{this};
};

}  // namespace content

#endif  // RENDERER_FRAME_DOCUMENT_LOADER_H_
