/*
 * Turns a JSON controller file into a ControllerAsset: clips, parameters, triggers, and layers of
 * states joined by transitions. load() looks in a cache, reads the file and hands the text to
 * fromJson(), which parses it and lets ControllerReader fill a new asset. read() goes down through
 * layer() to motion(), turning names into indices or clip pointers on the way, so whatever a name
 * refers to has to be read first. The first problem ends the reading with an error, and the
 * half-filled asset is dropped.
 */
#include "engine/anim/ControllerAsset.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/anim/ClipLibrary.h"
#include "engine/platform/Paths.h"

namespace sl {

using Json = nlohmann::json;

// Holds references only, so the asset and the file name must outlive it; fromJson() keeps both
// alive for the whole read.
struct ControllerReader {
    ControllerAsset& out;
    const std::string& file;

    // Callers build `field` as a path into the document, so a bad weight in the first layer of
    // hero.json reads "hero.json: layers[0].weight: must be a number".
    Error fail(const std::string& field, const std::string& what) const { return Error{file + ": " + field + ": " + what}; }

    // Only a missing key gives the fallback; a value of another type, null included, is an error.
    Result<float> number(const Json& j, const std::string& field, const char* key, float fallback) const {
        auto it = j.find(key);
        if (it == j.end())
            return fallback;
        if (!it->is_number())
            return fail(field + "." + key, "must be a number");
        return it->get<float>();
    }

    // Turns a name into its index in parameters_, so read() must have filled that list before it
    // reads a layer.
    Result<int> parameter(const Json& j, const std::string& field) const {
        if (!j.is_string())
            return fail(field, "must name a parameter");
        const int p = out.findParameter(j.get<std::string>());
        if (p < 0)
            return fail(field, "the parameter '" + j.get<std::string>() + "' is not declared in \"parameters\"");
        return p;
    }

    // Reads one node of a motion tree, calling itself for a blend's children. If several kinds are
    // given, "clip" wins over "blend1d", and that over "blend2d". `m` must come in freshly made: a
    // clip pointer already set would hide a failed lookup, and children are appended.
    Result<void> motion(const Json& j, const std::string& field, Motion& m) {
        if (!j.is_object())
            return fail(field, "a motion is an object with \"clip\", \"blend1d\" or \"blend2d\"");
        if (auto it = j.find("clip"); it != j.end()) {
            if (!it->is_string())
                return fail(field + ".clip", "must be a clip name");
            const std::string name = it->get<std::string>();
            // The loop runs to the end, so if two clips share the name the later one is used.
            for (const auto& c : out.clipFile_)
                if (c->name == name)
                    m.clip = c.get();
            if (!m.clip)
                return fail(field + ".clip", "the clip file has no clip '" + name + "'");
            m.kind = Motion::Kind::Clip;
            // clips_ lists each clip once, in order of first use, however many states play it.
            if (std::find(out.clips_.begin(), out.clips_.end(), m.clip) == out.clips_.end())
                out.clips_.push_back(m.clip);
            return {};
        }
        const bool is1d = j.contains("blend1d"), is2d = j.contains("blend2d");
        if (!is1d && !is2d)
            return fail(field, "a motion needs \"clip\", \"blend1d\" or \"blend2d\"");
        if (is1d) {
            m.kind = Motion::Kind::Blend1D;
            auto p = parameter(j["blend1d"], field + ".blend1d");
            if (!p)
                return Error{p.error()};
            m.paramX = *p;
        } else {
            m.kind = Motion::Kind::Blend2D;
            const Json& ps = j["blend2d"];
            if (!ps.is_array() || ps.size() != 2)
                return fail(field + ".blend2d", "must list two parameters");
            auto px = parameter(ps[0], field + ".blend2d[0]");
            if (!px)
                return Error{px.error()};
            auto py = parameter(ps[1], field + ".blend2d[1]");
            if (!py)
                return Error{py.error()};
            m.paramX = *px;
            m.paramY = *py;
        }
        auto ch = j.find("children");
        if (ch == j.end() || !ch->is_array() || ch->empty())
            return fail(field + ".children", "a blend needs a list of children");
        for (size_t i = 0; i < ch->size(); ++i) {
            const std::string cf = field + ".children[" + std::to_string(i) + "]";
            const Json& c = (*ch)[i];
            Motion child;
            if (auto r = motion(c, cf, child); !r)
                return r;
            auto at = c.find("at");
            glm::vec2 a(0.0f);
            if (at == c.end())
                return fail(cf + ".at", "is missing");
            if (is1d) {
                if (!at->is_number())
                    return fail(cf + ".at", "must be a number");
                a.x = at->get<float>();
            } else {
                if (!at->is_array() || at->size() != 2 || !(*at)[0].is_number() || !(*at)[1].is_number())
                    return fail(cf + ".at", "must be [x, y]");
                a = glm::vec2((*at)[0].get<float>(), (*at)[1].get<float>());
            }
            // The two lists run in parallel: at[i] is the position of children[i], so both grow
            // together and any reordering must touch both.
            m.children.push_back(std::move(child));
            m.at.push_back(a);
        }
        if (is1d) { // thresholds rising
            // Sorts indices rather than the children, so that both lists can be rebuilt in the
            // same order. Thresholds 1, 0, 0.5 give the order 1, 2, 0 and come out as 0, 0.5, 1;
            // equal thresholds keep their file order.
            std::vector<size_t> order(m.children.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m.at[a].x < m.at[b].x; });
            std::vector<Motion> kids;
            std::vector<glm::vec2> ats;
            for (size_t i : order) {
                kids.push_back(std::move(m.children[i]));
                ats.push_back(m.at[i]);
            }
            m.children = std::move(kids);
            m.at = std::move(ats);
        }
        return {};
    }

