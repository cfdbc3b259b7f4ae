// ToastManager: short notices for the user, stacked newest on top in a canvas of their own.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "foundation/toasts/Toast.h"

#include <string>
#include <unordered_map>

namespace ZestLib {

/// When it wakes, the toast canvas is made from the resource "ToastCanvas" unless one lives already; the
/// toasts stack in its first vertical layout group (the canvas root while no layout group type is
/// registered). Toasts are copies of toastPrefab, or of the resource "ToastPrefab" when none is set.
class ToastManager : public ManagerBehaviour<ToastManager> {
public:
    static constexpr const char* kToastTemplate = "ToastPrefab";
    static constexpr const char* kCanvasTemplate = "ToastCanvas";

    engine::Ref<Toast> toastPrefab;
    /// Seconds of real time a toast stays.
    float defaultDuration = 3;
    /// The object toasts stack under; belongs to the scene the canvas was made in.
    static inline engine::Ref<engine::SceneObject> toastContainer;

    void Awake() override;

    /// CreateToast(message, defaultDuration, 30).
    void CreateToast(std::string message);
    /// Shows the message for `duration` seconds of real time on top of the stack, unless the same text
    /// (exactly) was shown less than `recentTime` seconds of game time ago; game time stands still while
    /// the game is paused.
    void CreateToast(std::string message, float duration, float recentTime = 30);
    /// CreateToast(message, defaultDuration, defaultDuration).
    void CreateNoticeToast(std::string message);

private:
    engine::SceneObject* Container();
    engine::SceneObject* NewToastObject(engine::SceneObject* container);

    std::unordered_map<std::string, double> _pastToastTimes;
};

} // namespace ZestLib
