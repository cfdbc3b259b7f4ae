/*
 * Loads the warp scene, launches the selection held by WarpManager and fills the text of instance
 * rows. Launch first copies the selection into the application context and then has
 * StartedActivityManager start from that context, so the context must be filled before the start.
 * Launch and the rows do nothing while there is no WarpManager.
 */
#include "shell/warp/WarpLauncher.h"

#include "shell/warp/WarpManager.h"

#include "learning/course/CourseRecords.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/StartedActivityManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/Text.h"

namespace ZestLib {

void WarpLauncher::OpenWarpMenu() {
    if (auto* world = GetWorld()) world->LoadScene(SceneName);
}

void WarpLauncher::Launch() {
    WarpManager* warp = WarpManager::Instance();
    if (!warp || !warp->selectedActivity) return;
    // 0 stands for no unit selected.
    const int unit = warp->selectedUnit ? warp->selectedUnit->Number : 0;
    ApplicationContextManager* context = ApplicationContextManager::Instance();
    context->PushContext(std::string(ApplicationContextManager::Warp));
    context->SetActivityID(warp->selectedActivityID);
    context->SetUnitNumber(unit);
    engine::Trace::Line("warp: " + warp->selectedActivity->InteractionCode + " unit " + std::to_string(unit));
    // With an empty activity ID the context is still pushed and the line traced, but no activity
    // starts.
    if (!warp->selectedActivityID.IsEmpty()) StartedActivityManager::Instance()->StartActivityFromApplicationContext();
}

void WarpInstanceRow::ReceiveTemplate(const engine::reflect::Value& item, const engine::reflect::Value&) {
    engine::Text* text = label.Get();
    WarpManager* warp = WarpManager::Instance();
    // The kind is tested before AsGuid; an item of another kind leaves the label's text as it was.
    if (text && warp && item.Kind() == engine::reflect::ValueKind::Guid) text->SetText(warp->GetInstanceDescription(item.AsGuid()));
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::WarpLauncher) {
    using T = ZestLib::WarpLauncher;
    type.Base<engine::Behaviour>().Method("OpenWarpMenu", &T::OpenWarpMenu).Method("Launch", &T::Launch);
}
ZS_REFLECT(ZestLib::WarpInstanceRow) {
    using T = ZestLib::WarpInstanceRow;
    type.Base<engine::Behaviour>().Field("label", &T::label);
}
