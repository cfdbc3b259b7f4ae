/*
 * Keeps the assets of addressable values findable by address and kind. RebuildCache drops the old
 * subscriptions and entries, then records each value below the owner and subscribes to its load
 * event, which leads back to UpdateCache. GetItem only reads, so values added below the owner
 * later stay unknown until a rebuild or an explicit UpdateCache.
 */
#include "foundation/values/AddressableValues.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace ZestLib {

void AddressableCache::RebuildCache() {
    // Connections are removed before the list is cleared, as it holds the only handles to them
    // here. Values that have since gone are skipped.
    for (auto& [value, connection] : _followed)
        if (value) value->OnAddressableLoaded.Remove(connection);
    _followed.clear();
    _cache.clear();
    cacheEntries.clear();
    for (auto* value : Owner()->GetComponentsInChildren<AddressableAssetValueBase>(true)) {
        // Recorded at once, whether loaded or not; a later load event replaces the entry.
        UpdateCache(value);
        _followed.emplace_back(value, value->OnAddressableLoaded.Add(this, [this](AddressableAssetValueBase* v) { UpdateCache(v); }));
    }
}

void AddressableCache::UpdateCache(AddressableAssetValueBase* addressable) {
    if (!addressable) return;
    const std::string kind = addressable->AssetType();
    auto asset = addressable->AssetObject();
    _cache[{addressable->address, kind}] = asset;
    const std::string key = addressable->address + ", " + kind;
    // An entry for address "a" and kind "K" reads "a, K -> null" until the asset is there, then
    // "a, K -> K".
    const std::string entry = key + " -> " + (asset ? kind : std::string("null"));
    auto it = std::find_if(cacheEntries.begin(), cacheEntries.end(), [&](const std::string& e) { return e.starts_with(key); });
    if (it != cacheEntries.end())
        *it = entry;
    else
        cacheEntries.push_back(entry);
    std::sort(cacheEntries.begin(), cacheEntries.end());
}

std::shared_ptr<void> AddressableCache::GetItem(const std::string& address, const std::string& type) const {
    auto it = _cache.find({address, type});
    // Null means either an unknown pair or a value whose asset was still missing when recorded.
    return it == _cache.end() ? nullptr : it->second;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::AddressableAssetValueBase) {
    type.Base<ZestLib::ValueBase>().Field("address", &ZestLib::AddressableAssetValueBase::address);
}

ZS_REFLECT(ZestLib::AddressableCache) {
    using ZestLib::AddressableCache;
    type.Base<engine::Behaviour>().Field("cacheEntries", &AddressableCache::cacheEntries).Method("RebuildCache", &AddressableCache::RebuildCache);
}
