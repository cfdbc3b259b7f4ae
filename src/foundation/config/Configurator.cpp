/*
 * Does the untemplated half of reading and writing one text per topic in the preference store.
 * Reading answers an empty topic with a log entry and no text, while writing and deleting throw
 * before the store is touched. JSON errors from the header's templates all end in Fail, which logs
 * them and throws FormatError.
 */
#include "foundation/config/Configurator.h"

#include "foundation/config/PreferencesHelper.h"
#include "foundation/helpers/Errors.h"
#include "foundation/logging/Logger.h"

#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"

#include <fmt/format.h>

namespace ZestLib {

namespace {

constexpr std::string_view kTopicMissing = "Topic missing.";

void CheckScope(ConfigScope scope) {
    if (scope != ConfigScope::Device) throw engine::reflect::NotImplementedError("Only the Device configuration scope is stored.");
}

} // namespace

std::optional<std::string> Configurator::ReadText(std::string_view topic, ConfigScope scope) {
    // The topic is tested before the scope, so an empty topic with the User scope is logged and
    // yields the default instead of throwing.
    if (topic.empty()) {
        Logger::LogError(kTopicMissing, Severity::Recoverable, Audience::Developer);
        return std::nullopt;
    }
    CheckScope(scope);
    std::string text = engine::Preferences::GetString(topic);
    if (text.empty()) return std::nullopt;
    return text;
}

void Configurator::CheckWrite(std::string_view topic, ConfigScope scope) {
    if (topic.empty()) throw ArgumentError(std::string(kTopicMissing), "topic");
    CheckScope(scope);
}

void Configurator::WriteText(std::string_view topic, const std::string& text) {
    engine::Preferences::SetString(topic, text);
    PreferencesHelper::SaveNow();
}

void Configurator::Delete(std::string_view topic, ConfigScope scope) {
    CheckWrite(topic, scope);
    engine::Preferences::DeleteKey(topic);
    PreferencesHelper::SaveNow();
}

void Configurator::Fail(std::string_view topic, const nlohmann::json::exception& error) {
    // Parse errors quote the text around the fault, and stored records may hold session tokens: name
    // the topic and the position only.
    std::string what;
    // Only a parse error means the text itself is broken. Other JSON errors, such as a number
    // where the record expects a string, leave the stored entry in place.
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&error)) {
        // Kept aside, so the next save of the topic does not destroy what may still be repaired.
        const std::string aside = std::string(topic) + ".unreadable";
        // The copy must come before the delete. Broken text under "Audio" moves to
        // "Audio.unreadable", replacing any text set aside there earlier, and the next Load of
        // "Audio" finds nothing and returns its default.
        engine::Preferences::SetString(aside, engine::Preferences::GetString(topic));
        engine::Preferences::DeleteKey(topic);
        PreferencesHelper::SaveNow();
        what = fmt::format("The stored \"{}\" is not valid JSON (at byte {}); it was set aside as \"{}\".", topic, parse->byte, aside);
    } else {
        what = fmt::format("The stored \"{}\" cannot be read: {}", topic, error.what());
    }
    Logger::LogError(what, Severity::Recoverable, Audience::Developer);
    throw FormatError(what);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ConfigScope) {
    type.Enum("Device", ZestLib::ConfigScope::Device).Enum("User", ZestLib::ConfigScope::User);
}
