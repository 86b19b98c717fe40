// SPDX-License-Identifier: MPL-2.0
// A public resolver for the wallet's tests: addresses, content hashes and
// reverse names per node, set by the node's owner in the registry.
pragma solidity ^0.8.20;

interface IEnsRegistry {
    function owner(bytes32 node) external view returns (address);
}

contract PublicResolver {
    IEnsRegistry public immutable registry;
    address public immutable trustedReverseRegistrar;
    mapping(bytes32 => address) private addresses;
    mapping(bytes32 => bytes) private contenthashes;
    mapping(bytes32 => string) private names;

    constructor(IEnsRegistry registry_, address reverseRegistrar) {
        registry = registry_;
        trustedReverseRegistrar = reverseRegistrar;
    }

    modifier authorised(bytes32 node) {
        require(registry.owner(node) == msg.sender || msg.sender == trustedReverseRegistrar,
                "not owner");
        _;
    }

    function setAddr(bytes32 node, address value) external authorised(node) {
        addresses[node] = value;
    }

    function setContenthash(bytes32 node, bytes calldata hash) external authorised(node) {
        contenthashes[node] = hash;
    }

    function setName(bytes32 node, string calldata value) external authorised(node) {
        names[node] = value;
    }

    function addr(bytes32 node) external view returns (address) {
        return addresses[node];
    }

    function contenthash(bytes32 node) external view returns (bytes memory) {
        return contenthashes[node];
    }

    function name(bytes32 node) external view returns (string memory) {
        return names[node];
    }

    function supportsInterface(bytes4 id) external pure returns (bool) {
        return id == 0x01ffc9a7 || id == 0x3b3b57de || id == 0xbc1c58d1 || id == 0x691f3431;
    }
}
