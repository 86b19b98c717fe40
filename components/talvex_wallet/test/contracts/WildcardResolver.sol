// SPDX-License-Identifier: MPL-2.0
// An ENSIP-10 wildcard resolver for the wallet's tests: every name under
// the node it serves resolves to one address, through resolve(bytes,bytes).
pragma solidity ^0.8.20;

contract WildcardResolver {
    address public immutable target;

    constructor(address target_) {
        target = target_;
    }

    function resolve(bytes calldata, bytes calldata data) external view returns (bytes memory) {
        require(data.length >= 4 && bytes4(data[0:4]) == 0x3b3b57de, "unsupported record");
        return abi.encode(target);
    }

    function supportsInterface(bytes4 id) external pure returns (bool) {
        return id == 0x01ffc9a7 || id == 0x9061b923;
    }
}
