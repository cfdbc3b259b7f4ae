/*
 * Plays a JSON list of input steps against the running world: presses, drags, typed text, letter
 * tracing, screenshots and waits. FromJson first flattens the included scripts and checks each
 * step, so a bad script is refused whole with the reason in `why`. BeforeFrame is then called once
 * a frame and lets Play do one frame's work on the current step; phase_ and frame_ hold the place
 * within that step and go back to 0 between steps. A listener gathers the engine's trace lines,
 * which TakeLine uses up in order. The first failure stops the play and keeps its step and reason
 * in failure_.
 */
#include "app/ScriptedInput.h"

#include "reading/tracing/TraceableLetter.h"
#include "reading/tracing/TracingStroke.h"
#include "reading/tracing/TracingStrokePoint.h"

#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TraceListeners.h"
#include "engine/core/World.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/text/Text.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

/// Frames a drag takes from its press to its end point.
constexpr int kDragFrames = 12;

/// '*' stands for any run of characters, also none.
bool NameMatches(std::string_view pattern, std::string_view name) {
    // For "Slot*A" and "Slot12A" the part before the star must match, then the rest, "A", is tried
    // against "12A", "2A" and "A", and the last one fits. Further stars are handled by the
    // recursion.
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    if (!name.starts_with(pattern.substr(0, star))) return false;
    const std::string_view rest = pattern.substr(star + 1);
    // The first try is right behind the prefix, which is `star` characters long. Running up to
    // name.size() itself lets an empty rest match an empty tail, as in "Slot*" with "Slot".
    for (std::size_t from = star; from <= name.size(); ++from)
        if (NameMatches(rest, name.substr(from))) return true;
    return false;
}

// Empty parts are kept: "a/b/" gives "a", "b" and "". The result has at least one part, so
// FindBelow may read parts[0].
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

/// What the child shows or holds: its text, else its text mesh's, else its string value or the name of the
/// resource it holds (a picture or a sound a child tells apart by eye or ear).
std::optional<std::string> ChildText(const engine::SceneObject& child) {
    // The first component present decides, even when its text is empty; the later ones are then
    // not asked.
    if (const auto* shown = child.GetComponent<engine::Text>()) return shown->GetText();
    if (const auto* mesh = child.GetComponent<engine::TextMesh>()) return mesh->GetText();
    if (const auto* value = child.GetComponent<ZestLib::StringValue>()) return value->value;
    if (const auto* resource = child.GetComponent<ZestLib::ResourceValueBase>()) return resource->resource;
    return std::nullopt;
}

bool ShowsTexts(const engine::SceneObject& object, const engine::Json& with) {
    // Anything but an object sets no condition. Type steps rely on this: with "product" their
    // `with` is an array of paths, which must not narrow the search for the field.
    if (!with.is_object()) return true;
    for (const auto& [path, text] : with.items()) {
        const engine::SceneObject* child = object.Find(path);
        if (!child || !text.is_string()) return false;
        // A child that holds none of the known components gives nullopt, which equals no string,
        // so the object does not match.
        if (ChildText(*child) != text.get<std::string>()) return false;
    }
    return true;
}

/// The `skip`+1-th match below the object, in hierarchy order; `skip` counts down the matches passed.
engine::SceneObject* FindBelow(engine::SceneObject& object, const std::vector<std::string>& parts, std::size_t depth,
                               const engine::Json& with, int& skip) {
    // An inactive object ends the search of its whole branch. Each level of the hierarchy uses up
    // one part, so a path has to start at a scene root.
    if (!object.ActiveInHierarchy() || !NameMatches(parts[depth], object.Name())) return nullptr;
    if (depth + 1 == parts.size()) {
        if (!ShowsTexts(object, with)) return nullptr;
        // For the third match skip starts at 2: the first two matches lower it to 1 and 0 and are
        // passed over, the third finds 0 and is returned.
        return skip-- == 0 ? &object : nullptr;
    }
    for (const auto& child : object.Children())
        if (engine::SceneObject* found = FindBelow(*child, parts, depth + 1, with, skip)) return found;
    return nullptr;
}

