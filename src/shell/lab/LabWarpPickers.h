// The teacher's lab picker: interaction codes, then course instances, then units, from which a warp
// command goes to the lab.
#pragma once

#include "learning/course/ActivityUnit.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace ZestLib {

struct Activity;
struct Course;
class LabWarpSectionPicker;
class LabWarpUnitPicker;

/// The button templates are scene objects kept outside the pickers (a picker clears its children).
class LabWarpActivityPicker : public engine::Behaviour {
public:
    const Course* course = nullptr;
    engine::Ref<engine::SceneObject> activityButtonTemplate;

    void Start() override;
    /// One button per interaction code of the student sections, "Review" left out, in menu order.
    void ConstructButtons();
};

class LabWarpActivityButton : public engine::Behaviour {
public:
    engine::Ref<LabWarpSectionPicker> sectionPicker;
    engine::Ref<LabWarpUnitPicker> unitPicker;

    void Start() override;
    void Selected();

private:
    void FindPickers();
};

class LabWarpSectionPicker : public engine::Behaviour {
public:
    const Course* course = nullptr;
    engine::Ref<engine::SceneObject> sectionButtonTemplate;
    std::string _sceneName;

    void Start() override;
    /// One button per activity of that interaction code, labelled by its place in the course.
    void ConstructButtons(const std::string& sceneName);
};

class LabWarpSectionButton : public engine::Behaviour {
public:
    const ZestLib::Activity* Activity = nullptr;
    engine::Ref<LabWarpUnitPicker> unitPicker;

    void Start() override;
    void Selected();
};

class LabWarpUnitPicker : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> unitButtonTemplate;

    void Start() override;
    void ConstructButtons(const ZestLib::Activity* activity);
};

class LabWarpUnitButton : public engine::Behaviour {
public:
    ActivityUnit Activity;

    void Selected();
    /// Posts a warp command for this activity and unit to the lab.
    void StartActivity();
};

} // namespace ZestLib
