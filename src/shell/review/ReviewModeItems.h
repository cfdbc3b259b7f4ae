// Review mode's items, sections and units, and the rows and unit buttons of its screen.
#pragma once

#include "shell/teacher/ILaunchable.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SvgImage;
class Text;
} // namespace engine

namespace Tessel::ReviewMode {

class Activity : public ZestLib::ILaunchable {
public:
    Activity(std::string activityGuidOrURL, int unitNumber)
        : t_(ZestLib::LaunchableTexts::Make(std::move(activityGuidOrURL), unitNumber)) {}

    const std::string& ActivityGuidOrURL() const override { return t_.activityGuidOrURL; }
    const std::string& Description1() const override { return t_.description1; }
    const std::string& Description2() const override { return t_.description2; }
    const std::string& ThumbnailName() const override { return t_.thumbnailName; }
    int UnitNumber() const override { return t_.unitNumber; }
    const std::string& Subhead() const { return t_.subhead; }

private:
    ZestLib::LaunchableTexts t_;
};

using Section = ZestLib::LaunchableSection;

struct Unit {
    int Number = 0;
    std::string ThumbnailName;
};

/// One row of the screen: its section name shown in every text of themeName, its activity buttons below
/// activityContent.
class SessionItem : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Text>> themeName;
    engine::Ref<engine::SceneObject> activityContent;
    void ChangeThemeName(const std::string& name);
};

class UnitButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> theme;
    engine::Ref<engine::Text> unitNumber;
    engine::Ref<engine::SvgImage> buttonImage;
};

} // namespace Tessel::ReviewMode
