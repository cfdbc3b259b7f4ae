// The named one-argument scene events that components across the app raise and scenes wire.
#pragma once

#include "foundation/events/OneArgEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class PointerEventData;
class Rigidbody2D;
class SceneObject;
class Texture2D;
} // namespace engine

namespace ZestLib {

class SingleFloatEvent : public OneArgEvent<float> {};
class SingleIntEvent : public OneArgEvent<std::int32_t> {};
class SingleStringEvent : public OneArgEvent<const std::string&> {};
class MultiStringEvent : public OneArgEvent<const std::vector<std::string>&> {};
/// The pointer data of the press or drag; listeners may mark it used.
class PointerEvent : public OneArgEvent<engine::PointerEventData&> {};
class Rigidbody2DEvent : public OneArgEvent<engine::Rigidbody2D*> {};
/// The recorded audio samples.
class SpeechSuccessEvent : public OneArgEvent<const std::vector<float>&> {};
class Texture2DEvent : public OneArgEvent<const std::shared_ptr<engine::Texture2D>&> {};
class BytesEvent : public OneArgEvent<const std::vector<std::uint8_t>&> {};
class SceneObjectEvent : public OneArgEvent<engine::SceneObject*> {};

} // namespace ZestLib
