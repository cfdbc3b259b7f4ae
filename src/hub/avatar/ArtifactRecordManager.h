// ArtifactRecordManager: a manager over one per-student record whose writes wait for the record's read.
#pragma once

#include "engine/core/Debug.h"
#include "foundation/helpers/Guid.h"
#include "foundation/managers/ManagerBehaviour.h"
#include "learning/service/ArtifactValue.h"
#include "learning/session/StudentSessionManager.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

/// A record saved before its read ended is held and written once the read ends (with a reply or a
/// failure): written earlier, it would replace the server's record unseen. The held record is what the
/// handlers of that read find as Data. A login change drops a held record (it was another student's).
template <class Derived, class Record>
class ArtifactRecordManager : public ZestLib::ManagerBehaviour<Derived> {
public:
    /// The record read or last saved; the empty record until the read ended.
    const Record& Data() const { return data_ ? data_->Value() : kEmpty; }
    /// Writes the record, at once when the read has ended or no student is logged in, else after the read.
    void SetData(Record record) {
        if (!data_) return;
        if (data_->IsDataReceieved() || !LoggedIn()) {
            data_->SetValue(std::move(record));
            return;
        }
        engine::Debug::Log(std::string("The record ") + data_->ArtifactID().ToString() +
                           " is saved before it was read; it is written once the read ends.");
        held_ = std::move(record);
    }
    bool IsDataRecieved() const { return data_ && data_->IsDataReceieved(); }
    /// The read ended with a reply holding no record.
    bool IsRecordMissing() const { return data_ && data_->IsReadSucceeded() && IsEmpty(data_->Value()); }
    bool HasHeldRecord() const { return held_.has_value(); }

    /// Called at once when the record has been read, then after every later read; the held record is
    /// written before these run.
    engine::Connection AddOnDataReceived(std::function<void()> handler) {
        return data_ ? data_->AddOnDataReceived(std::move(handler)) : engine::Connection{};
    }
    /// Runs the handler now when the record has not been read yet, and after every read from now on.
    engine::Connection Follow(const std::function<void()>& handler) {
        if (!IsDataRecieved() && handler) handler();
        return AddOnDataReceived(handler);
    }
    void RemoveOnDataReceived(engine::Connection c) {
        if (data_) data_->RemoveOnDataReceived(c);
    }

protected:
    /// The artifact the record lives in.
    virtual ZestLib::Guid ArtifactID() const = 0;
    /// Whether the record read holds nothing (the server had none).
    virtual bool IsEmpty(const Record& record) const = 0;

    void Awake() override {
        // Subscribed before the value: a login change drops the held record before the new read can end.
        sessions_.Reset(ZestLib::StudentSessionManager::Instance());
        if (auto* sessions = sessions_.Get())
            loggedInChanged_ = sessions->LoggedInChanged.Add([this](const auto&) { held_.reset(); });
        data_.emplace(ArtifactID());
        data_->AddOnDataReceived([this] {
            if (!held_) return;
            Record record = std::move(*held_);
            held_.reset();
            data_->SetValue(std::move(record));
        });
    }
    void OnDestroy() override {
        if (auto* sessions = sessions_.Get()) sessions->LoggedInChanged.Remove(loggedInChanged_);
        data_.reset();
    }

private:
    bool LoggedIn() const {
        auto* sessions = sessions_.Get();
        return sessions && sessions->Session();
    }

    static inline const Record kEmpty{};
    std::optional<ZestLib::ArtifactValue<Record>> data_;
    std::optional<Record> held_;
    engine::Ref<ZestLib::StudentSessionManager> sessions_;
    engine::Connection loggedInChanged_;
};
