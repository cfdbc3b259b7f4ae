// SessionStore: session records and login caches in the device preference store, read so that a bad entry never stops a login.
#pragma once

#include "foundation/config/Configurator.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/storage/ProtectedText.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

/// The entries hold tokens and hashes: each is stored sealed (ProtectedText), and faults are logged naming
/// the entry's kind (`what`), never its text. An entry stored in the clear by an earlier version still
/// reads, and is sealed when next saved.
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
        if (!stored.is_string()) return Read<T>(stored, what);
        const std::string text = engine::ProtectedText::Open(stored.get<std::string>());
        if (text.empty()) return std::nullopt; // Open has said why
        return Parse<T>(text, what);
    }
    /// Nothing is stored when the text cannot be sealed (ProtectedText logs it): never the record in the clear.
    template <class T>
    static void Save(std::string_view key, const T& record) {
        const std::string sealed = engine::ProtectedText::Seal(engine::Json(record).dump());
        if (!sealed.empty()) Configurator::Save(key, engine::Json(sealed));
    }
};

} // namespace ZestLib
