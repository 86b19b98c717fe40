// SPDX-License-Identifier: MPL-2.0
// The ENS registry of the wallet's tests: node owners and resolvers. The
// tests place its code at the registry's fixed address, where no
// constructor runs, so the first caller of claimRoot owns the root.
pragma solidity ^0.8.20;

contract EnsRegistry {
    struct Record {
        address owner;
        address resolver;
    }
    mapping(bytes32 => Record) private records;

    event NewOwner(bytes32 indexed node, bytes32 indexed label, address owner);
    event NewResolver(bytes32 indexed node, address resolver);

    modifier authorised(bytes32 node) {
        require(records[node].owner == msg.sender, "not owner");
        _;
    }

    function claimRoot() external {
        require(records[bytes32(0)].owner == address(0), "claimed");
        records[bytes32(0)].owner = msg.sender;
    }

    function setSubnodeOwner(bytes32 node, bytes32 label, address owner_)
        external authorised(node) returns (bytes32) {
        bytes32 subnode = keccak256(abi.encodePacked(node, label));
        records[subnode].owner = owner_;
        emit NewOwner(node, label, owner_);
        return subnode;
    }

    function setResolver(bytes32 node, address resolver_) external authorised(node) {
        records[node].resolver = resolver_;
        emit NewResolver(node, resolver_);
    }

    function owner(bytes32 node) external view returns (address) {
        return records[node].owner;
    }

    function resolver(bytes32 node) external view returns (address) {
        return records[node].resolver;
    }
}
