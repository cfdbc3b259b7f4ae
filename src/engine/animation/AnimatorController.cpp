/*
 * Loads animator controllers from JSON and provides the name hashing and lookups that the state
 * machine relies on. FromJson reads parameters first, then states, then transitions, because a
 * transition refers to the other two by index and they must already be in place. Entries it cannot
 * use are logged and skipped, so one bad entry does not lose the controller. StringToHash gives
 * parameters and states their integer ids, and FindParameter and FindState turn an id back into an
 * index.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AssetLoading.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonFields.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Builds the byte-wise table for the reflected CRC-32 at compile time. Entry 128, for example,
// shifts right seven times to 1, and the eighth round then yields the polynomial itself,
// 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = MakeCrcTable();

using namespace json_fields;

bool ParseType(const std::string& s, AnimatorControllerParameterType& out) {
    static constexpr std::pair<std::string_view, AnimatorControllerParameterType> kTypes[] = {
        {"Float", AnimatorControllerParameterType::Float},
        {"Int", AnimatorControllerParameterType::Int},
        {"Bool", AnimatorControllerParameterType::Bool},
        {"Trigger", AnimatorControllerParameterType::Trigger},
    };
    // Matching is case-sensitive, and `out` is written only on a match. The comma expression
    // assigns first and then returns true.
    for (auto& [n, t] : kTypes)
        if (s == n) return out = t, true;
    return false;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    static constexpr std::pair<std::string_view, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (auto& [n, m] : kModes)
        if (s == n) return out = m, true;
    return false;
}

} // namespace

int StringToHash(std::string_view text) {
    std::uint32_t c = 0xFFFFFFFFu;
    // Reading unsigned bytes keeps characters above 127 from being sign-extended, which would
    // corrupt the running value.
    for (unsigned char ch : text) c = kCrcTable[(c ^ ch) & 0xFF] ^ (c >> 8);
    // The result may be negative, so an id's sign says nothing about whether it exists; only the
    // index returned by a lookup uses -1 for "not found".
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// The first match wins, so when two parameters share a name the later one cannot be reached by
// hash.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text, std::string name) {
    Json root;
    if (!ParseObject(text, root, "Animator controller " + name)) {
        Debug::LogError("Animator controller " + name + " is not a JSON object.");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = NameOf(root, std::move(name));
    const std::string where = "Animator controller " + c->name + ": ";

    for (auto& p : Array(root, "parameters")) {
        AnimatorControllerParameter param;
        param.name = Text(p, "name");
        if (param.name.empty() || !ParseType(Text(p, "type"), param.type)) {
            Debug::LogWarning(where + "a parameter without a name or known type is skipped.");
            continue;
        }
        param.nameHash = StringToHash(param.name);
        // The same "default" entry is read in three forms; the animator later takes the one that
        // fits the type, and a trigger uses the boolean.
        param.defaultFloat = Number(p, "default", 0.0f);
        param.defaultInt = Number(p, "default", 0);
        param.defaultBool = Bool(p, "default", false);
        c->parameters.push_back(std::move(param));
    }

    for (auto& s : Array(root, "states")) {
        AnimatorState st;
        st.name = Text(s, "name");
        if (st.name.empty()) {
            Debug::LogWarning(where + "a state without a name is skipped.");
            continue;
        }
        st.nameHash = StringToHash(st.name);
        // A state named Run can therefore be found as "Run" or as "Base Layer.Run".
        st.fullPathHash = StringToHash("Base Layer." + st.name);
        // A negative length becomes 0, which the animator treats as a state that is already
        // complete.
        st.length = std::max(0.0f, Number(s, "length", 1.0f));
        st.speed = Number(s, "speed", 1.0f);
        st.loop = Bool(s, "loop", false);
        // A string names a clip resource, while an object is a clip written in place and named
        // after the state. If neither gives a clip, the state is still kept and simply animates
        // nothing.
        if (auto clip = s.find("clip"); clip != s.end()) {
            if (clip->is_string()) {
                st.clip = Resources::Load<AnimationClip>(clip->get<std::string>());
                if (!st.clip) Debug::LogWarning(where + "the clip " + clip->get<std::string>() + " of the state " + st.name + " was not found.");
            } else if (clip->is_object()) {
                st.clip = AnimationClip::FromJson(clip->dump(), st.name);
            } else {
                Debug::LogWarning(where + "the clip of the state " + st.name + " is neither a name nor a clip.");
            }
            // A length in the file wins; otherwise the clip's replaces the default of 1, so a clip
            // whose last key is at 0.5 makes a 0.5 second state.
            if (st.clip && !s.contains("length")) st.length = st.clip->Length();
        }
        for (auto& e : Array(s, "events")) {
            AnimationEvent ev;
            ev.time = Number(e, "time", 0.0f);
            ev.functionName = Text(e, "function");
            ev.stringParameter = Text(e, "string");
            ev.floatParameter = Number(e, "float", 0.0f);
            ev.intParameter = Number(e, "int", 0);
            st.events.push_back(std::move(ev));
        }
        // Within one pass events fire in list order, so sorting puts them in time order, and the
        // stable sort keeps file order for equal times.
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        c->states.push_back(std::move(st));
    }

    auto stateIndex = [&](const std::string& n) {
        for (std::size_t i = 0; i < c->states.size(); ++i)
            if (c->states[i].name == n) return static_cast<int>(i);
        return -1;
    };

    for (auto& t : Array(root, "transitions")) {
        AnimatorTransition tr;
        const std::string from = Text(t, "from", "Any");
        const std::string to = Text(t, "to");
        // -1 means "from any state" here but "unknown" from stateIndex, so the check below looks
        // at the text as well. A state that is itself named Any cannot be given as a source.
        tr.from = from == "Any" ? -1 : stateIndex(from);
        tr.to = stateIndex(to);
        if ((from != "Any" && tr.from < 0) || tr.to < 0) {
            Debug::LogWarning(where + "the transition " + from + " -> " + to + " names an unknown state and is skipped.");
            continue;
        }
        tr.hasExitTime = Bool(t, "hasExitTime", false);
        tr.exitTime = Number(t, "exitTime", 1.0f);
        bool ok = true;
        for (auto& cond : Array(t, "conditions")) {
            AnimatorCondition ac;
            const std::string param = Text(cond, "parameter");
            ac.parameter = c->FindParameter(StringToHash(param));
            ac.threshold = Number(cond, "threshold", 0.0f);
            // One bad condition drops the whole transition. Dropping just the condition would let
            // the transition fire more readily, since all of its conditions have to hold.
            if (ac.parameter < 0 || !ParseMode(Text(cond, "mode", "If"), ac.mode)) {
                Debug::LogWarning(where + "the transition " + from + " -> " + to +
                                  " has a condition on an unknown parameter or mode and is skipped.");
                ok = false;
                break;
            }
            tr.conditions.push_back(ac);
        }
        if (ok) c->transitions.push_back(std::move(tr));
    }

    if (auto it = root.find("defaultState"); it != root.end() && it->is_string()) {
        c->defaultState = stateIndex(it->get<std::string>());
        if (c->defaultState < 0) Debug::LogWarning(where + "the default state " + it->get<std::string>() + " is unknown.");
    }
    // An unknown default falls back to the first state. With no states the index stays negative,
    // and the animator then enters none.
    if (c->defaultState < 0 && !c->states.empty()) c->defaultState = 0;
    return c;
}

} // namespace engine

namespace engine {
namespace {
// The comma operator turns the registration into an initialiser, so it runs before any load made
// from main.
const bool kindRegistered = (Resources::RegisterLoader<AnimatorController>(
                                 "animatorController", {".json"}, JsonAsset<AnimatorController>(&AnimatorController::FromJson)),
                             true);
} // namespace
} // namespace engine

ZS_REFLECT(engine::AnimatorControllerParameterType) {
    using T = engine::AnimatorControllerParameterType;
    // These names match the ones ParseType accepts in controller files.
    type.Enum("Float", T::Float).Enum("Int", T::Int).Enum("Bool", T::Bool).Enum("Trigger", T::Trigger);
}

ZS_REFLECT(engine::AnimatorController) {
    type.Field("name", &engine::AnimatorController::name);
    engine::ResourceJsonCodec<engine::AnimatorController>(type, [](const engine::AnimatorController& c) { return c.name; });
}