std::optional<engine::Vector2> ReadPoint(const engine::Json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
    return engine::Vector2{j[0].get<float>(), j[1].get<float>()};
}

// A timeout that is missing or not a whole number falls back to the default.
int Timeout(const engine::Json& step) {
    const auto it = step.find("timeout");
    return it != step.end() && it->is_number_integer() ? it->get<int>() : ScriptedInput::kDefaultTimeout;
}

// A missing key and a value of another type both give an empty text, which FromJson refuses later
// where a text is needed.
std::string Text(const engine::Json& step, const char* key) {
    const auto it = step.find(key);
    return it != step.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The text of the setting "group/key"; empty when it is not set.
std::string SettingText(const engine::Json& name) {
    if (!name.is_string()) return {};
    const std::string path = name.get<std::string>();
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) return {};
    // The split is at the first slash, so "a/b/c" asks group "a" for key "b/c".
    const engine::Json& group = engine::Settings::Value(std::string_view(path).substr(0, slash));
    const auto it = group.is_object() ? group.find(path.substr(slash + 1)) : group.end();
    return it != group.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file, engine::World& world,
                                                   engine::InputSystem& input, std::string& why) {
    const auto text = engine::Files::ReadText(file);
    if (!text) {
        why = "cannot read " + file.string();
        return nullptr;
    }
    std::string error;
    const engine::Json script = engine::ParseOutsideJson(*text, file.string(), &error);
    if (script.is_discarded()) {
        why = error;
        return nullptr;
    }
    // The script's own folder goes along, so that its includes are found relative to it.
    return FromJson(script, world, input, why, file.parent_path());
}

