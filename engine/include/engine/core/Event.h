#pragma once
// A parameterless event: listeners run in the order they were added.
#include <functional>
#include <vector>

namespace sl {

class Event {
public:
    using Listener = std::function<void()>;
    void add(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAll() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    void invoke() const {
        // A copy: a listener may change the list (as a new reward request does).
        const std::vector<Listener> now = listeners_;
        for (const Listener& l : now)
            if (l)
                l();
    }

private:
    std::vector<Listener> listeners_;
};

} // namespace sl
