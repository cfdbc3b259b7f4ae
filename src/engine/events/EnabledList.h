// EnabledList: the process-wide list of one kind of component while enabled, in enabling order.
#pragma once
#include <algorithm>
#include <vector>

namespace engine {

template <class T> class EnabledList {
public:
    static void Add(T* item) {
        auto& list = Items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }
    static std::vector<T*>& Items() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace engine
