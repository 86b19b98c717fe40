// SPDX-License-Identifier: MPL-2.0
// An EIP-3668 resolver for the wallet's tests: every lookup reverts with
// OffchainLookup to the gateway URL it was made with, and the callback
// hands the gateway's answer back. (A production resolver checks the
// gateway's signature in the callback.)
pragma solidity ^0.8.20;

contract OffchainResolver {
    error OffchainLookup(address sender, string[] urls, bytes callData, bytes4 callbackFunction,
                         bytes extraData);

    string public gatewayUrl;

    constructor(string memory gatewayUrl_) {
        gatewayUrl = gatewayUrl_;
    }

    function resolve(bytes calldata name, bytes calldata data) external view returns (bytes memory) {
        string[] memory urls = new string[](1);
        urls[0] = gatewayUrl;
        revert OffchainLookup(address(this), urls, abi.encodeWithSelector(this.resolve.selector, name, data),
                              this.resolveWithProof.selector, data);
    }

    function resolveWithProof(bytes calldata response, bytes calldata)
        external pure returns (bytes memory) {
        return response;
    }

    function supportsInterface(bytes4 id) external pure returns (bool) {
        return id == 0x01ffc9a7 || id == 0x9061b923;
    }
}
