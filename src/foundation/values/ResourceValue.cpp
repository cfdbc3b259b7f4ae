/*
 * Keeps a resource name together with the asset loaded for it, for audio clips, sprites and object
 * templates. LoadAsset in the base class runs the common path: it tries the name through the
 * kind's TryLoad, and on failure clears the asset, reports, and tries a fallback. Setting a name,
 * loading JSON and validating all go through it, and usedBackUpResource_ tells IsValid that the
 * asset present is only the fallback. A lazy value stops short of this path on load and keeps just
 * its name.
 */
#include "foundation/values/ResourceValue.h"

#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Unicode.h"
#include "foundation/toasts/ToastManager.h"
#include "foundation/values/MediaIssues.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "foundation/values/ValueReflect.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneSource.h"

#include <algorithm>

namespace ZestLib {

void ShowMissingResourceNotice(const std::string& message) {
    // Without a toast manager the notice is dropped; LoadAsset logs the error in either case.
    if (auto* toasts = ToastManager::Instance()) toasts->CreateToast(message);
}

// Remembers whether the value woke without a name. LoadAsset stays silent about an empty name only
// in that case, so a value that had a name and lost it is still reported.
void ResourceValueBase::Awake() { _wasResourceNull = !resource || resource->empty(); }

void ResourceValueBase::SetResource(std::string name) {
    resource = std::move(name);
    // The call is virtual, so an AudioValue also hands the new clip to its audio source.
    LoadAsset();
}

namespace {
/// Whether the value's file exists under the resource kind its loader reads.
bool FileIsThere(const ResourceValueBase& value, const std::string& name) {
    if (name.empty()) return false;
    if (dynamic_cast<const AudioValue*>(&value)) return engine::Resources::Find(name, "audioClip").has_value();
    if (dynamic_cast<const ImageValue*>(&value)) return engine::Resources::Find(name, "sprites").has_value();
    // Kinds other than audio and image count as not there, so a template that fails to load is
    // reported as missing.
    return false;
}
} // namespace

bool ResourceValueBase::LoadAsset() {
    const std::string name = resource.value_or(std::string());
    if (!name.empty() && TryLoad(name)) {
        usedBackUpResource_ = false;
        return true;
    }
    // The old asset goes before the early return and before the fallback, so a failed load cannot
    // leave the previous name's asset behind.
    ClearAsset();
    usedBackUpResource_ = false;
    if (name.empty() && _wasResourceNull) return false;
    const auto* type = engine::reflect::Registry::RuntimeType(this);
    const std::string kindName = type ? type->SimpleName() : std::string("ResourceValue");
    if (FileIsThere(*this, name)) {
        // The loader already said why the file could not be read; it is not missing.
        engine::Debug::LogError("Unreadable " + kindName + " '" + name + "': the file is there but could not be loaded: " +
                                    TransformExtensions::GetFullPath(Owner()),
                                this);
    } else {
        const std::string message = "Missing " + kindName + " '" + name + "'.";
        ShowMissingResourceNotice(message);
        engine::Debug::LogError(message + ": " + TransformExtensions::GetFullPath(Owner()), this);
    }
    // A null fallback name means that no backup is tried. When the backup loads, the result is
    // true although the named resource failed, so a caller that needs the real one must also look
    // at usedBackUpResource_.
    if (const char* fallback = FallbackName()) usedBackUpResource_ = TryLoad(fallback);
    return HasAsset();
}

void ResourceValueBase::LoadInternal(const Json& token, bool) {
    // Both fields are reset first, so a key absent from the token does not keep its earlier
    // setting, and a token that is not an object leaves no name.
    resource.reset();
    lazyLoad = false;
    if (token.is_object()) {
        auto r = token.find("resource");
        if (r != token.end()) resource = ValueJson::ScalarText(*r);
        auto lazy = token.find("lazyLoad");
        if (lazy != token.end()) {
            lazyLoad = lazy->is_boolean() && lazy->get<bool>();
            // A lazy value drops its current asset and reports nothing, even for a wrong name; the
            // asset comes with a later LoadAsset call. A lazyLoad that is not a boolean counts as
            // false and loads at once.
            if (lazyLoad) {
                ClearAsset();
                return;
            }
        }
    }
    LoadAsset();
}

Json ResourceValueBase::Save() const {
    Json out = Json::object();
    out["$type"] = TypeName();
    // No name is written as null, which keeps it distinct from an empty name.
    out["resource"] = resource ? Json(*resource) : Json();
    out["lazyLoad"] = lazyLoad;
    return out;
}

bool ResourceValueBase::IsValid(const std::string& context) {
    const std::string name = resource.value_or(std::string());
    // A blank name is accepted when the context mentions "hardcoded" in any letter case, such as
    // "Hardcoded intro". This returns before the load, so nothing is logged or recorded.
    if (Internal::Trim(name).empty() && Internal::CaseFold(context).find("hardcoded") != std::string::npos) return true;
    // Validation really loads the asset, for a lazy value too, and a fallback counts as failure
    // even though an asset is then present.
    bool valid = LoadAsset() && !usedBackUpResource_;
    if (!valid) {
        engine::Debug::LogError(std::string("Invalid ") + AssetKindName() + " (" + name + ") at " + context + ". " +
                                    TransformExtensions::GetFullPath(Owner()),
                                this);
        const char* problem = FileIsThere(*this, name) ? "Unreadable " : "Missing ";
        MediaIssues::Instance().AddItem(MediaProblem(problem + std::string(AssetKindName()), name, MediaIssueSeverity::Critical), context);
    }
    // Recorded for failed resources as well as for good ones.
    MediaIssues::Instance().AddRequiredResource(name, AssetKindName());
    return valid;
}

// ---- AudioValue

bool AudioValue::TryLoad(const std::string& name) {
    value = engine::Resources::Load<engine::AudioClip>(name);
    return value != nullptr;
}

bool AudioValue::LoadAsset() {
    const bool loaded = ResourceValueBase::LoadAsset();
    // Done after success and failure alike, so after a failed load the source gets the fallback
    // clip or none, not the clip of the previous name.
    if (auto* source = GetComponent<engine::AudioSource>()) source->SetClip(value);
    return loaded;
}

std::vector<float> AudioValue::Samples() const {
    if (!value) return {};
    std::vector<float> samples(static_cast<std::size_t>(value->Samples()));
    if (!samples.empty()) value->GetData(samples, 0);
    return samples;
}

// One channel at 16000 samples a second, so 32000 samples make a two-second clip.
void AudioValue::SetAudioClip(std::vector<float> samples) { SetAudioClip("SpeechPlayback", std::move(samples), 1, 16000, false); }

void AudioValue::SetAudioClip(std::string name, std::vector<float> samples, int channels, int frequency, bool) {
    value = engine::AudioClip::Create(std::move(name), static_cast<int>(samples.size()), channels, frequency);
    // Create may yield no clip, and then the samples are dropped and the value stays empty.
    if (value) value->SetData(samples, 0);
}

// ---- ImageValue

bool ImageValue::TryLoad(const std::string& name) {
    value = engine::Resources::Load<engine::Sprite>(name);
    return value != nullptr;
}

// ---- TemplateValue

engine::SceneObject* ObjectTemplate::Instantiate(engine::World& world, engine::SceneObject* parent) const {
    return engine::scene::InstantiateTemplate(world, name, parent);
}

bool TemplateValue::TryLoad(const std::string& name) {
    // The text is read only to learn that the template exists; just the name is kept, and
    // Instantiate passes that name on to build the objects.
    const auto text = engine::scene::ReadTemplateText(name);
    if (!text) return false;
    value = std::make_shared<ObjectTemplate>(ObjectTemplate{name});
    return true;
}

} // namespace ZestLib


