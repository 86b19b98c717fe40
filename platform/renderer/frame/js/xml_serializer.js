// XMLSerializer: a node, a document or a fragment as XML text, written by
// natives.serializeXml (dom/xml_serializer.h: prefixes and namespace
// declarations as the DOM Parsing standard places them).
// Run on first use (LazyPlatformScript).
const serializeXml = natives.serializeXml;
class XMLSerializer {
  serializeToString(root) {
    if (arguments.length < 1) {
      throw new TypeErrorOf("Failed to execute 'serializeToString' on 'XMLSerializer': 1 argument required, but only 0 present.");
    }
    return serializeXml(root);
  }
}
defineProperty(XMLSerializer.prototype, toStringTagSymbol, {__proto__: null, value: 'XMLSerializer', configurable: true});
define(global, 'XMLSerializer', XMLSerializer);
