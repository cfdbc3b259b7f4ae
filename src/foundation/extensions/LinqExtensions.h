// LinqExtensions: sequence operations (lazy filters, min/max by key, random pick, index search).
#pragma once

#include "foundation/helpers/Comparer.h"

#include "engine/core/Random.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ZestLib {

namespace Internal {

template <class T>
bool IsNotNull(const T& item) {
    if constexpr (requires { item.has_value(); })
        return item.has_value();
    else if constexpr (requires { item == nullptr; })
        return !(item == nullptr);
    else
        return true;
}

template <class R>
using ItemOf = std::decay_t<decltype(*std::begin(std::declval<R&>()))>;

/// Holds a sequence: a reference to one the caller keeps (lvalue), or the sequence itself (rvalue).
template <class R>
class Held {
public:
    explicit Held(R&& r) : r_(std::forward<R>(r)) {}
    auto& Get() { return r_; }

private:
    R r_; // R is T& for lvalues, T for rvalues
};

/// A lazy filter whose state is made fresh by MakeFilter for every enumeration (begin()).
template <class R, class MakeFilter>
class FreshFilterView {
    using Seq = std::remove_reference_t<R>;
    using BaseIt = decltype(std::begin(std::declval<Seq&>()));
    using BaseEnd = decltype(std::end(std::declval<Seq&>()));
    using Filter = std::invoke_result_t<MakeFilter&>;

public:
    FreshFilterView(R&& base, MakeFilter make) : base_(std::forward<R>(base)), make_(std::move(make)) {}

    struct Sentinel {};
    class Iterator {
    public:
        using value_type = ItemOf<Seq>;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(BaseIt it, BaseEnd end, std::shared_ptr<Filter> f) : it_(std::move(it)), end_(std::move(end)), f_(std::move(f)) {
            Skip();
        }
        decltype(auto) operator*() const { return *it_; }
        Iterator& operator++() {
            ++it_;
            Skip();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& i, Sentinel) { return i.it_ == i.end_; }

    private:
        void Skip() {
            while (it_ != end_ && !(*f_)(*it_)) ++it_;
        }
        BaseIt it_{};
        BaseEnd end_{};
        std::shared_ptr<Filter> f_;
    };

    Iterator begin() { return Iterator(std::begin(base_.Get()), std::end(base_.Get()), std::make_shared<Filter>(make_())); }
    Sentinel end() { return {}; }

private:
    Held<R> base_;
    MakeFilter make_;
};

template <class R, class MakeFilter>
auto MakeFreshFilter(R&& source, MakeFilter make) {
    return FreshFilterView<R, MakeFilter>(std::forward<R>(source), std::move(make));
}

} // namespace Internal

struct LinqExtensions {
    /// Lazily, the items that are not null, in order.
    template <class R>
    static auto WhereNotNull(R&& source) {
        return Internal::MakeFreshFilter(std::forward<R>(source), [] { return [](const auto& item) { return Internal::IsNotNull(item); }; });
    }

    /// A new list of all items; an empty sequence gives none (not an empty list).
    template <class R>
    static std::optional<std::vector<Internal::ItemOf<R>>> ToListOrNull(R&& seq) {
        std::vector<Internal::ItemOf<R>> out;
        for (auto&& item : seq) out.push_back(item);
        if (out.empty()) return std::nullopt;
        return out;
    }

    /// Lazily, the first item of each key; a fresh enumeration starts with no keys seen.
    template <class R, class KeySelector>
    static auto DistinctBy(R&& source, KeySelector keySelector) {
        using Item = Internal::ItemOf<R>;
        using Key = std::decay_t<std::invoke_result_t<KeySelector&, const Item&>>;
        auto make = [keySelector]() {
            return [keySelector, seen = std::unordered_set<Key>()](const Item& item) mutable {
                return seen.insert(keySelector(item)).second;
            };
        };
        return Internal::MakeFreshFilter(std::forward<R>(source), std::move(make));
    }

    /// Lazily, each item that no earlier item equals under `equality`, hashed by `getHashCode`.
    template <class R>
    static auto DistinctBy(R&& source, typename Comparer<Internal::ItemOf<R>>::HashFunction getHashCode,
                           typename Comparer<Internal::ItemOf<R>>::EqualityFunction equality) {
        using Item = Internal::ItemOf<R>;
        using C = Comparer<Item>;
        auto comparer = std::make_shared<const C>(C::Create(std::move(getHashCode), std::move(equality)));
        auto make = [comparer]() {
            using Set = std::unordered_set<Item, typename C::Hasher, typename C::KeyEqual>;
            return [comparer, seen = Set(8, typename C::Hasher{comparer.get()}, typename C::KeyEqual{comparer.get()})](
                       const Item& item) mutable { return seen.insert(item).second; };
        };
        return Internal::MakeFreshFilter(std::forward<R>(source), std::move(make));
    }

    /// The item with the largest key; equal keys keep the earlier item; empty gives defaultItem.
    /// Every key is computed once.
    template <class R, class F>
    static Internal::ItemOf<R> MaxBy(R&& source, F valueSelector,
                                               std::type_identity_t<Internal::ItemOf<R>> defaultItem = {}) {
        return BestBy(source, valueSelector, std::move(defaultItem), [](const auto& key, const auto& best) { return best < key; });
    }
    /// The item with the smallest key; equal keys keep the earlier item; empty gives defaultItem.
    template <class R, class F>
    static Internal::ItemOf<R> MinBy(R&& source, F valueSelector,
                                               std::type_identity_t<Internal::ItemOf<R>> defaultItem = {}) {
        return BestBy(source, valueSelector, std::move(defaultItem), [](const auto& key, const auto& best) { return key < best; });
    }

    /// One item at a uniformly random position (the engine's shared generator); empty gives the default.
    template <class R>
    static Internal::ItemOf<R> RandomOrDefault(R&& source) {
        std::vector<Internal::ItemOf<R>> items;
        for (auto&& item : source) items.push_back(item);
        if (items.empty()) return {};
        return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
    }

    template <class R, class F>
    static void Each(R&& items, F callback) {
        for (auto&& item : items) callback(item);
    }

    /// Position of the first item the predicate holds for; -1 when none.
    template <class R, class P>
    static int FindIndex(R&& items, P predicate) {
        int i = 0;
        for (auto&& item : items) {
            if (predicate(item)) return i;
            ++i;
        }
        return -1;
    }

    /// Position of the first item equal to `item`; -1 when none.
    template <class R, class T>
    static int IndexOf(R&& items, const T& item) {
        return FindIndex(items, [&](const auto& x) { return x == item; });
    }

private:
    template <class R, class F, class T, class Better>
    static T BestBy(R& source, F& valueSelector, T defaultItem, Better better) {
        auto it = std::begin(source);
        const auto end = std::end(source);
        if (it == end) return defaultItem;
        T best = *it;
        auto bestKey = valueSelector(best);
        for (++it; it != end; ++it) {
            T item = *it;
            auto key = valueSelector(item);
            if (better(key, bestKey)) {
                best = std::move(item);
                bestKey = std::move(key);
            }
        }
        return best;
    }
};

} // namespace ZestLib
