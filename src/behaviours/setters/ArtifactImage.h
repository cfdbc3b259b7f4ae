// ArtifactImage: shows a picture stored as an artifact (by GUID), or its named fallback picture.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZestLib {
class StringValue;
}

namespace Tessel::Tidbits {
class ImageSetter;
}

/// Watches `guid` and `imageName` every frame and fetches again when either changed. Only the answer to
/// the latest fetch is shown: an answer to an earlier one that arrives later is dropped. Text in `guid`
/// that is no GUID is treated as no GUID (logged, the `imageName` picture).
class ArtifactImage : public engine::Behaviour {
public:
    std::string guid;
    /// The sprite resource shown when no artifact picture can be had.
    std::string imageName;
    /// Carry the GUID text.
    ZestLib::SingleStringEvent onDataFetchSuccess;
    ZestLib::SingleStringEvent onDataFetchError;
    engine::SceneEvent<> onDataFetchComplete;

    /// The value's text becomes `guid` and is fetched at once (once: the next frame's check sees it done).
    void SetImage(const ZestLib::StringValue* encounter);
    void RefreshImage();
    void UseDefaultImage();
    void OnError(const std::string& errorMessage);
    void HandleBytesRecieved(const std::vector<std::uint8_t>& bytes);

protected:
    void Start() override;
    void Update() override;

private:
    Tessel::Tidbits::ImageSetter* Setter();
    void Remember();

    engine::Ref<Tessel::Tidbits::ImageSetter> _imageSetter;
    std::string _mostRecentImageName;
    std::string _mostRecentID;
    /// Counts the fetches; an answer is shown only while its fetch is the latest.
    std::uint64_t fetch_ = 0;
};
