// The teacher menu's items, sections and units.
#pragma once

#include "shell/teacher/ILaunchable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessel::TeacherMenu {

// An item that can be picked in the menu's third column. It is handled there through ILaunchable,
// so the column code needs only the texts and the unit number.
class Activity : public ZestLib::ILaunchable {
public:
    Activity(std::string activityGuidOrURL, int unitNumber, int teacherMenuActivityOrder);

    const std::string& ActivityGuidOrURL() const override { return t_.activityGuidOrURL; }
    const std::string& Description1() const override { return t_.description1; }
    const std::string& Description2() const override { return t_.description2; }
    const std::string& ThumbnailName() const override { return t_.thumbnailName; }
    int UnitNumber() const override { return t_.unitNumber; }
    // Replaces the address or GUID alone; the descriptions and the thumbnail keep what the
    // constructor made from the earlier one.
    void SetActivityGuidOrURL(std::string v) { t_.activityGuidOrURL = std::move(v); }
    void SetDescription1(std::string v) { t_.description1 = std::move(v); }
    void SetDescription2(std::string v) { t_.description2 = std::move(v); }
    void SetThumbnailName(std::string v) { t_.thumbnailName = std::move(v); }

    // GetSections sorts before it makes the items, so a change here does not move an item already
    // listed.
    int TeacherMenuActivityOrder = 0;

private:
    ZestLib::LaunchableTexts t_;
};

using Section = ZestLib::LaunchableSection;

class Unit {
public:
    explicit Unit(int number) : Number(number) {}
    int Number = 0;
    /// Built from the course on first reading, then kept.
    const std::vector<std::shared_ptr<Section>>& Sections();

private:
    // Sections() returns a reference into this, which is good only as long as the Unit lives.
    std::optional<std::vector<std::shared_ptr<Section>>> sections_;
};

} // namespace Tessel::TeacherMenu
