// ArtifactValue<T>: one typed value bound to one artifact, loaded at every login change, stored on assignment.
#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/reflect/Json.h"
#include "foundation/helpers/TypeUtility.h"
#include "learning/service/ArtifactManager.h"
#include "learning/session/StudentSessionManager.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ZestLib {

/// A value as its artifact's text: the JSON library's form of T (to_json/from_json), floats in their
/// shortest form. Read throws on text that is not a T.
template <class T>
struct ArtifactJson {
    static std::string Write(const T& value) { return engine::Json(value).dump(); }
    static T Read(const std::string& text) { return engine::ParseOutsideJsonOrThrow<engine::Json>(text, "an artifact").template get<T>(); }
};
template <>
struct ArtifactJson<float> {
    static std::string Write(float value) { return engine::FormatNumber(value, true); }
    static float Read(const std::string& text) { return engine::ParseOutsideJsonOrThrow<engine::Json>(text, "an artifact").get<float>(); }
};

/// A plain object owned by whoever makes it. Each load sends it back to not received; the value is the
/// default of T until a read ends. Only the latest load's reply counts, and a value assigned while a load
/// is under way is kept when that load ends. Main thread only.
template <class T>
class ArtifactValue {
public:
    /// Loads at once when a student session exists, then at every login change for the life of the object.
    explicit ArtifactValue(const Guid& artifactID) : state_(std::make_shared<State>()) {
        state_->artifactID = artifactID;
        // The manager subscribes when it wakes; made first, it marks the cache stale before this loads.
        ArtifactManager::Instance();
        sessions_.Reset(StudentSessionManager::Instance());
        auto* sessions = sessions_.Get();
        if (sessions && sessions->Session()) Load(state_, true);
        if (sessions) {
            std::weak_ptr<State> weak = state_;
            loggedInChanged_ = sessions->LoggedInChanged.Add([weak](const auto& session) {
                if (auto state = weak.lock()) Load(state, session != nullptr);
            });
        }
    }
    ~ArtifactValue() {
        if (auto* sessions = sessions_.Get()) sessions->LoggedInChanged.Remove(loggedInChanged_);
    }
    ArtifactValue(const ArtifactValue&) = delete;
    ArtifactValue& operator=(const ArtifactValue&) = delete;

    const Guid& ArtifactID() const { return state_->artifactID; }
    const T& Value() const { return state_->value; }
    /// Stores the value here and writes it to the artifact (cache at once, server through the queue).
    void SetValue(T value) {
        State& s = *state_;
        if (!s.received) {
            engine::Debug::LogError("Artifact " + s.artifactID.ToString() +
                                    " has not yet been initialized with a value from the server, but it is being "
                                    "written to, so the server value will be overwritten.");
            s.writtenDuringLoad = true;
        }
        s.value = std::move(value);
        if (auto* artifacts = ArtifactManager::Instance()) artifacts->Set(s.artifactID, ArtifactJson<T>::Write(s.value));
    }
    /// True once the latest read ended in success or failure.
    bool IsDataReceieved() const { return state_->received; }
    /// True once the latest read ended with a reply (an empty one too), not with a failure.
    bool IsReadSucceeded() const { return state_->received && state_->succeeded; }

    /// Called at once when the data has already been received, then after every later load.
    engine::Connection AddOnDataReceived(std::function<void()> handler) {
        if (state_->received && handler) handler();
        return state_->onDataReceived.Add(std::move(handler));
    }
    void RemoveOnDataReceived(engine::Connection connection) { state_->onDataReceived.Remove(connection); }

private:
    struct State {
        Guid artifactID;
        T value{};
        bool received = false;
        bool succeeded = false;
        bool writtenDuringLoad = false;
        std::uint64_t load = 0;
        engine::Event<> onDataReceived;
    };

    static void Load(const std::shared_ptr<State>& state, bool loggedIn) {
        state->received = false;
        state->writtenDuringLoad = false;
        const std::uint64_t load = ++state->load;
        if (!loggedIn) return;
        auto* artifacts = ArtifactManager::Instance();
        if (!artifacts) return;
        std::weak_ptr<State> weak = state;
        artifacts->Get(
            state->artifactID, [weak, load](const std::string& text) { Ended(weak, load, &text, {}); },
            [weak, load](const std::string& error) { Ended(weak, load, nullptr, error); });
    }

    static void Ended(const std::weak_ptr<State>& weak, std::uint64_t load, const std::string* text, std::string error) {
        auto state = weak.lock();
        if (!state || state->load != load) return;
        std::optional<T> read;
        bool unreadable = false;
        if (text) {
            try {
                read = text->empty() ? T{} : ArtifactJson<T>::Read(*text);
            } catch (const std::exception& e) {
                ArtifactManager::SetAsideUnreadable(state->artifactID, *text,
                                                    std::string("not a ") + TypeUtility::FullName<T>() + ": " + e.what());
                read = T{};
                unreadable = true;
            }
        }
        state->received = true;
        state->succeeded = read.has_value();
        if (!state->writtenDuringLoad) state->value = read ? std::move(*read) : T{};
        state->onDataReceived.Raise();
        const std::string id = state->artifactID.ToString();
        if (unreadable) return;
        if (read)
            engine::Debug::Log("Read value for artifact " + id + " (" + TypeUtility::FullName<T>() + "):\n" + *text);
        else if (!StudentSessionManager::IsDemoSession())
            engine::Debug::LogError("Failed to fetch artifact " + id + ". Setting to the default value.\n" + error);
    }

    std::shared_ptr<State> state_;
    engine::Ref<StudentSessionManager> sessions_;
    engine::Connection loggedInChanged_;
};

} // namespace ZestLib
