#pragma once
// A component that writes every hook it receives into a shared journal ("A.create", "A.frame", ...).
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace sltest {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    // Lines that end with the suffix, in order.
    std::vector<std::string> only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l);
        return out;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines)
            n += l == line;
        return n;
    }
};

class Recorder : public sl::Component {
public:
    Recorder() = default;
    // Hooks can run inside addComponent (a running scene), so the journal comes with the constructor.
    explicit Recorder(Journal* j, bool frames = true) : journal(j), recordFrames(frames) {}

    Journal* journal = nullptr;
    std::string label;
    bool recordFrames = true;

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override {
        if (recordFrames)
            note("step");
    }
    void onFrame() override {
        if (recordFrames)
            note("frame");
    }
    void onAfterFrame() override {
        if (recordFrames)
            note("after");
    }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* hook) {
        if (journal)
            journal->add((label.empty() ? object().name() : label) + "." + hook);
    }
};

} // namespace sltest
