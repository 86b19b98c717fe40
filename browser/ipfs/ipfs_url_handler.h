// The browser URL handler pair of IPFS: ipfs:// and ipns:// addresses load
// through the local node's gateway under the local-node method, the node's
// subdomain-gateway pages and decentralised-name pages are left for the
// reverse handler and the name resolvers, the internals page's short address
// maps to its real host, and local subdomain-gateway pages are shown in
// their ipfs:// or ipns:// form.
#ifndef BROWSER_IPFS_IPFS_URL_HANDLER_H_
#define BROWSER_IPFS_IPFS_URL_HANDLER_H_

class GURL;

namespace content {
class BrowserContext;
}

namespace ipfs {

bool RewriteIpfsURL(GURL* url, content::BrowserContext* browser_context);
bool ReverseRewriteIpfsURL(GURL* url, content::BrowserContext* browser_context);

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_URL_HANDLER_H_
