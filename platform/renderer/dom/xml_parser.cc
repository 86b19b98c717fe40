#include "renderer/dom/xml_parser.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <mutex>
#include <vector>
#include <optional>
#include <utility>

#include "base/strings/string_util.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/names.h"
#include "renderer/dom/node.h"
#include "renderer/dom/xml_serializer.h"

namespace dom {
namespace {

std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::optional<std::string> OptionalText(const xmlChar* text) {
  return text ? std::optional<std::string>(std::string(View(text))) : std::nullopt;
}

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The qualified names of the attributes (namespace declarations among
// them) of the start tag libxml2 has just read, in the order the markup
// gives them: libxml2 hands the declarations apart from the others.
// Empty when the tag's text is no longer at hand.
std::vector<std::string_view> AttributeOrder(xmlParserCtxtPtr context) {
  const xmlParserInputPtr input = context->input;
  if (!input || !input->base || !input->cur || input->cur < input->base) {
    return {};
  }
  const char* const base = reinterpret_cast<const char*>(input->base);
  const char* const end = reinterpret_cast<const char*>(input->cur);
  // No attribute value holds a '<': the nearest one opens the tag.
  const char* p = end;
  while (p > base && *p != '<') {
    --p;
  }
  if (*p != '<') {
    return {};
  }
  ++p;
  while (p < end && !IsXmlSpace(*p) && *p != '/' && *p != '>') {
    ++p;
  }
  std::vector<std::string_view> names;
  while (p < end) {
    while (p < end && IsXmlSpace(*p)) {
      ++p;
    }
    const char* name = p;
    while (p < end && *p != '=' && !IsXmlSpace(*p) && *p != '/' && *p != '>') {
      ++p;
    }
    if (p == name) {
      break;
    }
    names.emplace_back(name, static_cast<size_t>(p - name));
    while (p < end && *p != '"' && *p != '\'') {
      ++p;
    }
    if (p == end) {
      break;
    }
    const char quote = *p++;
    while (p < end && *p != quote) {
      ++p;
    }
    ++p;
  }
  return names;
}

// Builds our tree from libxml2's SAX2 events, one node per event, the open
// element as the place the next one goes.
class XmlTreeBuilder {
 public:
  // Nodes of `document` go into `container`; with kSkipOuter, the
  // outermost element stands for `container` (a fragment's wrapper).
  enum class Outer { kKeep, kSkip };
  XmlTreeBuilder(Document* document, Node* container, Outer outer, xmlParserCtxtPtr context)
      : document_(document),
        context_(context),
        container_(container),
        current_(container),
        skip_outer_(outer == Outer::kSkip),
        max_depth_(kMaxXmlDepth + (outer == Outer::kSkip ? 1 : 0)) {}
  XmlTreeBuilder(const XmlTreeBuilder&) = delete;
  XmlTreeBuilder& operator=(const XmlTreeBuilder&) = delete;

  static xmlSAXHandler Handler();

  const std::optional<XmlParseError>& error() const { return error_; }
  // Whether the parser refused a namespace name as no URI (which clears
  // its namespace well-formedness, though the markup is well-formed).
  bool took_namespace_name() const { return took_namespace_name_; }
  void Fail(int line, int column, std::string message) {
    if (!error_) {
      error_ = XmlParseError{line, column, std::move(message)};
    }
  }

 private:
  static XmlTreeBuilder* From(void* user_data) { return static_cast<XmlTreeBuilder*>(user_data); }

  // Counts what the events hand over; past the bound only entities can
  // have made it, and the parse stops.
  bool Spend(size_t bytes);
  // Text gathers until the next node (libxml2 hands it over in pieces,
  // entities' among them), which makes it one text node.
  void AddText(std::string_view text);
  void FlushText();
  void Append(scoped_refptr<Node> node);

 public:
  // Once the parse has ended.
  void Finish() { FlushText(); }

 private:

  static void OnStartDocument(void* user_data);
  static void OnInternalSubset(void* user_data, const xmlChar* name, const xmlChar* public_id,
                               const xmlChar* system_id);
  static void OnEntityDecl(void* user_data, const xmlChar* name, int type,
                           const xmlChar* public_id, const xmlChar* system_id, xmlChar* content);
  static xmlEntityPtr OnGetEntity(void* user_data, const xmlChar* name);
  static xmlEntityPtr OnGetParameterEntity(void* user_data, const xmlChar* name);
  static void OnStartElement(void* user_data, const xmlChar* local_name, const xmlChar* prefix,
                             const xmlChar* uri, int namespace_count, const xmlChar** namespaces,
                             int attribute_count, int defaulted_count,
                             const xmlChar** attributes);
  static void OnEndElement(void* user_data, const xmlChar* local_name, const xmlChar* prefix,
                           const xmlChar* uri);
  static void OnCharacters(void* user_data, const xmlChar* text, int length);
  static void OnCdata(void* user_data, const xmlChar* text, int length);
  static void OnComment(void* user_data, const xmlChar* text);
  static void OnProcessingInstruction(void* user_data, const xmlChar* target,
                                      const xmlChar* data);
  static void OnError(void* user_data, xmlErrorPtr error);

  Document* const document_;
  const xmlParserCtxtPtr context_;
  Node* const container_;
  Node* current_;
  bool skip_outer_;
  // Elements open below the container (a fragment's wrapper among them),
  // and how many may be.
  size_t depth_ = 0;
  const size_t max_depth_;
  std::string pending_text_;
  size_t expanded_ = 0;
  std::optional<XmlParseError> error_;
  bool took_namespace_name_ = false;
};

xmlSAXHandler XmlTreeBuilder::Handler() {
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startDocument = &OnStartDocument;
  handler.internalSubset = &OnInternalSubset;
  handler.entityDecl = &OnEntityDecl;
  handler.getEntity = &OnGetEntity;
  handler.getParameterEntity = &OnGetParameterEntity;
  handler.startElementNs = &OnStartElement;
  handler.endElementNs = &OnEndElement;
  handler.characters = &OnCharacters;
  handler.ignorableWhitespace = &OnCharacters;
  handler.cdataBlock = &OnCdata;
  handler.comment = &OnComment;
  handler.processingInstruction = &OnProcessingInstruction;
  handler.serror = &OnError;
  // No externalSubset, resolveEntity or reference: nothing outside the
  // text is read, and entities are expanded in place.
  return handler;
}

bool XmlTreeBuilder::Spend(size_t bytes) {
  expanded_ += bytes;
  if (expanded_ <= kMaxXmlExpandedBytes) {
    return true;
  }
  Fail(xmlSAX2GetLineNumber(context_), xmlSAX2GetColumnNumber(context_),
       "entities expand past " + std::to_string(kMaxXmlExpandedBytes) + " bytes");
  xmlStopParser(context_);
  return false;
}

void XmlTreeBuilder::FlushText() {
  if (!pending_text_.empty()) {
    current_->AppendChild(
        CreateCharacterData(document_, Node::Type::kText, std::exchange(pending_text_, {})));
  }
}

void XmlTreeBuilder::Append(scoped_refptr<Node> node) {
  FlushText();
  current_->AppendChild(std::move(node));
}

void XmlTreeBuilder::AddText(std::string_view text) {
  // Outside the document element there is no text node.
  if (!current_->IsDocument() && Spend(text.size())) {
    pending_text_.append(text);
  }
}

void XmlTreeBuilder::OnStartDocument(void* user_data) {
  // The document libxml2 keeps its doctype's entity declarations in.
  xmlSAX2StartDocument(From(user_data)->context_);
}

void XmlTreeBuilder::OnInternalSubset(void* user_data, const xmlChar* name,
                                      const xmlChar* public_id, const xmlChar* system_id) {
  XmlTreeBuilder* self = From(user_data);
  self->Append(CreateDocumentType(self->document_, std::string(View(name)),
                                  std::string(View(public_id)), std::string(View(system_id))));
  xmlSAX2InternalSubset(self->context_, name, public_id, system_id);
}

void XmlTreeBuilder::OnEntityDecl(void* user_data, const xmlChar* name, int type,
                                  const xmlChar* public_id, const xmlChar* system_id,
                                  xmlChar* content) {
  // Only internal general entities exist: an external one would be a
  // read of a file or the network, a parameter entity a DTD of its own.
  if (type != XML_INTERNAL_GENERAL_ENTITY) {
    return;
  }
  xmlSAX2EntityDecl(From(user_data)->context_, name, type, public_id, system_id, content);
}

xmlEntityPtr XmlTreeBuilder::OnGetEntity(void* user_data, const xmlChar* name) {
  return xmlSAX2GetEntity(From(user_data)->context_, name);
}

xmlEntityPtr XmlTreeBuilder::OnGetParameterEntity(void*, const xmlChar*) {
  return nullptr;
}

void XmlTreeBuilder::OnStartElement(void* user_data, const xmlChar* local_name,
                                    const xmlChar* prefix, const xmlChar* uri,
                                    int namespace_count, const xmlChar** namespaces,
                                    int attribute_count, int, const xmlChar** attributes) {
  XmlTreeBuilder* self = From(user_data);
  size_t size = View(local_name).size() + View(prefix).size();
  for (int i = 0; i < attribute_count; ++i) {
    size += View(attributes[i * 5]).size() + static_cast<size_t>(attributes[i * 5 + 4] -
                                                                  attributes[i * 5 + 3]);
  }
  if (!self->Spend(size)) {
    return;
  }
  if (self->depth_ == self->max_depth_) {
    self->Fail(xmlSAX2GetLineNumber(self->context_), xmlSAX2GetColumnNumber(self->context_),
               "elements are nested deeper than " + std::to_string(kMaxXmlDepth));
    xmlStopParser(self->context_);
    return;
  }
  ++self->depth_;
  if (self->skip_outer_) {
    // The wrapper only declares the context's namespaces.
    self->skip_outer_ = false;
    return;
  }
  QualifiedName name;
  name.ns = OptionalText(uri);
  name.prefix = OptionalText(prefix);
  name.local_name = std::string(View(local_name));
  scoped_refptr<Element> element = self->document_->CreateElementNs(name);
  // The namespace declarations are xmlns attributes.
  std::vector<std::pair<QualifiedName, std::string_view>> all;
  for (int i = 0; i < namespace_count; ++i) {
    const xmlChar* declared_prefix = namespaces[i * 2];
    QualifiedName declaration;
    declaration.ns = kXmlnsNamespaceUri;
    if (declared_prefix) {
      declaration.prefix = "xmlns";
      declaration.local_name = std::string(View(declared_prefix));
    } else {
      declaration.local_name = "xmlns";
    }
    all.emplace_back(std::move(declaration), View(namespaces[i * 2 + 1]));
  }
  for (int i = 0; i < attribute_count; ++i) {
    QualifiedName attribute;
    attribute.local_name = std::string(View(attributes[i * 5]));
    attribute.prefix = OptionalText(attributes[i * 5 + 1]);
    attribute.ns = OptionalText(attributes[i * 5 + 2]);
    const char* value = reinterpret_cast<const char*>(attributes[i * 5 + 3]);
    all.emplace_back(std::move(attribute),
                     std::string_view(value, static_cast<size_t>(attributes[i * 5 + 4] -
                                                                 attributes[i * 5 + 3])));
  }
  // In the markup's order, where the tag's text tells it for each.
  if (namespace_count > 0 && attribute_count > 0) {
    const std::vector<std::string_view> order = AttributeOrder(self->context_);
    std::vector<size_t> rank;
    for (const auto& [attribute, value] : all) {
      const std::string qualified = QualifiedNameText(attribute);
      const auto found = std::find(order.begin(), order.end(), qualified);
      if (found == order.end()) {
        rank.clear();
        break;
      }
      rank.push_back(static_cast<size_t>(found - order.begin()));
    }
    if (rank.size() == all.size()) {
      std::vector<size_t> indices(all.size());
      for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = i;
      }
      std::sort(indices.begin(), indices.end(),
                [&](size_t a, size_t b) { return rank[a] < rank[b]; });
      std::vector<std::pair<QualifiedName, std::string_view>> sorted;
      for (size_t i : indices) {
        sorted.push_back(std::move(all[i]));
      }
      all = std::move(sorted);
    }
  }
  for (const auto& [attribute, value] : all) {
    element->SetAttributeNs(attribute, value);
  }
  self->Append(element);
  self->current_ = element.get();
}

void XmlTreeBuilder::OnEndElement(void* user_data, const xmlChar*, const xmlChar*,
                                  const xmlChar*) {
  XmlTreeBuilder* self = From(user_data);
  self->FlushText();
  if (self->depth_ == 0) {
    return;
  }
  --self->depth_;
  if (self->current_ != self->container_) {
    self->current_ = self->current_->parent();
  }
}

void XmlTreeBuilder::OnCharacters(void* user_data, const xmlChar* text, int length) {
  From(user_data)->AddText(
      std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
}

void XmlTreeBuilder::OnCdata(void* user_data, const xmlChar* text, int length) {
  XmlTreeBuilder* self = From(user_data);
  if (self->current_->IsDocument() || !self->Spend(static_cast<size_t>(length))) {
    return;
  }
  self->Append(CreateCharacterData(
      self->document_, Node::Type::kCDataSection,
      std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))));
}

void XmlTreeBuilder::OnComment(void* user_data, const xmlChar* text) {
  XmlTreeBuilder* self = From(user_data);
  if (self->Spend(View(text).size())) {
    self->Append(CreateCharacterData(self->document_, Node::Type::kComment,
                                     std::string(View(text))));
  }
}

void XmlTreeBuilder::OnProcessingInstruction(void* user_data, const xmlChar* target,
                                             const xmlChar* data) {
  XmlTreeBuilder* self = From(user_data);
  if (self->Spend(View(target).size() + View(data).size())) {
    self->Append(CreateProcessingInstruction(self->document_, std::string(View(target)),
                                             std::string(View(data))));
  }
}

void XmlTreeBuilder::OnError(void* user_data, xmlErrorPtr error) {
  // Warnings (a namespace name that is no absolute URI) are no failure;
  // errors of namespaces are, as well-formedness errors, but for a
  // namespace name that is no URI at all: the DOM takes any string as a
  // namespace (createElementNS), and a fragment parsed in its scope
  // declares it.
  if (!error || error->level < XML_ERR_ERROR) {
    return;
  }
  if (error->domain == XML_FROM_NAMESPACE && error->code == XML_WAR_NS_URI) {
    From(user_data)->took_namespace_name_ = true;
    return;
  }
  std::string message = error->message ? error->message : "the markup is not well-formed";
  From(user_data)->Fail(error->line, error->int2,
                        std::string(base::TrimWhitespaceASCII(message, base::TRIM_ALL)));
}

// The document a parse fills, empty.
scoped_refptr<Document> NewXmlDocument(std::string content_type, std::string url) {
  scoped_refptr<Document> document = Document::Create(std::move(url));
  document->set_is_xml(true);
  document->set_content_type(std::move(content_type));
  document->set_ready_state(Document::ReadyState::kComplete);
  return document;
}


// Parses `markup` into `container` (see XmlTreeBuilder); the first error,
// or none.
std::optional<XmlParseError> RunParse(std::string_view markup, Document* document,
                                      Node* container, XmlTreeBuilder::Outer outer) {
  static std::once_flag initialized;
  std::call_once(initialized, [] { xmlInitParser(); });

  xmlSAXHandler handler = XmlTreeBuilder::Handler();
  xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
  if (!context) {
    return XmlParseError{1, 1, "the parser could not start"};
  }
  XmlTreeBuilder builder(document, container, outer, context);
  context->userData = &builder;
  // Entities are expanded in place (only internal ones exist, see
  // OnEntityDecl); nothing is loaded; the text is UTF-8 whatever its
  // declaration says.
  xmlCtxtUseOptions(context, XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
  document->set_parsing(true);
  xmlParseChunk(context, markup.data(), static_cast<int>(markup.size()), /*terminate=*/1);
  builder.Finish();
  document->set_parsing(false);
  if (!builder.error() &&
      !(context->wellFormed && (context->nsWellFormed || builder.took_namespace_name()))) {
    builder.Fail(xmlSAX2GetLineNumber(context), xmlSAX2GetColumnNumber(context),
                 "the markup is not well-formed");
  }
  if (context->myDoc) {
    xmlFreeDoc(context->myDoc);
    context->myDoc = nullptr;
  }
  xmlFreeParserCtxt(context);
  return builder.error();
}

}  // namespace

base::expected<scoped_refptr<Document>, XmlParseError> ParseXmlDocument(std::string_view markup,
                                                                        std::string content_type,
                                                                        std::string url) {
  if (markup.size() > kMaxXmlBytes) {
    return base::unexpected(XmlParseError{
        1, 1, "the document is longer than " + std::to_string(kMaxXmlBytes) + " bytes"});
  }
  scoped_refptr<Document> document = NewXmlDocument(std::move(content_type), std::move(url));
  std::optional<XmlParseError> error =
      RunParse(markup, document.get(), document.get(), XmlTreeBuilder::Outer::kKeep);
  if (!error && !document->DocumentElement()) {
    error = XmlParseError{1, 1, "the document has no element"};
  }
  if (error) {
    return base::unexpected(std::move(*error));
  }
  return document;
}

base::expected<scoped_refptr<Node>, XmlParseError> ParseXmlFragment(Document* document,
                                                                    std::string_view markup,
                                                                    const Element* context) {
  if (markup.size() > kMaxXmlBytes) {
    return base::unexpected(XmlParseError{
        1, 1, "the markup is longer than " + std::to_string(kMaxXmlBytes) + " bytes"});
  }
  // The wrapper declares what is in scope at the context: the nearest
  // declaration of each prefix, and the default namespace, looked up as
  // the DOM locates a namespace (an element of no namespace says nothing
  // of its own).
  std::vector<std::string> seen;
  std::string wrapper = "<w";
  const auto declare = [&](const std::optional<std::string>& prefix, std::string_view ns) {
    const std::string key = prefix ? *prefix : std::string();
    if (key == "xml" || key == "xmlns" ||
        std::find(seen.begin(), seen.end(), key) != seen.end()) {
      return;
    }
    seen.push_back(key);
    // An undeclared default namespace is none: nothing to write.
    if (!prefix && ns.empty()) {
      return;
    }
    AppendXmlAttribute(prefix ? "xmlns:" + *prefix : "xmlns", ns, wrapper);
  };
  for (const Element* element = context; element; element = element->ParentElement()) {
    if (const std::optional<std::string_view> own = element->namespace_uri()) {
      declare(element->prefix(), *own);
    }
    for (size_t i = 0; i < element->attributes().size(); ++i) {
      const QualifiedName name = element->AttributeName(i);
      if (name.ns == kXmlnsNamespaceUri) {
        declare(name.prefix ? std::optional<std::string>(name.local_name) : std::nullopt,
                element->attributes()[i].second);
      }
    }
  }
  wrapper += ">";
  wrapper += markup;
  wrapper += "</w>";
  scoped_refptr<Node> fragment = CreateDocumentFragment(document);
  if (std::optional<XmlParseError> error =
          RunParse(wrapper, document, fragment.get(), XmlTreeBuilder::Outer::kSkip)) {
    return base::unexpected(std::move(*error));
  }
  return fragment;
}

scoped_refptr<Document> ParseXmlDocumentOrError(std::string_view markup,
                                                std::string content_type, std::string url) {
  base::expected<scoped_refptr<Document>, XmlParseError> parsed =
      ParseXmlDocument(markup, content_type, url);
  if (parsed.has_value()) {
    return std::move(parsed.value());
  }
  scoped_refptr<Document> document = NewXmlDocument(std::move(content_type), std::move(url));
  QualifiedName name;
  name.ns = kParserErrorNamespaceUri;
  name.local_name = "parsererror";
  scoped_refptr<Element> error = document->CreateElementNs(name);
  const XmlParseError& failure = parsed.error();
  error->AppendChild(document->CreateTextNode(std::to_string(failure.line) + ":" +
                                              std::to_string(failure.column) + ": " +
                                              failure.message));
  document->AppendChild(error);
  return document;
}

}  // namespace dom
