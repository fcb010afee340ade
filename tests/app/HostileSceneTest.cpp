// Damaged scene files never crash the game: every mutation of the real level either loads or is refused
// with a message, and a refused scene leaves the running one alone.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "GameApp.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"

namespace {

// Each round damages a copy of the level text, loads the intact level and then the damaged one in
// a new runtime. A load that succeeds must also survive a few frames; one that fails must leave
// the intact scene active.
TEST(HostileScenes, MutatedLevelFilesLoadOrFailCleanly) {
    app::registerAllTypes();
    sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
    std::ifstream in(std::string(STUNTLANE_ASSET_DIR) + "/scenes/Level1.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string original = text.str();
    // Also catches a file that did not open. An empty text would make the modulo by doc.size()
    // below a division by zero.
    ASSERT_FALSE(original.empty());

    sl::LogCapture quiet;
    std::mt19937 rng(1234); // fixed: the same mutations every run
    // JSON punctuation, digits and the letters of true, false and null, so that many edits stay
    // close to valid JSON and reach past the parser into the scene loader.
    const std::string alphabet = "{}[]\":,0123456789-.eEtrufalsn \\/abcXYZ";
    int loaded = 0, refused = 0;
    for (int round = 0; round < 150; ++round) {
        std::string doc = original;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The size is taken anew for each edit since earlier ones change the length.
            const size_t at = rng() % doc.size();
            switch (rng() % 3) {
            case 0: doc[at] = alphabet[rng() % alphabet.size()]; break;       // replace a byte
            // erase stops at the end of the text: a cut of 8 that begins 3 bytes before the end
            // removes 3.
            case 1: doc.erase(at, 1 + rng() % 8); break;                      // cut a few bytes
            case 2: doc.insert(at, 1, alphabet[rng() % alphabet.size()]); break; // insert one
            }
        }
        // Declared after doc, so it is destroyed first and the loaders below can hold doc and
        // original by reference.
        sl::Runtime runtime;
        sl::installDataServices(runtime);
        runtime.scenes().addScene({"Good", "", [&](sl::Scene& s) {
                                       return sl::loadSceneJson(s, sl::Json::parse(original), "Level1.json");
                                   }});
        runtime.scenes().addScene({"Mutated", "", [&](sl::Scene& s) -> sl::Result<void> {
                                       sl::Json j;
                                       // Turns the parser's exception into an ordinary load error.
                                       // loadSceneJson runs outside the try, so it has to report a
                                       // bad structure through its result.
                                       try {
                                           j = sl::Json::parse(doc);
                                       } catch (const sl::Json::parse_error& e) {
                                           return sl::makeError(std::string("not valid JSON: ") + e.what());
                                       }
                                       return sl::loadSceneJson(s, j, "Level1.json");
                                   }});
        ASSERT_TRUE(runtime.scenes().loadSceneNow("Good").ok());
        if (runtime.scenes().loadSceneNow("Mutated").ok()) {
            ++loaded;
            for (int f = 0; f < 5; ++f) // and it runs
                runtime.frame(1.0f / 60.0f);
        } else {
            ++refused;
            EXPECT_EQ(runtime.scenes().activeSceneName(), "Good");
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded + refused, 0);
}

} // namespace
