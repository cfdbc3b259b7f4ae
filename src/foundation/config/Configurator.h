// Configurator: settings and session records kept as one JSON text per topic in the device preference store.
#pragma once

#include "engine/reflect/Json.h"

#include "foundation/helpers/TypeUtility.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ZestLib {

enum class ConfigScope : std::int32_t { Device = 0, User = 1 };

namespace detail {
template <class T>
inline constexpr bool IsJsonTree = std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>;
/// Records named by their type: not texts (a topic) and not token trees (they have no type name).
template <class T>
concept NamedRecord = !IsJsonTree<T> && !std::is_convertible_v<const T&, std::string_view>;
} // namespace detail

/// T is a JSON token tree (nlohmann::json or engine::Json) or a record with to_json/from_json for
/// nlohmann::json; enumerations travel as numbers. An empty topic is a missing one. Only the Device scope
/// is stored: User fails with engine::reflect::NotImplementedError. Writes save the store at once.
class Configurator {
public:
    /// The stored record, or defaultValue when nothing (or an empty text, or JSON null) is stored. A
    /// missing topic logs "Topic missing." and gives the default. Stored text that cannot be read as T is
    /// logged (Recoverable, Developer) and then fails with FormatError; the stored text is never logged.
    template <class T>
    static T Load(std::string_view topic, T defaultValue, ConfigScope scope = ConfigScope::Device) {
        std::optional<std::string> text = ReadText(topic, scope);
        if (!text) return defaultValue;
        if constexpr (detail::IsJsonTree<T>) {
            T token = ParseAs<T>(topic, *text);
            return token.is_null() ? defaultValue : token;
        } else {
            nlohmann::json token = ParseAs<nlohmann::json>(topic, *text);
            if (token.is_null()) return defaultValue;
            return Convert<T>(topic, [&] { return token.template get<T>(); });
        }
    }
    /// The topic is the simple name of T ("LogFilterConfiguration").
    template <detail::NamedRecord T>
    static T Load(T defaultValue, ConfigScope scope = ConfigScope::Device) {
        return Load<T>(TypeUtility::SimpleName<T>(), std::move(defaultValue), scope);
    }

    /// Stores the value as indented JSON. A missing topic fails with ArgumentError ("Topic missing.").
    template <class T>
    static void Save(std::string_view topic, const T& value, ConfigScope scope = ConfigScope::Device) {
        CheckWrite(topic, scope);
        std::string text;
        if constexpr (detail::IsJsonTree<T>) {
            text = value.dump(2);
        } else {
            text = Convert<std::string>(topic, [&] { return nlohmann::json(value).dump(2); });
        }
        WriteText(topic, text);
    }
    template <detail::NamedRecord T>
    static void Save(const T& value, ConfigScope scope = ConfigScope::Device) {
        Save<T>(TypeUtility::SimpleName<T>(), value, scope);
    }

    /// Removes the topic. A missing topic fails with ArgumentError ("Topic missing.").
    static void Delete(std::string_view topic, ConfigScope scope = ConfigScope::Device);

private:
    /// nullopt when the default applies (missing topic, nothing or an empty text stored).
    static std::optional<std::string> ReadText(std::string_view topic, ConfigScope scope);
    static void CheckWrite(std::string_view topic, ConfigScope scope);
    static void WriteText(std::string_view topic, const std::string& text);
    /// Logs the reading error without the stored text and throws FormatError.
    [[noreturn]] static void Fail(std::string_view topic, const nlohmann::json::exception& error);

    template <class J>
    static J ParseAs(std::string_view topic, const std::string& text) {
        try {
            return engine::ParseOutsideJsonOrThrow<J>(text, topic);
        } catch (const nlohmann::json::exception& e) {
            Fail(topic, e);
        }
    }
    template <class R, class F>
    static R Convert(std::string_view topic, F&& f) {
        try {
            return f();
        } catch (const nlohmann::json::exception& e) {
            Fail(topic, e);
        }
    }
};

} // namespace ZestLib
