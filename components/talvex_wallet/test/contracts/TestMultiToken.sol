// SPDX-License-Identifier: MPL-2.0
// A minimal ERC-1155 for the wallet's tests.
pragma solidity ^0.8.20;

contract TestMultiToken {
    mapping(uint256 => mapping(address => uint256)) private balances;
    string private uriTemplate;

    event TransferSingle(address indexed operator, address indexed from, address indexed to,
                         uint256 id, uint256 value);

    constructor(string memory uri_) {
        uriTemplate = uri_;
    }

    function mint(address to, uint256 id, uint256 amount) external {
        balances[id][to] += amount;
        emit TransferSingle(msg.sender, address(0), to, id, amount);
    }

    // The holder moves tokens (no approvals, no receiver checks).
    function safeTransferFrom(address from, address to, uint256 id, uint256 amount,
                              bytes calldata) external {
        require(msg.sender == from && balances[id][from] >= amount, "not enough");
        balances[id][from] -= amount;
        balances[id][to] += amount;
        emit TransferSingle(msg.sender, from, to, id, amount);
    }

    function balanceOf(address account, uint256 id) external view returns (uint256) {
        return balances[id][account];
    }

    function uri(uint256) external view returns (string memory) {
        return uriTemplate;
    }

    function supportsInterface(bytes4 id) external pure returns (bool) {
        return id == 0x01ffc9a7 || id == 0xd9b67a26 || id == 0x0e89341c;
    }
}