namespace {

// Also ends a script that includes itself, directly or through others.
constexpr int kMaxIncludeDepth = 8;

/// The steps with every "include" replaced by the steps of the script it names, read from `folder`.
bool ExpandSteps(const engine::Json& script, const std::filesystem::path& folder, int depth, engine::Json& out,
                 std::string& why) {
    const auto list = script.is_object() ? script.find("steps") : script.end();
    if (!script.is_object() || list == script.end() || !list->is_array()) {
        why = "a script is an object with an array \"steps\"";
        return false;
    }
    for (const auto& j : *list) {
        // Entries that are not objects pass through as they are; FromJson refuses them with their
        // step number.
        if (!j.is_object() || !j.contains("include")) {
            out.push_back(j);
            continue;
        }
        const auto name = j.find("include");
        // The outermost script has depth 0, so includes are followed from depths 0 to 7 and
        // refused at 8.
        if (!name->is_string() || depth >= kMaxIncludeDepth) {
            why = "\"include\" names a script file (at most " + std::to_string(kMaxIncludeDepth) + " deep): " + j.dump();
            return false;
        }
        const std::filesystem::path file = folder / name->get<std::string>();
        const auto text = engine::Files::ReadText(file);
        std::string error;
        const engine::Json included = text ? engine::ParseOutsideJson(*text, file.string(), &error) : engine::Json();
        if (!text || included.is_discarded()) {
            why = text ? error : "cannot read " + file.string();
            return false;
        }
        // The included script's folder becomes the base for its own includes. Its steps are
        // appended to the same list, in place of the include.
        if (!ExpandSteps(included, file.parent_path(), depth + 1, out, why)) return false;
    }
    return true;
}

} // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::FromJson(const engine::Json& script, engine::World& world,
                                                       engine::InputSystem& input, std::string& why,
                                                       const std::filesystem::path& folder) {
    engine::Json list = engine::Json::array();
    // Step numbers in the messages below count the flattened list, not the entries of one script.
    if (!ExpandSteps(script, folder, 0, list, why)) return nullptr;
    std::vector<Step> steps;
    for (const auto& j : list) {
        Step s;
        // Cut to 120 characters, because it is repeated in each message about this step, also by
        // Fail during play.
        s.description = j.dump().substr(0, 120);
        const std::string where = "step " + std::to_string(steps.size() + 1) + " " + s.description;
        if (!j.is_object()) {
            why = where + ": not an object";
            return nullptr;
        }
        // Here frames is the time limit; "wait" and a "hold" with "frames" replace it with their
        // own length.
        s.frames = Timeout(j);
        // The first key found in this chain decides the kind, so a step with both "wait" and "tap"
        // only waits.
        if (j.contains("wait")) {
            s.kind = Kind::Wait;
            if (!j["wait"].is_number_integer() || j["wait"].get<int>() < 0) {
                why = where + ": \"wait\" takes a number of frames";
                return nullptr;
            }
            s.frames = j["wait"].get<int>();
        } else if (j.contains("waitFor")) {
            s.kind = Kind::WaitFor;
            s.text = Text(j, "waitFor");
        } else if (j.contains("hold")) {
            s.kind = Kind::Hold;
            s.text = Text(j, "until");
            const auto p = ReadPoint(j["hold"]);
            if (!p) {
                why = where + ": \"hold\" takes a viewport point [x, y]";
                return nullptr;
            }
            s.point = *p;
            if (const auto frames = j.find("frames"); frames != j.end()) {
                // "frames" and "until" exclude each other. A hold with neither gets past this
                // branch and is refused below for its missing text.
                if (!frames->is_number_integer() || frames->get<int>() < 1 || !s.text.empty()) {
                    why = where + ": \"hold\" lasts \"frames\", a number from 1, or \"until\" a trace line";
                    return nullptr;
                }
                s.frames = frames->get<int>();
                s.forFrames = true;
            }
        } else if (j.contains("tap") || j.contains("drag")) {
            // With both keys present the step is a drag.
            const bool drag = j.contains("drag");
            s.kind = drag ? Kind::Drag : Kind::Tap;
            s.text = Text(j, drag ? "drag" : "tap");
            s.with = j.value("with", engine::Json());
            if (const auto nth = j.find("nth"); nth != j.end()) {
                if (!nth->is_number_integer() || nth->get<int>() < 1) {
                    why = where + ": \"nth\" counts the matches from 1";
                    return nullptr;
                }
                s.nth = nth->get<int>();
            }
            if (!drag && j.contains("at")) {
                s.at = ReadPoint(j["at"]);
                if (!s.at) {
                    why = where + ": \"at\" takes a point of the picture [x, y], 0 to 1 from the top left";
                    return nullptr;
                }
            }
            if (drag) {
                s.onto = Text(j, "onto");
                const auto p = ReadPoint(j.value("to", engine::Json()));
                // One of the two is enough; when both are given, Play goes to the "onto" object.
                if (!p && s.onto.empty()) {
                    why = where + ": \"drag\" needs \"to\", a viewport point [x, y], or \"onto\", an object's path";
                    return nullptr;
                }
                if (p) s.point = *p;
            }
        } else if (j.contains("type")) {
            s.kind = Kind::Type;
            s.text = Text(j, "type");
            s.typed = Text(j, "text");
            s.submit = j.value("submit", false);
            if (const auto product = j.find("product"); product != j.end()) {
                if (!product->is_array() || product->empty() ||
                    !std::all_of(product->begin(), product->end(), [](const auto& p) { return p.is_string(); })) {
                    why = where + ": \"product\" takes the paths of the texts that show its factors";
                    return nullptr;
                }
                // The paths are only stored here; the factors are read from the screen when the
                // text is typed.
                s.with = *product;
            } else if (const auto setting = j.find("setting"); setting != j.end()) {
                // Unlike a product, the setting is read now, so a change made while the script
                // plays is not seen.
                s.typed = SettingText(*setting);
                if (s.typed.empty()) {
                    why = where + ": \"setting\" names a setting that holds a text (\"group/key\")";
                    return nullptr;
                }
            } else if (s.typed.empty()) {
                why = where + ": \"type\" needs \"text\", \"setting\" or \"product\"";
                return nullptr;
            }
        } else if (j.contains("trace")) {
            s.kind = Kind::Trace;
            s.text = Text(j, "trace");
        } else if (j.contains("capture")) {
            s.kind = Kind::Capture;
            s.text = Text(j, "capture");
        } else {
            why = where + ": no step of that kind";
            return nullptr;
        }
        // Every other kind needs a text to look for, press or write to. A hold for a number of
        // frames needs only its point.
        if (s.kind != Kind::Wait && !s.forFrames && s.text.empty()) {
            why = where + ": its text is missing";
            return nullptr;
        }
        steps.push_back(std::move(s));
    }
    return std::unique_ptr<ScriptedInput>(new ScriptedInput(world, input, std::move(steps)));
}

