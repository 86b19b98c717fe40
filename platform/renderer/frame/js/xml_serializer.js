// XMLSerializer behind dom_parsing.idl's glue (which has checked `this`
// and that the root is a node): a node, a document or a fragment as XML
// text, written by natives.serializeXml (dom/xml_serializer.h: prefixes
// and namespace declarations as the DOM Parsing standard places them).
// Run on first use (LazyPlatformScript).
const serializeXml = natives.serializeXml;
const XMLSerializerPrototype = natives.interfacePrototype('XMLSerializer');
natives.implement('XMLSerializer', {
  constructor(newTarget) {
    const prototype = newTarget.prototype;
    const serializer = {};
    setPrototypeOf(serializer, prototype !== null && typeof prototype === 'object' ? prototype
                                                                                   : XMLSerializerPrototype);
    natives.brand('XMLSerializer', serializer);
    return serializer;
  },
  serializeToString(root) { return serializeXml(root); },
});
