// SPDX-License-Identifier: MPL-2.0
// The reverse registrar of the wallet's tests: owns "addr.reverse" and lets
// every account name itself at <address>.addr.reverse.
pragma solidity ^0.8.20;

interface IReverseRegistry {
    function setSubnodeOwner(bytes32 node, bytes32 label, address owner) external returns (bytes32);
    function setResolver(bytes32 node, address resolver) external;
}

interface INameResolver {
    function setName(bytes32 node, string calldata name) external;
}

contract ReverseRegistrar {
    // namehash("addr.reverse")
    bytes32 public constant ADDR_REVERSE_NODE =
        0x91d1777781884d03a6757a803996e38de2a42967fb37eeaca72729271025a9e2;
    IReverseRegistry public immutable registry;

    constructor(IReverseRegistry registry_) {
        registry = registry_;
    }

    function setName(string calldata name, INameResolver resolver) external returns (bytes32) {
        bytes32 label = sha3HexAddress(msg.sender);
        bytes32 node = registry.setSubnodeOwner(ADDR_REVERSE_NODE, label, address(this));
        registry.setResolver(node, address(resolver));
        resolver.setName(node, name);
        return node;
    }

    // keccak256 of the address as 40 lower-case hex digits.
    function sha3HexAddress(address account) private pure returns (bytes32) {
        bytes memory digits = "0123456789abcdef";
        bytes memory text = new bytes(40);
        uint160 value = uint160(account);
        for (uint256 i = 40; i > 0; --i) {
            text[i - 1] = digits[value & 0xf];
            value >>= 4;
        }
        return keccak256(text);
    }
}