ZS_REFLECT(ZestLib::ResourceValueBase) {
    using ZestLib::ResourceValueBase;
    type.Base<ZestLib::ValueBase>()
        .Field("lazyLoad", &ResourceValueBase::lazyLoad)
        .Property("Address", &ResourceValueBase::Address, &ResourceValueBase::SetAddress)
        .Method("SetResource", &ResourceValueBase::SetResource)
        .Method("Load", &ResourceValueBase::LoadAsset);
    // The name is an optional string, so it is registered through this helper and not as a plain
    // Field.
    ZestLib::RegisterOptionalText(type, "resource", &ZestLib::ResourceValueBase::resource);
}

ZS_REFLECT(ZestLib::AudioValue) {
    using ZestLib::AudioValue;
    // The cast picks the overload that takes only samples, since the address of an overloaded
    // method is ambiguous without it.
    type.Base<ZestLib::ResourceValueBase>()
        .Property("Clip", [](AudioValue& a) { return a.value; })
        .Property("Samples", &AudioValue::Samples)
        .Method("SetAudioClip", static_cast<void (AudioValue::*)(std::vector<float>)>(&AudioValue::SetAudioClip));
}

ZS_REFLECT(ZestLib::ImageValue) {
    using ZestLib::ImageValue;
    type.Base<ZestLib::ResourceValueBase>().Field("spriteIndex", &ImageValue::spriteIndex).Property("Sprite", [](ImageValue& i) { return i.value; });
}

ZS_REFLECT(ZestLib::TemplateValue) { type.Base<ZestLib::ResourceValueBase>(); }