ScriptedInput::ScriptedInput(engine::World& world, engine::InputSystem& input, std::vector<Step> steps)
    : world_(world), input_(input), steps_(std::move(steps)) {
    // Listening starts here, before the first step, so a line traced early still counts for a
    // later wait. The line is copied, since a string_view does not own its characters.
    listener_ = engine::trace::AddListener([this](std::string_view line) { lines_.emplace_back(line); });
}

// The listener holds `this`, so it has to be gone before the object is.
ScriptedInput::~ScriptedInput() { engine::trace::RemoveListener(listener_); }

void ScriptedInput::BeforeFrame() {
    // A step that ends at once lets the next one start in the same frame, except a capture: the frame it
    // writes is drawn after this call, so a step started now would already show in it (a press on a
    // picture hides it, for one).
    while (!Done()) {
        const Step& step = steps_[next_];
        const bool over = Play(step);
        // next_ stays on the failed step.
        if (failed_) return;
        if (!over) {
            ++frame_;
            return;
        }
        ++next_;
        frame_ = 0;
        phase_ = 0;
        // Only a finished WaitFor goes on to the next step in the same call; after any other kind
        // the next step begins a frame later.
        if (step.kind != Kind::WaitFor) return;
    }
}

bool ScriptedInput::Play(const Step& step) {
    // frame_ is 0 on a step's first call, so "wait" 2 sees 0, 1 and 2 and is over on its third
    // call.
    const bool timedOut = frame_ >= step.frames;
    switch (step.kind) {
    case Kind::Wait: return timedOut;
    case Kind::WaitFor:
        // Lines are looked at before the limit, so one that arrives on the last frame still
        // counts.
        if (TakeLine(step.text)) return true;
        if (timedOut) Fail("timed out");
        return false;
    case Kind::Hold:
        if (phase_ == 0) {
            input_.SetPointerPosition(ViewportPoint(step.point));
            input_.SetPointerButton(0, true);
            phase_ = 1;
        }
        // With a frame count, reaching the limit is the success; with "until" it is the failure.
        // Either way the button is released first.
        if (const bool over = step.forFrames ? timedOut : TakeLine(step.text); over || timedOut) {
            input_.SetPointerButton(0, false);
            if (!over) Fail("timed out");
            return over;
        }
        return false;
    case Kind::Capture:
        engine::gl::ScreenCapture::CaptureScreenshot(step.text);
        return true;
    case Kind::Trace: return PlayTrace(step, timedOut);
    case Kind::Type:
        // The field is tapped like a button, then gets the text a frame after the release.
        if (phase_ == 3) {
            const std::optional<std::string> typed = step.with.is_array() ? Product(step.with) : step.typed;
            if (!typed) {
                Fail("a factor does not show a whole number");
                return false;
            }
            input_.AddTextInput(*typed);
            ++phase_;
            return false;
        }
        if (phase_ == 4 && step.submit) {
            input_.SetKey(engine::KeyCode::Return, true);
            ++phase_;
            return false;
        }
        if (phase_ == 5) {
            input_.SetKey(engine::KeyCode::Return, false);
            ++phase_;
            return false;
        }
        if (phase_ >= 4) return true;
        break;
    case Kind::Tap:
    case Kind::Drag: break;
    }
    // A press: found, pressed, (moved,) released, and a frame for the release to be seen.
    if (phase_ == 0) {
        // Searched anew each frame until found, which lets a step wait for an object that is yet
        // to appear. The limit covers only this search, not the press that follows.
        const engine::SceneObject* target = FindObject(world_, step.text, step.with, step.nth);
        if (!target) {
            if (timedOut) Fail("timed out: no such object");
            return false;
        }
        // Both ends must exist before the button goes down, so a drag never starts without a place
        // to end.
        const engine::SceneObject* onto = step.onto.empty() ? nullptr : FindObject(world_, step.onto, {});
        if (!step.onto.empty() && !onto) {
            if (timedOut) Fail("timed out: nothing to drag onto");
            return false;
        }
        // Both points are fixed at the press; an object that moves afterwards is not followed.
        from_ = step.at ? PicturePoint(*target, *step.at) : PressPoint(*target);
        to_ = onto ? PressPoint(*onto) : ViewportPoint(step.point);
        input_.SetPointerPosition(from_);
        input_.SetPointerButton(0, true);
        phase_ = 1;
        return false;
    }
    const int moves = step.kind == Kind::Drag ? kDragFrames : 0;
    // A drag moves through phases 1 to 12, with t from 1/12 to 1, and releases in phase 13. For a
    // tap moves is 0, so phase 1 skips this block, and its division, and releases at once.
    if (phase_ <= moves) {
        const float t = static_cast<float>(phase_) / static_cast<float>(moves);
        input_.SetPointerPosition({from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t});
        ++phase_;
        return false;
    }
    if (phase_ == moves + 1) {
        input_.SetPointerButton(0, false);
        ++phase_;
        return false;
    }
    // One more frame passes before phase 3 types, so the field can take the focus first.
    if (step.kind == Kind::Type) {
        ++phase_;
        return false;
    }
    return true;
}

