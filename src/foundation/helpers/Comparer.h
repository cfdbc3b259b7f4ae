// Comparer<T>: an equality comparer made of a hash function and an equality function.
#pragma once

#include "foundation/helpers/Errors.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace ZestLib {

template <class T>
class Comparer {
public:
    using HashFunction = std::function<int(const T&)>;
    using EqualityFunction = std::function<bool(const T&, const T&)>;

    /// Both functions are required: a missing one fails with ArgumentNullError naming it
    /// ("getHashCode" is checked first).
    static Comparer Create(HashFunction getHashCode, EqualityFunction equality) {
        if (!getHashCode) throw ArgumentNullError("getHashCode");
        if (!equality) throw ArgumentNullError("equality");
        return Comparer(std::move(getHashCode), std::move(equality));
    }

    bool Equals(const T& x, const T& y) const { return _equality(x, y); }
    int GetHashCode(const T& value) const { return _getHashCode(value); }

    /// Adapters for the standard hashed containers.
    struct Hasher {
        const Comparer* c;
        std::size_t operator()(const T& v) const { return static_cast<std::size_t>(c->GetHashCode(v)); }
    };
    struct KeyEqual {
        const Comparer* c;
        bool operator()(const T& a, const T& b) const { return c->Equals(a, b); }
    };

private:
    Comparer(HashFunction h, EqualityFunction e) : _getHashCode(std::move(h)), _equality(std::move(e)) {}
    const HashFunction _getHashCode;
    const EqualityFunction _equality;
};

} // namespace ZestLib
