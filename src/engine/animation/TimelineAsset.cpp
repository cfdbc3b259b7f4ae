/*
 * Builds a timeline from JSON text and registers the loader for timeline resources. FromJson reads
 * each track's signals or clips, sorts them by time and follows the latest end, which serves as
 * the duration when the text gives none. Text that is not an object gives null, while a track of
 * unknown type is only skipped.
 */
#include "engine/animation/TimelineAsset.h"

#include "engine/animation/AssetLoading.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonFields.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {
using namespace json_fields;

std::shared_ptr<const TimelineAsset> TimelineAsset::FromJson(std::string_view text, std::string name) {
    Json root;
    if (!ParseObject(text, root, "Timeline " + name)) {
        Debug::LogError("Timeline " + name + " is not a JSON object.");
        return nullptr;
    }
    auto t = std::make_shared<TimelineAsset>();
    t->name = NameOf(root, std::move(name));
    double end = 0;
    for (auto& jt : Array(root, "tracks")) {
        TimelineTrack track;
        track.name = Text(jt, "name");
        const std::string type = Text(jt, "type");
        if (type == "Signal") {
            track.kind = TrackKind::Signal;
            for (auto& s : Array(jt, "signals")) {
                // Negative times become 0, the earliest moment the player can reach.
                TimelineSignal sig{std::max(0.0, Number(s, "time", 0.0)), Text(s, "name")};
                end = std::max(end, sig.time);
                track.signals.push_back(std::move(sig));
            }
            // Equal times keep their order in the file, which is also the order they fire in.
            std::stable_sort(track.signals.begin(), track.signals.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
        } else if (type == "Animation") {
            track.kind = TrackKind::Animation;
            for (auto& c : Array(jt, "clips")) {
                TimelineAnimationClip clip{std::max(0.0, Number(c, "start", 0.0)), std::max(0.0, Number(c, "duration", 0.0)),
                                           Text(c, "state")};
                end = std::max(end, clip.start + clip.duration);
                track.clips.push_back(std::move(clip));
            }
            std::stable_sort(track.clips.begin(), track.clips.end(), [](auto& a, auto& b) { return a.start < b.start; });
        } else {
            Debug::LogWarning("Timeline " + t->name + ": the track " + track.name + " has an unknown type and is skipped.");
            continue;
        }
        // Skipped tracks take no index; the player's bindings count only those added here.
        t->tracks.push_back(std::move(track));
    }
    // A given duration wins even when shorter: with 2, a signal at 3 is never reached. Without
    // one, a clip from 2 lasting 2.5 puts the end at 4.5 or later.
    t->duration = std::max(0.0, Number(root, "duration", end));
    return t;
}

} // namespace engine

namespace engine {
namespace {
// The comma expression yields true, so initialising this constant is what registers the loader.
const bool kindRegistered =
    (Resources::RegisterLoader<TimelineAsset>("timeline", {".json"}, JsonAsset<TimelineAsset>(&TimelineAsset::FromJson)), true);
} // namespace
} // namespace engine

ZS_REFLECT(engine::TimelineAsset) {
    type.Field("name", &engine::TimelineAsset::name).Field("duration", &engine::TimelineAsset::duration);
    engine::ResourceJsonCodec<engine::TimelineAsset>(type, [](const engine::TimelineAsset& t) { return t.name; });
}
