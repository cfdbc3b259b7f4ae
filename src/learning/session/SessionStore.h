// SessionStore: session records and login caches in the device preference store, read so that a bad entry never stops a login.
#pragma once

#include "foundation/config/Configurator.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

/// The entries hold tokens and hashes: faults are logged naming the entry's kind (`what`), never its text.
/// The store's file is readable by the user only.
struct SessionStore {
    /// The record a token tree holds; nullopt for JSON null and for a tree that does not read as T.
    template <class T>
    static std::optional<T> Read(const engine::Json& json, std::string_view what) {
        if (json.is_null()) return std::nullopt;
        try {
            return json.get<T>();
        } catch (const std::exception& e) {
            engine::Debug::LogWarning("The " + std::string(what) + " cannot be read: " + e.what());
            return std::nullopt;
        }
    }
    /// As Read, from JSON text.
    template <class T>
    static std::optional<T> Parse(std::string_view text, std::string_view what) {
        std::string refused;
        engine::Json json = engine::ParseOutsideJson(text, "The " + std::string(what), &refused);
        if (json.is_discarded()) {
            engine::Debug::LogWarning(refused);
            return std::nullopt;
        }
        return Read<T>(json, what);
    }
    /// The record stored under the key; nullopt when nothing is stored or the entry cannot be read.
    template <class T>
    static std::optional<T> Load(std::string_view key, std::string_view what) {
        engine::Json stored;
        try {
            stored = Configurator::Load<engine::Json>(key, engine::Json());
        } catch (const std::exception&) {
            return std::nullopt; // Configurator has logged why, without the stored text
        }
        return Read<T>(stored, what);
    }
    template <class T>
    static void Save(std::string_view key, const T& record) {
        Configurator::Save(key, engine::Json(record));
    }
};

} // namespace ZestLib
