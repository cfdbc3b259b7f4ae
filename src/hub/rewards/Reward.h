// Reward: one unlockable item (a car, a wheel, a flag...) of the reward configuration.
#pragma once

#include <string>

/// Read from the "Reward" resource; the UI items that stand for rewards carry a copy set in the scene.
struct Reward {
    /// Position within the group; forms the item ID.
    int Order = 0;
    /// Carried for the content's sake; nothing reads it.
    std::string Categary;
    /// The kind of item. Its first letter forms the item ID, so groups need distinct first letters.
    std::string Group;
    std::string Description;
    /// The group's first character followed by Order ("Car", 3: "C3").
    std::string ItemID;
    bool isUnlock = false;

    /// The ID the group and the order give; empty without a group.
    std::string ComputedItemID() const { return Group.empty() ? std::string() : Group.substr(0, 1) + std::to_string(Order); }
};

