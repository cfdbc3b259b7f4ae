// ScriptedInput: a JSON script played as a child's input, one step after another, between frames.
//
//   {"steps": [
//     {"tap": "Login Screens/ChooseType/Class code"},
//     {"waitFor": "login: demo", "timeout": 600},
//     {"hold": [0.8, 0.5], "until": "building: "},
//     {"hold": [0.5, 0.5], "frames": 120},
//     {"tap": "Beehive(Clone)/*/Grid/*", "with": {"Label": "VideoLesson"}},
//     {"drag": "Board/Card 1", "to": [0.5, 0.2]},
//     {"drag": "Order/Row/Card 2", "onto": "Order/Place 1"},
//     {"type": "Teacher Login/Email", "setting": "teacherMenu/demoEmail"},
//     {"type": "Canvas/Say", "text": "red cat", "submit": true},
//     {"type": "Login Screens/Gate/Answer", "product": ["Login Screens/Gate/Problem/A", "Login Screens/Gate/Problem/B"]},
//     {"include": "DemoLogin.json"},
//     {"tap": "Activity/*/Board", "at": [0.43, 0.35]},
//     {"trace": "Activity/LetterTracing*/Tracing/Traceable_Lower_a*"},
//     {"wait": 30},
//     {"capture": "road.png"}
//   ]}
//
// "tap" and "drag" find an object by a path of names from a root of any loaded scene ("*" in a name
// stands for any run of letters), active in the hierarchy, and when "with" is given whose child at each
// path shows that text (or holds it as a string value, or names that resource: a picture or a sound);
// "nth": 2 takes the second such object in hierarchy order. They wait for it up to "timeout" frames.
// UI objects are pressed at the centre of
// their rectangle, others where the main camera shows them; with "at" a tap presses that point of the
// object's picture (0 to 1 across its drawn box, from the top left, as a drawing is measured). A drag
// ends at the viewport point "to" (0 to 1 from the bottom left) or where the object at "onto" is pressed.
// "hold" keeps the pointer down at a viewport point until a trace line holds the text, or for "frames"
// frames. "waitFor" waits
// for such a line; "trace" traces the letter at the path stroke by stroke as a child does: the finger goes
// down on the next stroke's start point, follows its points at most 0.1 world units a frame and lifts,
// until no stroke is left. Trace lines are taken in order, each at most once. "capture" writes the screen
// to a PNG file (nothing without a drawing backend) as this frame draws it; the next step starts in the
// next frame, so nothing it does shows in the picture. "type" taps a field and types into it the text, the
// text of a setting ("group/key", read when the script loads; one that is not set refuses the script), or
// the product of the whole numbers the texts at the "product" paths show (a grown-up's answer to the
// gate); with "submit": true, Return is pressed after it. "include" puts the steps of another script
// file, named from this one's folder, in its place. A step that times out fails the script, which then
// stops.
#pragma once

#include "engine/math/Vector.h"
#include "engine/reflect/Json.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class InputSystem;
class SceneObject;
class World;
} // namespace engine

namespace app {

class ScriptedInput {
public:
    /// Frames a waiting step waits unless it says otherwise: a minute at 60 frames a second.
    static constexpr int kDefaultTimeout = 3600;

    /// The script of the file; none (with the reason in `why`) when it does not read or a step is not one
    /// of the kinds above.
    static std::unique_ptr<ScriptedInput> Load(const std::filesystem::path& file, engine::World& world,
                                               engine::InputSystem& input, std::string& why);
    /// The same from a parsed script; "include" names files in `folder`.
    static std::unique_ptr<ScriptedInput> FromJson(const engine::Json& script, engine::World& world,
                                                   engine::InputSystem& input, std::string& why,
                                                   const std::filesystem::path& folder = ".");
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    /// Before each frame: sets the pointer for the frame and moves on through the steps.
    void BeforeFrame();
    /// Every step was played, or one failed.
    bool Done() const { return next_ >= steps_.size() || failed_; }
    bool Failed() const { return failed_; }
    /// What failed ("step 4 (tap ...): timed out"); empty while nothing did.
    const std::string& Failure() const { return failure_; }

    /// The `nth` object at the path, as "tap" finds it (see the top of this file); null when there is none.
    static engine::SceneObject* FindObject(engine::World& world, const std::string& path, const engine::Json& with,
                                           int nth = 1);
    /// Where a pointer presses the object: its rectangle's centre on screen, else where the main camera
    /// shows its position.
    static engine::Vector2 PressPoint(const engine::SceneObject& object);
    /// The point of the object's picture (0 to 1 from its top left) on screen; PressPoint without one.
    static engine::Vector2 PicturePoint(const engine::SceneObject& object, engine::Vector2 at);

private:
    enum class Kind { Wait, WaitFor, Hold, Tap, Drag, Type, Trace, Capture };
    struct Step {
        Kind kind = Kind::Wait;
        std::string text;   // the path, the trace text or the file
        engine::Json with;  // "tap" and "drag": the child texts to match; "type": the factors' paths
        std::string typed;  // "type": the text
        bool submit = false; // "type": Return pressed after it
        std::string onto;   // "drag": the path of the object it ends on
        int nth = 1;        // "tap" and "drag": which of the matches, in hierarchy order
        engine::Vector2 point;
        std::optional<engine::Vector2> at; // "tap": a point of the object's picture
        int frames = 0;     // "wait": frames to wait; "hold" with "frames": frames held; else the timeout
        bool forFrames = false; // "hold": released after its frames, not at a trace line
        std::string description;
    };

    ScriptedInput(engine::World& world, engine::InputSystem& input, std::vector<Step> steps);
    /// True when the step is over.
    bool Play(const Step& step);
    bool PlayTrace(const Step& step, bool timedOut);
    /// The product of the whole numbers the texts at the paths show; none when one shows no such number.
    std::optional<std::string> Product(const engine::Json& paths) const;
    /// Takes the first unread trace line holding the text.
    bool TakeLine(const std::string& text);
    void Fail(const std::string& why);
    engine::Vector2 ViewportPoint(engine::Vector2 viewport) const;

    engine::World& world_;
    engine::InputSystem& input_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int frame_ = 0;   // frames spent in the current step
    int phase_ = 0;   // where a press is within its step
    engine::Vector2 from_, to_;
    std::vector<engine::Vector3> stroke_; // "trace": the stroke being traced, in world points
    std::size_t segment_ = 0;
    int segmentFrame_ = 0;
    std::vector<std::string> lines_;
    std::size_t read_ = 0;
    int listener_ = 0;
    bool failed_ = false;
    std::string failure_;
};

} // namespace app
