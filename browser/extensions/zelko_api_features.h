// The feature rows of the product's extension APIs: who may call each
// namespace and function (core layer: zelkoShields, zelkoTalk, zelkoTheme,
// zelkoWallet, greaselion, ipfs; product layer: zelkoWallet again, its
// talvexShields and talvexTheme rows being in the layer's JSON feature file)
// and the permissions "ipfs" and "ipfsPrivate".
#ifndef BROWSER_EXTENSIONS_ZELKO_API_FEATURES_H_
#define BROWSER_EXTENSIONS_ZELKO_API_FEATURES_H_

namespace extensions {
class FeatureProvider;
}

namespace zelko_extensions {

void AddZelkoAPIFeatures(extensions::FeatureProvider* provider);
void AddZelkoPermissionFeatures(extensions::FeatureProvider* provider);
void AddTalvexAPIFeatures(extensions::FeatureProvider* provider);

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_API_FEATURES_H_
