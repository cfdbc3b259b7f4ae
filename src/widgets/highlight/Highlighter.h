// Highlighter: authoring data for a picture's highlight, with the authoring helpers that need no editor.
// Nothing in the running app calls them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/ui/SvgImage.h"

#include <memory>
#include <string>
#include <vector>

class Highlighter : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SvgImage>> itemsToHighlight;
    std::vector<engine::Ref<engine::SvgImage>> itemsToExclude;
    float outsideWidth = 5;
    float insideWidth = 5;
    bool isEnclosedMesh = false;
    std::string SpriteID;
    bool wasEditedLater = false;
    std::string editedLaterNotes = "Optional Notes...";

    /// Does nothing at run time.
    void GenerateHighlight(bool /*useMagicOffset*/) {}

    /// A band mesh of one path and where it sits, for combining.
    struct PathMesh {
        std::shared_ptr<engine::Mesh> mesh;
        engine::Matrix4x4 transform;
    };
    /// For each closed path a band of width × 0.02 lying wholly on one side of it (inside, or outside
    /// when `outside`), closed by one last triangle; the lines baked on the way are destroyed at once.
    std::vector<PathMesh> GetMeshesFromLineRenderer(const std::vector<std::vector<engine::Vector3>>& paths, float width,
                                                    bool outside);

    /// The smallest multiple of divider not below number (divider not 0).
    static int DivisibleBy(int number, int divider);
    /// Gets or adds a component of original's class on destination and copies every registered field
    /// and writable property but "name"; null when the class is not registered or cannot be added.
    static engine::Component* CopyComponent(const engine::Component& original, engine::SceneObject* destination);

private:
    float cameraXPosition_ = 10000;
    float maskAlpha_ = 0.75f;
    int canvasWidth_ = 1920, canvasHeight_ = 1080;
};
