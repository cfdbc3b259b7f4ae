// ILetter: a component that stands for one character of a word (a letter tile).
#pragma once

namespace engine {
class SceneObject;
}

class ILetter {
public:
    virtual ~ILetter() = default;
    virtual char32_t GetLetter() const = 0;
    virtual void SetLetter(char32_t letter) = 0;

    /// The first ILetter among the object's components, or null.
    static ILetter* Of(const engine::SceneObject* object);
};
