/*
 * Walks a JSON tree without recursion: each step pushes the current token's children on a stack
 * and pops the next token. The last child pushed comes off first, so {"a":1,"b":[2,3]} yields b,
 * [2,3], 3, 2, a, 1.
 */
#include "foundation/extensions/JsonExtensions.h"

namespace ZestLib {

AllTokensSequence::Iterator::Iterator(const Json* root) {
    PushChildrenOf(JsonTokenRef{false, {}, root});
    ++*this;
}

void AllTokensSequence::Iterator::PushChildrenOf(const JsonTokenRef& token) {
    if (token.isProperty) {
        stack_.push_back(JsonTokenRef{false, {}, token.value});
        return;
    }
    const Json& v = *token.value;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) stack_.push_back(JsonTokenRef{true, it.key(), &it.value()});
    } else if (v.is_array()) {
        for (const auto& item : v) stack_.push_back(JsonTokenRef{false, {}, &item});
    }
}

AllTokensSequence::Iterator& AllTokensSequence::Iterator::operator++() {
    // done_ starts true, so the constructor's first step skips this push; current_ has no value
    // yet, and expanding it would dereference null.
    if (!done_) PushChildrenOf(current_);
    if (stack_.empty()) {
        done_ = true;
        return *this;
    }
    current_ = stack_.back();
    stack_.pop_back();
    done_ = false;
    return *this;
}

bool JTokenExtensions::IsNullOrEmpty(const Json* token) {
    if (!token || token->is_null()) return true;
    if (token->is_array() || token->is_object()) return token->empty();
    if (token->is_string()) return token->get_ref<const std::string&>().empty();
    return false;
}

} // namespace ZestLib
