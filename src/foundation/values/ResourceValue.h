// Resource values: a value that names an asset of the app's resources and loads it, with the
// missing-asset fallbacks (AudioValue, ImageValue, TemplateValue).
#pragma once

#include "foundation/values/ValueBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/image/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace ZestLib {

/// What resource values share with the content checks.
class IResourceValue {
public:
    virtual ~IResourceValue() = default;
    virtual std::string Address() const = 0;
    virtual void SetAddress(std::string address) = 0;
    virtual bool IsValid(const std::string& context) = 0;
};

/// JSON: {"$type", "resource", "lazyLoad"}. Loading reads the name and loads the asset unless lazyLoad
/// is set. A name that does not load shows a toast ("Missing <class> '<name>'.") and logs an error with
/// the object's path; audio and images then take their fallback resource.
class ResourceValueBase : public ValueBase, public IResourceValue {
public:
    std::optional<std::string> resource;
    bool lazyLoad = false;

    void Awake() override;

    std::string Address() const override { return resource.value_or(std::string()); }
    void SetAddress(std::string address) override { resource = std::move(address); }
    /// Sets the name and loads it.
    void SetResource(std::string name);
    /// Whether the last load fell back to the missing-asset resource.
    bool UsedBackUpResource() const { return usedBackUpResource_; }

    /// An empty name is valid without loading in a context containing "hardcoded" (any case); otherwise
    /// the asset must load without the fallback.
    bool IsValid(const std::string& context) override;
    Json Save() const override;

    /// Loads the named asset (or the fallback); false when no asset is held afterwards.
    virtual bool LoadAsset();

protected:
    void LoadInternal(const Json& token, bool addNonExisting) override;
    /// Loads the asset of that name into the value; false when there is none.
    virtual bool TryLoad(const std::string& name) = 0;
    virtual void ClearAsset() = 0;
    virtual bool HasAsset() const = 0;
    /// The asset kind's name in messages ("Sprite", "AudioClip", "SceneObject").
    virtual const char* AssetKindName() const = 0;
    /// The fallback resource, or null when there is none.
    virtual const char* FallbackName() const { return nullptr; }

private:
    bool usedBackUpResource_ = false;
    bool _wasResourceNull = false;
};

template <class T>
class ResourceValue : public ResourceValueBase {
public:
    /// The loaded asset, or null.
    std::shared_ptr<T> value;

    const std::shared_ptr<T>& Load() {
        LoadAsset();
        return value;
    }
    const std::shared_ptr<T>& LoadByName(std::string resourceName) {
        resource = std::move(resourceName);
        return Load();
    }

protected:
    void ClearAsset() override { value.reset(); }
    bool HasAsset() const override { return value != nullptr; }
};

class AudioValue : public ResourceValue<engine::AudioClip> {
public:
    const std::shared_ptr<engine::AudioClip>& clip() const { return value; }
    /// The clip's samples from the start (empty without a clip).
    std::vector<float> Samples() const;
    /// A new one-channel 16 kHz clip "SpeechPlayback" holding the samples.
    void SetAudioClip(std::vector<float> samples);
    void SetAudioClip(std::string name, std::vector<float> samples, int channels, int frequency, bool stream);
    /// Also hands the clip to an audio source on the same object.
    bool LoadAsset() override;

protected:
    bool TryLoad(const std::string& name) override;
    const char* AssetKindName() const override { return "AudioClip"; }
    const char* FallbackName() const override { return "MissingAudio_slug"; }
};

class ImageValue : public ResourceValue<engine::Sprite> {
public:
    int spriteIndex = -1;
    const std::shared_ptr<engine::Sprite>& sprite() const { return value; }

protected:
    bool TryLoad(const std::string& name) override;
    const char* AssetKindName() const override { return "Sprite"; }
    const char* FallbackName() const override { return "MissingArtwork_slug"; }
};

/// A template file of the resources, instantiated by name.
struct ObjectTemplate {
    std::string name;
    /// A copy of the template's first root under parent, named with "(Clone)"; null when it is gone.
    engine::SceneObject* Instantiate(engine::World& world, engine::SceneObject* parent = nullptr) const;
};

class TemplateValue : public ResourceValue<ObjectTemplate> {
protected:
    bool TryLoad(const std::string& name) override;
    const char* AssetKindName() const override { return "SceneObject"; }
};

/// The toast of a missing resource; one place, so the notice can be routed elsewhere.
void ShowMissingResourceNotice(const std::string& message);

} // namespace ZestLib
