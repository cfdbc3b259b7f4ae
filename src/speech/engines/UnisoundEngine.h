// UnisoundEngine: the Unisound pronunciation scorer for one target: an MP3 in a hand-built form, a score above 60 accepts.
#pragma once

#include "engine/core/Event.h"
#include "speech/engines/SpeechRecEngine.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace ZestLib {

/// Each attempt writes "recognition.wav" and "recognition.mp3" in the persistent data folder (replacing
/// the last attempt's). The reply's "EngineResult" gives the score (text or number) and the words of
/// its lines; "sil" and repeats are left out.
class UnisoundEngine : public SpeechRecEngine {
public:
    static constexpr float kPassScore = 60;

    /// The full evaluation address (path "/eval/mp3").
    std::string webApi = Setting("unisound", "webApi");
    std::string appKey = Setting("unisound", "appKey");
    /// Every score read (0 on a failure).
    engine::Event<float> OnGetScore;

    void StartEngine(std::function<void()> onSuccess, ErrorCallback onError) override;
    /// True once StartEngine knew the device identifier.
    bool IsReady() const override { return !deviceId_.empty(); }

    const std::string& DeviceId() const { return deviceId_; }
    const std::filesystem::path& WavPath() const { return wavPath_; }
    const std::filesystem::path& Mp3Path() const { return mp3Path_; }

    /// What a reply reads as, and the score to report (none when the score text was empty).
    struct Reading {
        FreeSpeechRecResult result;
        std::optional<float> reportedScore;
        /// Why the reply could not be read at all; empty when it could.
        std::string failure;
    };
    static Reading ReadReply(std::string_view text);
    /// The form body: "text" = the target, "mode" = "D", "voice" = the MP3 as "recognition.mp3".
    static std::string MakeBody(std::string_view boundary, std::string_view target, std::span<const std::uint8_t> mp3);

protected:
    engine::WebRequest CreateRequest(const std::string& userID, const Targets& targets,
                                     std::span<const float> samples) override;
    FreeSpeechRecResult ProcessResultsFree(const std::string& resultText) override;
    void DoError(const ErrorCallback& onError, const std::string& error) override;

    /// "--------" + the local time's ticks (100 ns since 0001-01-01) in lowercase hexadecimal.
    virtual std::string NewBoundary() const;
    /// Hyphenated lowercase.
    virtual std::string NewSessionId() const;

private:
    std::vector<std::uint8_t> ConvertToMp3(std::span<const float> samples) const;

    std::string deviceId_;
    std::filesystem::path wavPath_;
    std::filesystem::path mp3Path_;
};

} // namespace ZestLib
