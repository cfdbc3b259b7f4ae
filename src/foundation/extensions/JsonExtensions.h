// JsonExtensions and JTokenExtensions: a lazy walk over every token below a JSON token, and emptiness.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

namespace ZestLib {

using Json = nlohmann::ordered_json;

/// One token of the walk: a property of an object (its name, with its value as the child) or a value
/// (an element of an array, or the value of a property).
struct JsonTokenRef {
    bool isProperty = false;
    std::string_view propertyName; // property tokens only
    const Json* value = nullptr;   // a property's value, or the value itself

    bool operator==(const JsonTokenRef&) const = default;
};

/// Depth-first, pre-order, children visited from the last to the first; the root itself is not yielded.
/// The walked token must outlive the sequence and stay unchanged while it is read.
class AllTokensSequence {
public:
    explicit AllTokensSequence(const Json& root) : root_(&root) {}

    struct Sentinel {};
    class Iterator {
    public:
        using value_type = JsonTokenRef;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(const Json* root);
        const JsonTokenRef& operator*() const { return current_; }
        const JsonTokenRef* operator->() const { return &current_; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& i, Sentinel) { return i.done_; }

    private:
        void PushChildrenOf(const JsonTokenRef& token);
        std::vector<JsonTokenRef> stack_;
        JsonTokenRef current_;
        bool done_ = true;
    };

    Iterator begin() const { return Iterator(root_); }
    Sentinel end() const { return {}; }

private:
    const Json* root_;
};

struct JsonExtensions {
    static AllTokensSequence AllTokens(const Json& token) { return AllTokensSequence(token); }
};

struct JTokenExtensions {
    /// True for a missing token, JSON null, an empty array, object or string; false otherwise.
    static bool IsNullOrEmpty(const Json* token);
    static bool IsNullOrEmpty(const Json& token) { return IsNullOrEmpty(&token); }
};

} // namespace ZestLib
