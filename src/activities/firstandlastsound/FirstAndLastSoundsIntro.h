// FirstAndLastSoundsIntro: the practice panel shown before the sounds game: one practice object per
// item, its click, sparkles and outline, and where the iterators over practice items and letters stand.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class BindingBase;
class BoolValue;
class ListIterator;
} // namespace ZestLib

class FirstAndLastSoundsIntro : public engine::Behaviour {
public:
    engine::Ref<ZestLib::BoolValue> isFirstSoundParam;
    engine::Ref<engine::Transform> panel;
    engine::Ref<ZestLib::ListIterator> practicList;
    engine::Ref<ZestLib::ListIterator> letterList;
    bool hasPlayLastSound = false;

    bool isFirstSoundsIntro() const;
    /// Practice object n (the practice index + 1) becomes the current one, shown, its click off.
    void ShowPractice();
    void PlaySpeckle();
    void StopSpeckle();
    bool IsTheLastPractice() const;
    bool IsTheLastLetter() const;
    bool IsEnd() const { return IsTheLastLetter() && hasPlayLastSound; }
    void SetHasPlayLastSound(bool hasPlay) { hasPlayLastSound = hasPlay; }
    bool HasPlayLastSound() const { return hasPlayLastSound; }
    void EnableClickPractice(bool isEnable);
    void ActivePractice(bool isActive);
    /// Refreshes the prompt's binding when the letter's last-sound practice word does not end with it.
    void CheckIsMiddleDigraph(ZestLib::BindingBase* bindingPrompt);
    void ShowSelected(bool isShow);

    engine::SceneObject* CurrentPractice() const { return current_.Get(); }

private:
    engine::SceneObject* Find(const char* path) const;
    /// "Practice/PracticeGO" + n, or null (logged) when there is none.
    engine::SceneObject* PracticeObject();

    engine::Ref<engine::SceneObject> current_;
};
