// ListenAndColorScene: the root of a Listen and Colour room; it shows the targets the turns name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace ZestLib {
class ImageValue;
struct MediaProblem;
} // namespace ZestLib

class ListenAndColorTargetObject;

class ListenAndColorScene : public engine::Behaviour {
public:
    /// Every target below the room, in scene order.
    std::vector<engine::Ref<ListenAndColorTargetObject>> Targets;
    /// The locations the turns name.
    std::vector<std::string> _locationsInDataset;

    /// Each target shows the picture and has its concept set to its name; only the targets a location
    /// names (ignoring case) show, with their items.
    void Initialize(std::vector<std::string> locations, ZestLib::ImageValue* targetImage);
    /// Every location must be some answer's concept (ignoring case); the missing ones are one Critical
    /// problem at the context.
    bool IsValid(const std::string& context);
    /// The first target of that name, ignoring case; null when there is none.
    ListenAndColorTargetObject* TargetNamed(const std::string& name) const;

    /// A content problem, recorded and logged as an error.
    static void Report(const ZestLib::MediaProblem& problem, const std::string& context, const engine::Object* where);
};
