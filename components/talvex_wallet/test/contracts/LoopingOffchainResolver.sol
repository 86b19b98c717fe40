// SPDX-License-Identifier: MPL-2.0
// A misbehaving EIP-3668 resolver for the wallet's tests: its callback
// answers every gateway reply with yet another OffchainLookup.
pragma solidity ^0.8.20;

contract LoopingOffchainResolver {
    error OffchainLookup(address sender, string[] urls, bytes callData, bytes4 callbackFunction,
                         bytes extraData);

    string public gatewayUrl;

    constructor(string memory gatewayUrl_) {
        gatewayUrl = gatewayUrl_;
    }

    function resolve(bytes calldata, bytes calldata data) external view returns (bytes memory) {
        lookUp(data);
    }

    function again(bytes calldata, bytes calldata extraData) external view returns (bytes memory) {
        lookUp(extraData);
    }

    function lookUp(bytes calldata data) private view {
        string[] memory urls = new string[](1);
        urls[0] = gatewayUrl;
        revert OffchainLookup(address(this), urls, data, this.again.selector, data);
    }

    function supportsInterface(bytes4 id) external pure returns (bool) {
        return id == 0x01ffc9a7 || id == 0x9061b923;
    }
}
