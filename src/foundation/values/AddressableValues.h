// Groundwork for values backed by separately addressed assets, and the manager caching them by address.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "foundation/values/ValueBase.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZestLib {

/// A value whose asset arrives later; the concrete kind sets IsLoadFinished and fires when it has it.
class AddressableAssetValueBase : public ValueBase {
public:
    std::string address;
    bool IsLoadFinished = false;
    engine::Event<AddressableAssetValueBase*> OnAddressableLoaded;

    virtual std::shared_ptr<void> AssetObject() const = 0;
    /// The asset kind's name.
    virtual std::string AssetType() const = 0;
    void FireAddressableLoaded() { OnAddressableLoaded.Raise(this); }
};

/// Assets of the addressable values below the manager's object, by (address, asset kind).
class AddressableCache : public ManagerBehaviour<AddressableCache> {
public:
    /// "<address>, <kind> -> <kind or null>", sorted.
    std::vector<std::string> cacheEntries;

    /// Forgets everything, then caches every addressable value below the manager's object and follows
    /// its later loads.
    void RebuildCache();
    void UpdateCache(AddressableAssetValueBase* addressable);
    std::shared_ptr<void> GetItem(const std::string& address, const std::string& type) const;

private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> _cache;
    std::vector<std::pair<engine::Ref<AddressableAssetValueBase>, engine::Connection>> _followed;
};

} // namespace ZestLib