std::optional<std::string> ScriptedInput::Product(const engine::Json& paths) const {
    long long product = 1;
    for (const auto& path : paths) {
        const engine::SceneObject* object = FindObject(world_, path.get<std::string>(), {});
        const auto* shown = object ? object->GetComponent<engine::Text>() : nullptr;
        if (!shown) return std::nullopt;
        const std::string& text = shown->GetText();
        int factor = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
        // The number must fill the whole text: "12" is a factor, while "12 " or an empty text
        // gives up the product. "12" and "4" type "48".
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        product *= factor;
    }
    return std::to_string(product);
}

bool ScriptedInput::PlayTrace(const Step& step, bool timedOut) {
    // Phases: 0 find the next stroke and press its start, 1 follow it, 2 lift, 3 a frame for the lift.
    constexpr float kStretch = 0.1f;
    auto screen = [](engine::Vector3 world) {
        const engine::Camera* camera = engine::Camera::Main();
        const engine::Vector3 p = camera ? camera->WorldToScreenPoint(world) : world;
        return engine::Vector2{p.x, p.y};
    };
    if (phase_ == 0) {
        engine::SceneObject* object = FindObject(world_, step.text, {});
        TraceableLetter* letter = object ? object->GetComponent<TraceableLetter>() : nullptr;
        if (!letter) {
            if (timedOut) Fail("timed out: no letter there");
            return false;
        }
        TracingStroke* stroke = letter->NextStroke();
        // No stroke left means the letter is traced, and this is how the step ends.
        if (!stroke) return true;
        stroke_.clear();
        // The positions are copied at the press, so the path stays the same while the stroke is
        // followed.
        for (const auto& point : stroke->Points())
            if (point) stroke_.push_back(point->Owner()->GetTransform()->Position());
        if (stroke_.empty()) {
            Fail("a stroke without points");
            return false;
        }
        // When the letter expects the stroke to begin at its last point, the path is walked
        // backwards.
        if (letter->NextStrokeStartPoint() == stroke->Points().back().Get()) std::reverse(stroke_.begin(), stroke_.end());
        input_.SetPointerPosition(screen(stroke_.front()));
        input_.SetPointerButton(0, true);
        segment_ = 1;
        segmentFrame_ = 0;
        // Restarts the time limit, so it covers each search for the letter and not the time spent
        // drawing.
        frame_ = 0;
        phase_ = 1;
        return false;
    }
    if (phase_ == 1) {
        // Falls through to the lift in the same call; a stroke of one point gets here without any
        // movement.
        if (segment_ >= stroke_.size()) {
            phase_ = 2;
        } else {
            const engine::Vector3 a = stroke_[segment_ - 1], b = stroke_[segment_];
            // A segment 0.25 long takes ceil(2.5) = 3 frames, with t at 1/3, 2/3 and 1. The
            // minimum of 1 keeps two points at the same place from dividing by zero.
            const int frames = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / kStretch)));
            const float t = static_cast<float>(++segmentFrame_) / static_cast<float>(frames);
            input_.SetPointerPosition(screen({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z}));
            if (segmentFrame_ >= frames) {
                ++segment_;
                segmentFrame_ = 0;
            }
            return false;
        }
    }
    if (phase_ == 2) {
        input_.SetPointerButton(0, false);
        phase_ = 3;
        return false;
    }
    // Back to phase 0 for the next stroke; the step ends there once the letter has none left.
    phase_ = 0;
    frame_ = 0;
    return false;
}