    // Works in a fixed order, whatever the order in the file: states come before entry and
    // transitions, because those two are resolved against l.states.
    Result<void> layer(const Json& j, const std::string& field, AnimLayer& l) {
        if (!j.is_object())
            return fail(field, "a layer is an object");
        static const char* keys[] = {"name", "weight", "blending", "mask", "ik", "entry", "states", "transitions"};
        // A misspelled key such as "wieght" stops the load here instead of quietly leaving the
        // default in place.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return it.key() == k; }) ==
                std::end(keys))
                return fail(field, "unknown key '" + it.key() + "'");
        l.name = j.value("name", std::string("Layer"));
        auto w = number(j, field, "weight", 1.0f);
        if (!w)
            return Error{w.error()};
        l.weight = std::clamp(*w, 0.0f, 1.0f);
        if (auto it = j.find("blending"); it != j.end()) {
            if (*it == "additive")
                l.additive = true;
            else if (*it != "override")
                return fail(field + ".blending", "must be \"override\" or \"additive\"");
        }
        if (auto it = j.find("ik"); it != j.end()) {
            if (!it->is_boolean())
                return fail(field + ".ik", "must be true or false");
            l.ik = it->get<bool>();
        }
        if (auto it = j.find("mask"); it != j.end()) {
            if (!it->is_array())
                return fail(field + ".mask", "must be a list of bone paths");
            for (const Json& b : *it) {
                if (!b.is_string())
                    return fail(field + ".mask", "must be a list of bone paths");
                l.mask.push_back(b.get<std::string>());
            }
        }
        auto states = j.find("states");
        if (states == j.end() || !states->is_array() || states->empty())
            return fail(field + ".states", "a layer needs a list of states");
        for (size_t i = 0; i < states->size(); ++i) {
            const Json& s = (*states)[i];
            const std::string sf = field + ".states[" + std::to_string(i) + "]";
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                return fail(sf + ".name", "every state needs a name");
            AnimState st;
            st.name = s["name"].get<std::string>();
            // Names must be unique within a layer, as stateIndex() below returns the first match
            // and could never reach a second one.
            for (const AnimState& other : l.states)
                if (other.name == st.name)
                    return fail(sf + ".name", "a second state named '" + st.name + "'");
            auto sp = number(s, sf, "speed", 1.0f);
            if (!sp)
                return Error{sp.error()};
            st.speed = *sp;
            if (auto it = s.find("loop"); it != s.end()) {
                if (!it->is_boolean())
                    return fail(sf + ".loop", "must be true or false");
                st.loop = it->get<bool>();
            }
            // A state may leave out its motion and then keeps the default Motion; one that is
            // present must read without error.
            if (auto it = s.find("motion"); it != s.end())
                if (auto r = motion(*it, sf + ".motion", st.motion); !r)
                    return r;
            l.states.push_back(std::move(st));
        }
        // Gives the position of a named state in l.states, or -1 for "*" where the caller allows
        // it. With states idle, walk and run, "run" gives 2. An undeclared name is an error, so -1
        // can't be mistaken for a failed search.
        auto stateIndex = [&](const Json& name, const std::string& f, bool anyAllowed) -> Result<int> {
            if (!name.is_string())
                return fail(f, "must name a state");
            if (anyAllowed && name == "*")
                return -1;
            for (size_t i = 0; i < l.states.size(); ++i)
                if (l.states[i].name == name.get<std::string>())
                    return static_cast<int>(i);
            return fail(f, "the layer has no state '" + name.get<std::string>() + "'");
        };
        if (auto it = j.find("entry"); it != j.end()) {
            auto e = stateIndex(*it, field + ".entry", false);
            if (!e)
                return Error{e.error()};
            l.entry = *e;
        }
        if (auto ts = j.find("transitions"); ts != j.end()) {
            if (!ts->is_array())
                return fail(field + ".transitions", "must be a list");
            for (size_t i = 0; i < ts->size(); ++i) {
                const Json& t = (*ts)[i];
                const std::string tf = field + ".transitions[" + std::to_string(i) + "]";
                if (!t.is_object() || !t.contains("from") || !t.contains("to"))
                    return fail(tf, "a transition needs \"from\" and \"to\"");
                Transition tr;
                // Only "from" may be "*", so code that uses tr.from as an index must check for -1
                // first; tr.to is a real index.
                auto from = stateIndex(t["from"], tf + ".from", true);
                if (!from)
                    return Error{from.error()};
                auto to = stateIndex(t["to"], tf + ".to", false);
                if (!to)
                    return Error{to.error()};
                tr.from = *from;
                tr.to = *to;
                auto fade = number(t, tf, "fade", 0.1f);
                if (!fade)
                    return Error{fade.error()};
                tr.fade = std::max(0.0f, *fade);
                // A missing key gives -1. The value is not clamped as fade is, so -1 written in
                // the file can't be told from a missing key.
                auto exit = number(t, tf, "exitTime", -1.0f);
                if (!exit)
                    return Error{exit.error()};
                tr.exitTime = *exit;
                if (auto it = t.find("trigger"); it != t.end()) {
                    // The type test comes first, so get() runs only on a string. findTrigger()
                    // leaves its index in tr.trigger, and dump() can print a value of any type for
                    // the message.
                    if (!it->is_string() || (tr.trigger = out.findTrigger(it->get<std::string>())) < 0)
                        return fail(tf + ".trigger", "the trigger " + it->dump() + " is not declared in \"triggers\"");
                }
                if (auto it = t.find("when"); it != t.end()) {
                    if (!it->is_array())
                        return fail(tf + ".when", "must be a list of conditions");
                    for (size_t k = 0; k < it->size(); ++k) {
                        const Json& c = (*it)[k];
                        const std::string cf = tf + ".when[" + std::to_string(k) + "]";
                        if (!c.is_object() || !c.contains("parameter"))
                            return fail(cf, "a condition names a \"parameter\"");
                        Condition cond;
                        auto p = parameter(c["parameter"], cf + ".parameter");
                        if (!p)
                            return Error{p.error()};
                        cond.parameter = *p;
                        // One condition holds one threshold: "above" wins if both keys are
                        // numbers, and "below" is used when "above" is missing or not a number.
                        if (c.contains("above") && c["above"].is_number()) {
                            cond.threshold = c["above"].get<float>();
                        } else if (c.contains("below") && c["below"].is_number()) {
                            cond.above = false;
                            cond.threshold = c["below"].get<float>();
                        } else {
                            return fail(cf, "a condition needs a number \"above\" or \"below\"");
                        }
                        tr.when.push_back(cond);
                    }
                }
                l.transitions.push_back(std::move(tr));
            }
        }
        return {};
    }

    // Layers come last, wherever they stand in the file: their motions look up clips and blend
    // parameters, and their transitions look up parameters and triggers.
    Result<void> read(const Json& doc) {
        if (!doc.is_object())
            return fail("(top)", "a controller file is a JSON object");
        static const char* keys[] = {"clips", "parameters", "triggers", "layers"};
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return it.key() == k; }) ==
                std::end(keys))
                return fail(it.key(), "unknown key");
        if (!doc.contains("clips") || !doc["clips"].is_string())
            return fail("clips", "must name the file that holds the clips");
        auto clips = ClipLibrary::clips(doc["clips"].get<std::string>());
        if (!clips)
            return fail("clips", clips.error());
        // Shares ownership of the file's whole clip list, used or not, because the motions hold
        // only raw pointers to its clips.
        out.clipFile_ = *clips;
        if (auto it = doc.find("parameters"); it != doc.end()) {
            if (!it->is_object())
                return fail("parameters", "must be an object of names and start values");
            // nlohmann::json sorts object keys by default, so indices follow the names, not the
            // file: {"speed": 0, "grounded": 1} puts grounded at 0 and speed at 1. parameters_ and
            // defaults_ stay in step, one entry each per key.
            for (auto p = it->begin(); p != it->end(); ++p) {
                if (!p->is_number())
                    return fail("parameters." + p.key(), "must be a number");
                out.parameters_.push_back(p.key());
                out.defaults_.push_back(p->get<float>());
            }
        }
        if (auto it = doc.find("triggers"); it != doc.end()) {
            if (!it->is_array())
                return fail("triggers", "must be a list of names");
            for (const Json& t : *it) {
                if (!t.is_string())
                    return fail("triggers", "must be a list of names");
                out.triggers_.push_back(t.get<std::string>());
            }
        }
        auto layers = doc.find("layers");
        if (layers == doc.end() || !layers->is_array() || layers->empty())
            return fail("layers", "a controller needs at least one layer");
        for (size_t i = 0; i < layers->size(); ++i) {
            AnimLayer l;
            if (auto r = layer((*layers)[i], "layers[" + std::to_string(i) + "]", l); !r)
                return r;
            out.layers_.push_back(std::move(l));
        }
        return {};
    }
};

