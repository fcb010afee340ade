#pragma once
// Adding to and removing from the renderer's lists of live components in constant time: each component keeps
// its place in `registryIndex_`; removal moves the last entry into the gap.
#include <vector>

#include "engine/render/SceneDrawCollector.h"

namespace sl::registry {

template <class T> void add(std::vector<T*>& list, T* c) {
    if (c->registryIndex_ >= 0)
        return;
    c->registryIndex_ = static_cast<int>(list.size());
    list.push_back(c);
}

template <class T> void remove(std::vector<T*>& list, T* c) {
    const int i = c->registryIndex_;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != c)
        return;
    list[i] = list.back();
    list[i]->registryIndex_ = i;
    list.pop_back();
    c->registryIndex_ = -1;
}

} // namespace sl::registry
