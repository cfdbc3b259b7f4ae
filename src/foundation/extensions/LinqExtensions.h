// LinqExtensions: sequence operations (lazy filters, min/max by key, random pick, index search).
#pragma once

#include "foundation/helpers/Comparer.h"

#include "engine/core/Random.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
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

/// A lazy filter whose state is made fresh by MakeFilter for every enumeration (begin()).
template <std::ranges::view V, class MakeFilter>
class FreshFilterView : public std::ranges::view_interface<FreshFilterView<V, MakeFilter>> {
    using BaseIt = std::ranges::iterator_t<V>;
    using BaseEnd = std::ranges::sentinel_t<V>;
    using Filter = std::invoke_result_t<MakeFilter&>;

public:
    FreshFilterView() = default;
    FreshFilterView(V base, MakeFilter make) : base_(std::move(base)), make_(std::move(make)) {}

    struct Sentinel {};
    class Iterator {
    public:
        using value_type = std::ranges::range_value_t<V>;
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

    Iterator begin() { return Iterator(std::ranges::begin(base_), std::ranges::end(base_), std::make_shared<Filter>(make_())); }
    Sentinel end() { return {}; }

private:
    V base_;
    MakeFilter make_;
};

} // namespace Internal

struct LinqExtensions {
    /// Lazily, the items that are not null, in order.
    template <std::ranges::viewable_range R>
    static auto WhereNotNull(R&& source) {
        return std::views::all(std::forward<R>(source)) |
               std::views::filter([](const auto& item) { return Internal::IsNotNull(item); });
    }

    /// A new list of all items; an empty sequence gives none (not an empty list).
    template <std::ranges::input_range R>
    static std::optional<std::vector<std::ranges::range_value_t<R>>> ToListOrNull(R&& seq) {
        std::vector<std::ranges::range_value_t<R>> out;
        for (auto&& item : seq) out.push_back(item);
        if (out.empty()) return std::nullopt;
        return out;
    }

    /// Lazily, the first item of each key; a fresh enumeration starts with no keys seen.
    template <std::ranges::viewable_range R, class KeySelector>
    static auto DistinctBy(R&& source, KeySelector keySelector) {
        using Item = std::ranges::range_value_t<R>;
        using Key = std::decay_t<std::invoke_result_t<KeySelector&, const Item&>>;
        auto make = [keySelector]() {
            return [keySelector, seen = std::unordered_set<Key>()](const Item& item) mutable {
                return seen.insert(keySelector(item)).second;
            };
        };
        using V = std::views::all_t<R>;
        return Internal::FreshFilterView<V, decltype(make)>(std::views::all(std::forward<R>(source)), std::move(make));
    }

    /// Lazily, each item that no earlier item equals under `equality`, hashed by `getHashCode`.
    template <std::ranges::viewable_range R>
    static auto DistinctBy(R&& source, typename Comparer<std::ranges::range_value_t<R>>::HashFunction getHashCode,
                           typename Comparer<std::ranges::range_value_t<R>>::EqualityFunction equality) {
        using Item = std::ranges::range_value_t<R>;
        using C = Comparer<Item>;
        auto comparer = std::make_shared<const C>(C::Create(std::move(getHashCode), std::move(equality)));
        auto make = [comparer]() {
            using Set = std::unordered_set<Item, typename C::Hasher, typename C::KeyEqual>;
            return [comparer, seen = Set(8, typename C::Hasher{comparer.get()}, typename C::KeyEqual{comparer.get()})](
                       const Item& item) mutable { return seen.insert(item).second; };
        };
        using V = std::views::all_t<R>;
        return Internal::FreshFilterView<V, decltype(make)>(std::views::all(std::forward<R>(source)), std::move(make));
    }

    /// The item with the largest key; equal keys keep the earlier item; empty gives defaultItem.
    /// Every key is computed once.
    template <std::ranges::input_range R, class F>
    static std::ranges::range_value_t<R> MaxBy(R&& source, F valueSelector,
                                               std::type_identity_t<std::ranges::range_value_t<R>> defaultItem = {}) {
        return BestBy(source, valueSelector, std::move(defaultItem), [](const auto& key, const auto& best) { return best < key; });
    }
    /// The item with the smallest key; equal keys keep the earlier item; empty gives defaultItem.
    template <std::ranges::input_range R, class F>
    static std::ranges::range_value_t<R> MinBy(R&& source, F valueSelector,
                                               std::type_identity_t<std::ranges::range_value_t<R>> defaultItem = {}) {
        return BestBy(source, valueSelector, std::move(defaultItem), [](const auto& key, const auto& best) { return key < best; });
    }

    /// One item at a uniformly random position (the engine's shared generator); empty gives the default.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> RandomOrDefault(R&& source) {
        std::vector<std::ranges::range_value_t<R>> items;
        for (auto&& item : source) items.push_back(item);
        if (items.empty()) return {};
        return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
    }

    template <std::ranges::input_range R, class F>
    static void Each(R&& items, F callback) {
        for (auto&& item : items) callback(item);
    }

    /// Position of the first item the predicate holds for; -1 when none.
    template <std::ranges::input_range R, class P>
    static int FindIndex(R&& items, P predicate) {
        int i = 0;
        for (auto&& item : items) {
            if (predicate(item)) return i;
            ++i;
        }
        return -1;
    }

    /// Position of the first item equal to `item`; -1 when none.
    template <std::ranges::input_range R, class T>
    static int IndexOf(R&& items, const T& item) {
        return FindIndex(items, [&](const auto& x) { return x == item; });
    }

private:
    template <class R, class F, class T, class Better>
    static T BestBy(R& source, F& valueSelector, T defaultItem, Better better) {
        auto it = std::ranges::begin(source);
        const auto end = std::ranges::end(source);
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