bool ScriptedInput::TakeLine(const std::string& text) {
    for (std::size_t i = read_; i < lines_.size(); ++i)
        if (lines_[i].find(text) != std::string::npos) {
            // Lines before the match are used up too: after a wait takes the second of three
            // lines, only the third and later ones can match.
            read_ = i + 1;
            return true;
        }
    return false;
}

void ScriptedInput::Fail(const std::string& why) {
    failed_ = true;
    // Names the step by next_, which BeforeFrame has not moved on yet.
    failure_ = "step " + std::to_string(next_ + 1) + " " + steps_[next_].description + ": " + why;
    // A failure in the middle of a press must not leave the button down.
    input_.SetPointerButton(0, false);
}

// On a screen of 1920 by 1080 the viewport point [0.5, 0.25] becomes (960, 270).
engine::Vector2 ScriptedInput::ViewportPoint(engine::Vector2 viewport) const {
    return {viewport.x * static_cast<float>(engine::Screen::Width()), viewport.y * static_cast<float>(engine::Screen::Height())};
}

engine::SceneObject* ScriptedInput::FindObject(engine::World& world, const std::string& path, const engine::Json& with,
                                              int nth) {
    const std::vector<std::string> parts = Split(path);
    // One count serves all scenes, so the nth match may lie in a later scene than the first.
    int skip = std::max(nth, 1) - 1;
    auto search = [&](const engine::Scene* scene) -> engine::SceneObject* {
        if (!scene) return nullptr;
        for (const auto& root : scene->Roots())
            if (engine::SceneObject* found = FindBelow(*root, parts, 0, with, skip)) return found;
        return nullptr;
    };
    for (const auto& scene : world.Scenes())
        if (engine::SceneObject* found = search(scene.get())) return found;
    // The persistent scene is searched last, and only when the world's list lacks it; otherwise
    // its matches would count twice.
    const bool listed = std::any_of(world.Scenes().begin(), world.Scenes().end(),
                                    [&](const auto& s) { return s.get() == world.PersistentScene(); });
    return listed ? nullptr : search(world.PersistentScene());
}

engine::Vector2 ScriptedInput::PicturePoint(const engine::SceneObject& object, engine::Vector2 at) {
    const auto* picture = object.GetComponent<engine::Renderer>();
    const engine::Camera* camera = engine::Camera::Main();
    if (!picture || !camera) return PressPoint(object);
    const engine::Bounds b = picture->WorldBounds();
    // `at` runs down from the top while world y runs up, hence Max().y minus. For bounds from (2,
    // 1) to (6, 3), [0.25, 0.5] gives (3, 2).
    const engine::Vector3 p = camera->WorldToScreenPoint({b.Min().x + at.x * b.Size().x, b.Max().y - at.y * b.Size().y, b.center.z});
    return {p.x, p.y};
}

engine::Vector2 ScriptedInput::PressPoint(const engine::SceneObject& object) {
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their mean is the middle wherever the pivot lies. It is
        // used as a screen point without going through the camera.
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {};
    const engine::Vector3 p = camera->WorldToScreenPoint(object.GetTransform()->Position());
    return {p.x, p.y};
}

} // namespace app
