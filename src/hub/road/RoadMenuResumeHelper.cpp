/*
 * Keeps one road resume record per student as JSON in the preferences. The key is worked out from
 * the current session on each call, so a change of student switches to that student's record
 * without any reset here. The SetToFinishing methods find a thumbnail name and pass it to
 * SetBuildingName, which reads the stored record, changes the building and writes the whole record
 * back.
 */
#include "hub/road/RoadMenuResumeHelper.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"

namespace InfiniteMap {

std::string RoadMenuResumeHelper::KeyFor(const ZestLib::StudentSession* session) {
    // Student 42 gives "RoadMenuResumeData42"; without a session the key is "RoadMenuResumeData0".
    return std::string(kKeyPrefix) + (session ? std::to_string(session->StudentID) : "0");
}

std::string RoadMenuResumeHelper::Key() {
    const ZestLib::StudentSessionManager* sessions = ZestLib::StudentSessionManager::Instance();
    return KeyFor(sessions ? sessions->Session().get() : nullptr);
}

void RoadMenuResumeHelper::Write(const std::string& key, const RoadMenuResumeData& record) {
    const std::string json = record.ToJson();
    engine::Debug::Log("Setting player pref " + key + " to " + json);
    engine::Preferences::SetString(key, json);
    engine::Preferences::Save();
}

std::optional<RoadMenuResumeData> RoadMenuResumeHelper::GetResumeData() {
    const std::string key = Key();
    const std::string text = engine::Preferences::GetString(key);
    if (text.empty()) return std::nullopt;
    // Taking the reason here keeps FromJson from logging it, so the failure is logged once and
    // together with its key.
    std::string error;
    auto record = RoadMenuResumeData::FromJson(text, &error);
    if (!record) {
        // A record that cannot be read would fail the same way on every visit.
        engine::Debug::LogError("The road resume record under " + key + " is cleared: " + error, this);
        ClearData();
    }
    return record;
}

void RoadMenuResumeHelper::SetResumeData(const RoadMenuResumeData& record) { Write(Key(), record); }

void RoadMenuResumeHelper::ClearData() {
    const std::string key = Key();
    engine::Debug::Log("Deleting player pref " + key, this);
    engine::Preferences::DeleteKey(key);
    engine::Preferences::Save();
}

void RoadMenuResumeHelper::SetBuildingName(std::optional<std::string> name) {
    // Starting from the stored record preserves its EnvironmentName; building a fresh one here
    // would wipe it.
    RoadMenuResumeData record = GetResumeData().value_or(RoadMenuResumeData{});
    record.BuildingName = std::move(name);
    SetResumeData(record);
}

void RoadMenuResumeHelper::SetToFinishingPreviousActivity() {
    std::optional<std::string> name;
    // Without a manager or a prior sequence the name stays empty, and SetBuildingName then
    // replaces the stored building with null instead of keeping the old one.
    if (auto* sequences = ZestLib::StudentActivitySequenceManager::Instance())
        if (const auto prior = sequences->GetPriorActivitySequence(); prior && !prior->empty())
            name = ZestLib::CourseExtensions::GetThumbnailName(ZestLib::CourseManager::ActiveCourse(), prior->front().Activity,
                                                               prior->front().UnitNumber);
    SetBuildingName(std::move(name));
}

void RoadMenuResumeHelper::SetToFinishingCurrentActivity() {
    std::optional<std::string> name;
    if (auto* sequences = ZestLib::StudentActivitySequenceManager::Instance())
        if (const ZestLib::Activity* activity = sequences->CurrentActivity()) {
            const ZestLib::Unit* unit = sequences->CurrentUnit();
            // A current activity without a unit still gets a name lookup, with unit number 0.
            name = ZestLib::CourseExtensions::GetThumbnailName(ZestLib::CourseManager::ActiveCourse(), activity, unit ? unit->Number : 0);
        }
    SetBuildingName(std::move(name));
}

} // namespace InfiniteMap

ZS_REFLECT(InfiniteMap::RoadMenuResumeHelper) {
    using T = InfiniteMap::RoadMenuResumeHelper;
    type.Base<engine::Behaviour>()
        .Method("SetToFinishingPreviousActivity", &T::SetToFinishingPreviousActivity)
        .Method("SetToFinishingCurrentActivity", &T::SetToFinishingCurrentActivity)
        .Method("ClearData", &T::ClearData);
}
