// SearchPartyManager: the pictures of the search party for a unit (its own words of the top level and a
// random choice of earlier ones), scattered apart, and the one picture selected.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace ZestLib {
class AudioValue;
class ImageValue;
class IntValue;
class ListValue;
class TupleValue;
} // namespace ZestLib

class SearchPartyObject;

class SearchPartyManager : public engine::Behaviour {
public:
    static constexpr int kUnitsPerLevel = 24;
    /// Failed placements of one picture after which the working distance shrinks.
    static constexpr int kTriesPerShrink = 16;
    static constexpr float kShrinkFactor = 0.75f;
    static constexpr int kMaxShrinks = 100000;

    struct WordData {
        int level = 0;
        int unit = 0;
        engine::Ref<ZestLib::ImageValue> image;
        engine::Ref<ZestLib::AudioValue> audio;
        int SortingOrder() const { return level * kUnitsPerLevel + unit; }
    };

    int _idealListSize = 45;
    engine::Ref<ZestLib::TupleValue> Params;
    engine::Ref<ZestLib::IntValue> Unit;
    engine::Ref<ZestLib::ListValue> Words;
    engine::Ref<SearchPartyObject> template_;
    float minDistance = 2;
    engine::Ref<SearchPartyObject> _selectedObject;
    std::vector<engine::Ref<SearchPartyObject>> _searchPartyObjects;

    /// The whole set-up, once: the course's first unit completes the parameters of later units.
    void Start() override;

    void Click(SearchPartyObject* clickedObject);
    void Deselect();
    /// Places the pictures one by one at least the working distance apart, shrinking it when a picture
    /// finds no room; gives up after kMaxShrinks shrinks.
    void Shuffle();
    void Confirm();
    void Deny();
    void Close();

    /// The unit's own words in bank order, then the chosen earlier words (the set-up's steps alone). A bank
    /// without words of Unit at its top level cuts at level × 24 + Unit; items that are not tuples are
    /// skipped; both with a warning.
    std::vector<WordData> ChooseWords();
    /// The working distance the last shuffle ended with, and how often it shrank.
    float WorkingDistance() const { return workingDistance_; }
    int ShrinkCount() const { return shrinks_; }
    SearchPartyObject* Selected() const { return _selectedObject.Get(); }

private:
    void CompleteParamsFromCourse();
    std::vector<WordData> ReadBank();

    float workingDistance_ = 0;
    int shrinks_ = 0;
};
