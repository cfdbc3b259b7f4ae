/*
 * Feeds an ImageSetter with picture bytes fetched by GUID. RefreshImage checks the GUID and asks
 * the artifact service; the answer returns through HandleBytesRecieved or OnError, and failures
 * there fall back to the named picture. Update starts a fetch when the texts differ from the
 * remembered pair, while SetImage fetches directly and then updates that pair.
 */
#include "behaviours/setters/ArtifactImage.h"

#include "behaviours/setters/ImageSetter.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/helpers/Guid.h"
#include "foundation/values/StringValue.h"
#include "learning/service/ArtifactManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

using Tessel::Tidbits::ImageSetter;
using ZestLib::EventExtensions;

// Only makes sure that a setter exists. The first fetch comes from Update, and only if guid or
// imageName is not empty, since the remembered texts start empty.
void ArtifactImage::Start() { Setter(); }

ImageSetter* ArtifactImage::Setter() {
    if (!_imageSetter) {
        ImageSetter* own = GetComponent<ImageSetter>();
        _imageSetter = own ? own : Owner()->AddComponent<ImageSetter>();
    }
    return _imageSetter.Get();
}

void ArtifactImage::Remember() {
    _mostRecentImageName = imageName;
    _mostRecentID = guid;
}

void ArtifactImage::Update() {
    if (imageName == _mostRecentImageName && guid == _mostRecentID) return;
    RefreshImage();
    // Without this the same pair would be fetched again every frame.
    Remember();
}

void ArtifactImage::SetImage(const ZestLib::StringValue* encounter) {
    if (!encounter) {
        engine::Debug::LogError("encounter is null", this);
        return;
    }
    // A value without text becomes an empty guid, which RefreshImage answers with the default
    // picture.
    guid = encounter->value.value_or("");
    RefreshImage();
    Remember();
}

void ArtifactImage::RefreshImage() {
    // Counted before the checks, so a refresh that ends early also outdates a pending fetch. With
    // fetch 1 under way, clearing guid makes the count 2, and answer 1 no longer matches.
    const std::uint64_t fetch = ++fetch_;
    if (guid.empty()) {
        engine::Debug::LogError("There is no guid set for the Artifact Image.", this);
        UseDefaultImage();
        EventExtensions::SafeInvoke(onDataFetchComplete);
        return;
    }
    const auto id = ZestLib::GuidUtility::TryParse(guid);
    if (!id) {
        engine::Debug::LogError("The guid set for the Artifact Image is not a GUID: " + guid, this);
        UseDefaultImage();
        EventExtensions::SafeInvoke(onDataFetchComplete);
        return;
    }
    auto* artifacts = ZestLib::ArtifactManager::Instance();
    if (!artifacts) return;
    // The callbacks go through this reference and test it, because the component may be gone when
    // the answer comes.
    const engine::Ref<ArtifactImage> self(this);
    artifacts->GetBinary(
        *id,
        [self, fetch](const std::vector<std::uint8_t>& bytes) {
            if (ArtifactImage* me = self.Get(); me && me->fetch_ == fetch) me->HandleBytesRecieved(bytes);
        },
        [self, fetch](const std::string& error) {
            if (ArtifactImage* me = self.Get(); me && me->fetch_ == fetch) me->OnError(error);
        });
}

void ArtifactImage::HandleBytesRecieved(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        OnError("No bytes recieved for artifact image: " + guid);
        return;
    }
    if (ImageSetter* setter = Setter()) setter->SetImage(std::span<const std::uint8_t>(bytes));
    // Success means that bytes arrived, not that they decoded: ImageSetter deals with undecodable
    // bytes itself and reports nothing back.
    EventExtensions::SafeInvoke(onDataFetchSuccess, guid);
    EventExtensions::SafeInvoke(onDataFetchComplete);
}

void ArtifactImage::OnError(const std::string& errorMessage) {
    engine::Debug::LogError(errorMessage, this);
    UseDefaultImage();
    EventExtensions::SafeInvoke(onDataFetchError, guid);
    EventExtensions::SafeInvoke(onDataFetchComplete);
}

void ArtifactImage::UseDefaultImage() {
    ImageSetter* setter = Setter();
    if (!setter) return;
    setter->SetImage(imageName);
    // SetImage leaves fitting to the setter's next Update; this fits the fallback at once.
    if (setter->fitToTarget) setter->FitToTarget();
}

ZS_REFLECT(ArtifactImage) {
    type.Base<engine::Behaviour>()
        .Field("guid", &ArtifactImage::guid)
        .Field("imageName", &ArtifactImage::imageName)
        .Field("onDataFetchSuccess", &ArtifactImage::onDataFetchSuccess)
        .Field("onDataFetchError", &ArtifactImage::onDataFetchError)
        .Field("onDataFetchComplete", &ArtifactImage::onDataFetchComplete)
        .Method("SetImage", &ArtifactImage::SetImage)
        .Method("RefreshImage", &ArtifactImage::RefreshImage)
        .Method("UseDefaultImage", &ArtifactImage::UseDefaultImage)
        .Method("OnError", &ArtifactImage::OnError)
        .Method("HandleBytesRecieved", &ArtifactImage::HandleBytesRecieved);
}
