// SPDX-License-Identifier: MPL-2.0
// A swap venue for the wallet's tests: it takes the tokens the seller
// allowed it to spend and pays ether back at a fixed rate, refusing to pay
// less than the seller's minimum; and it takes ether deposits bound for
// another chain, as a bridge's contract does.
pragma solidity ^0.8.20;

interface TestSwapToken {
    function transferFrom(address from, address to, uint256 value) external returns (bool);
}

contract TestSwapRouter {
    uint256 public immutable weiPerToken;

    event Swapped(address indexed seller, address indexed token, uint256 amount, uint256 paid);
    event Deposited(address indexed sender, uint256 indexed toChain, uint256 amount);

    constructor(uint256 weiPerToken_) {
        weiPerToken = weiPerToken_;
    }

    receive() external payable {}

    function deposit(uint256 toChain) external payable {
        require(msg.value > 0, "nothing");
        emit Deposited(msg.sender, toChain, msg.value);
    }

    function sellTokenForEth(address token, uint256 amount, uint256 minWei) external {
        require(TestSwapToken(token).transferFrom(msg.sender, address(this), amount), "transfer");
        uint256 paid = amount * weiPerToken;
        require(paid >= minWei, "slippage");
        (bool sent, ) = msg.sender.call{value: paid}("");
        require(sent, "payout");
        emit Swapped(msg.sender, token, amount, paid);
    }
}