// The index also addresses defaults_, and -1 means no such parameter. The match is exact, case
// included.
int ControllerAsset::findParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Duplicate names in the file are not refused, so a trigger listed twice resolves to its first
// index.
int ControllerAsset::findTrigger(const std::string& name) const {
    for (size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Builds an asset from text alone, without using the cache in load(). `fileName` is not opened
// here; it is stored and put in messages.
Result<std::shared_ptr<const ControllerAsset>> ControllerAsset::fromJson(const std::string& text,
                                                                         const std::string& fileName) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return makeError(fileName + ": not valid JSON: " + e.what());
    }
    auto asset = std::make_shared<ControllerAsset>();
    asset->fileName_ = fileName;
    ControllerReader reader{*asset, fileName};
    if (auto r = reader.read(doc); !r)
        return Error{r.error()};
    return std::shared_ptr<const ControllerAsset>(std::move(asset));
}

// The cache key is the path as given, so "a.json" and "./a.json" are read and stored separately. A
// hit skips the disk, so later edits to the file go unseen while the program runs.
Result<std::shared_ptr<const ControllerAsset>> ControllerAsset::load(const std::string& assetPath) {
    static std::unordered_map<std::string, std::shared_ptr<const ControllerAsset>> cache;
    if (auto it = cache.find(assetPath); it != cache.end())
        return it->second;
    const std::string full = assetDirectory() + "/" + assetPath;
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return makeError(assetPath + ": cannot open the file (looked in " + full + ")");
    std::ostringstream text;
    text << in.rdbuf();
    auto asset = fromJson(text.str(), assetPath);
    // Only a successful read is stored; after an error the next call opens the file again.
    if (asset)
        cache[assetPath] = *asset;
    return asset;
}

} // namespace sl
