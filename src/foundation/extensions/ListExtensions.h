// ListExtensions and ArrayExtensions: safe indexing, random picks, shuffling and conversions of lists.
#pragma once

#include "foundation/helpers/Errors.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZestLib {

namespace Internal {

/// An item's text form: texts as they are, numbers invariant and shortest, booleans True/False,
/// objects through their ToString(); a null pointer gives the empty text.
template <class T>
std::string TextForm(const T& item) {
    if constexpr (std::is_same_v<T, bool>) {
        return item ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, item);
        return std::string(buf, r.ptr);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(item));
    } else if constexpr (std::is_pointer_v<T>) {
        return item ? TextForm(*item) : std::string();
    } else {
        return item.ToString();
    }
}

} // namespace Internal

struct ListExtensions {
    /// True when null, or when the sequence yields nothing.
    template <class R>
    static bool IsNullOrEmpty(const R* enumerable) {
        return !enumerable || IsNullOrEmpty(*enumerable);
    }
    template <class R>
    static bool IsNullOrEmpty(const R& enumerable) {
        return std::begin(enumerable) == std::end(enumerable);
    }

    /// items[index], or defaultValue for a null list or an index outside it.
    template <class T>
    static T At(const std::vector<T>* items, int index, std::type_identity_t<T> defaultValue = {}) {
        if (!items || index < 0 || static_cast<std::size_t>(index) >= items->size()) return defaultValue;
        return (*items)[static_cast<std::size_t>(index)];
    }
    template <class T>
    static T At(const std::vector<T>& items, int index, std::type_identity_t<T> defaultValue = {}) {
        return At(&items, index, std::move(defaultValue));
    }

    /// A uniformly random index; -1 for a null or empty list.
    template <class T>
    static int RandomIndex(const std::vector<T>* list) {
        if (!list || list->empty()) return -1;
        return engine::Random::Range(0, static_cast<int>(list->size()));
    }
    template <class T>
    static int RandomIndex(const std::vector<T>& list) {
        return RandomIndex(&list);
    }

    /// The item at RandomIndex; the default (null) for a null or empty list.
    template <class T>
    static T RandomElement(const std::vector<T>* list) {
        const int i = RandomIndex(list);
        return i < 0 ? T{} : (*list)[static_cast<std::size_t>(i)];
    }
    template <class T>
    static T RandomElement(const std::vector<T>& list) {
        return RandomElement(&list);
    }

    /// `count` pairwise different random indices, in the order drawn; none for a null or empty list.
    /// Asking for more indices than the list holds (or fewer than none) is an ArgumentError.
    template <class T>
    static std::optional<std::vector<int>> RandomIndices(const std::vector<T>* list, int count) {
        if (!list || list->empty()) return std::nullopt;
        const int size = static_cast<int>(list->size());
        if (count < 0 || count > size)
            throw ArgumentError("Cannot draw " + std::to_string(count) + " different indices from a list of " +
                                    std::to_string(size) + " items.",
                                "count");
        std::vector<int> indices(static_cast<std::size_t>(count), -1);
        for (auto& slot : indices) {
            int drawn;
            do {
                drawn = engine::Random::Range(0, size);
            } while (std::find(indices.begin(), indices.end(), drawn) != indices.end());
            slot = drawn;
        }
        return indices;
    }
    template <class T>
    static std::optional<std::vector<int>> RandomIndices(const std::vector<T>& list, int count) {
        return RandomIndices(&list, count);
    }

    /// In place: for i from the last index down to 1, swap i with a uniform draw from [0, i].
    /// Fewer than two items: unchanged, and nothing is drawn.
    template <class T>
    static void Shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i-- > 1;) {
            const auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
            std::swap(items[i], items[j]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }

    /// Removes every match: matches are collected first, then each removes its first equal occurrence.
    template <class T, class P>
    static void Remove(std::vector<T>& items, P predicate) {
        std::vector<T> matches;
        for (const auto& item : items)
            if (predicate(item)) matches.push_back(item);
        for (const auto& m : matches) {
            auto it = std::find(items.begin(), items.end(), m);
            if (it != items.end()) items.erase(it);
        }
    }

    /// Each item as a Q, or null where it is not one; a null list gives an empty list.
    template <class Q, class P>
    static std::vector<Q*> As(const std::vector<P*>* objectList) {
        std::vector<Q*> out;
        if (!objectList) return out;
        out.reserve(objectList->size());
        for (P* item : *objectList) out.push_back(dynamic_cast<Q*>(item));
        return out;
    }
    template <class Q, class P>
    static std::vector<Q*> As(const std::vector<P*>& objectList) {
        return As<Q>(&objectList);
    }

    /// Each item's text form, in order; a null list gives an empty list.
    template <class T>
    static std::vector<std::string> AsStrings(const std::vector<T>* objectList) {
        std::vector<std::string> out;
        if (!objectList) return out;
        out.reserve(objectList->size());
        for (const auto& item : *objectList) out.push_back(Internal::TextForm(item));
        return out;
    }
    template <class T>
    static std::vector<std::string> AsStrings(const std::vector<T>& objectList) {
        return AsStrings(&objectList);
    }
};

struct ArrayExtensions {
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* array) {
        return !array || array->empty();
    }
    template <class T>
    static bool IsNullOrEmpty(std::span<const T> array) {
        return array.empty();
    }
    template <class T>
    static void Shuffle(std::span<T> array) {
        ListExtensions::Shuffle(array);
    }
};

} // namespace ZestLib
