// Clips from WAV files: what loads, the errors for everything else, and the clip cache by resource name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/SoundClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {

// A WAV file built field by field, so each test can break one thing.
struct Wav {
    // The defaults make a valid mono 16-bit clip, so a test that changes one field has one cause
    // for its result.
    uint16_t format = 1; // PCM
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int blockAlign = -1; // -1: channels × bits / 8
    // Eight zero bytes are four mono frames or two stereo frames at 16 bits, so changing the
    // channel count to 2 still leaves whole frames.
    std::vector<uint8_t> samples = std::vector<uint8_t>(8, 0);
    bool withFormat = true;
    bool withData = true;
    // Only the number in the chunk header changes; the samples themselves are written as they are.
    // Any negative value means the true size.
    int64_t dataSizeOverride = -1; // announce another size than the samples have
    bool extensible = false;       // format tag 0xFFFE with `format` as the sub-format
    std::string extraChunk;        // a chunk before "fmt " (odd length exercises the padding byte)

    // Writes the chunks in file order and fills in the RIFF size last, once the total is known.
    // Every number goes out byte by byte, low byte first as WAV requires, so the result does not
    // depend on the host's byte order.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> b;
        auto put = [&](const std::string& s) {
            for (char c : s)
                b.push_back(static_cast<uint8_t>(c));
        };
        // Takes 32 bits so callers need no casts; the bits above the low 16 are dropped.
        auto put16 = [&](uint32_t v) {
            b.push_back(static_cast<uint8_t>(v));
            b.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto put32 = [&](uint32_t v) {
            put16(v & 0xffff);
            put16(v >> 16);
        };
        put("RIFF");
        put32(0); // patched below
        put("WAVE");
        if (!extraChunk.empty()) {
            put("LIST");
            // The announced size leaves out the padding byte: "odd" is written as size 3 but takes
            // four bytes, and a reader has to skip all four to land on the next chunk.
            put32(static_cast<uint32_t>(extraChunk.size()));
            put(extraChunk);
            if (extraChunk.size() % 2)
                b.push_back(0);
        }
        if (withFormat) {
            put("fmt ");
            // The extensible form is 16 basic bytes, 2 for the extension size and the 22 bytes of
            // the extension itself, 40 in all.
            put32(extensible ? 40 : 16);
            put16(extensible ? 0xFFFE : format);
            put16(channels);
            put32(rate);
            // Mono 16-bit gives 1 × 16 / 8 = 2 bytes per frame, stereo gives 4. An override also
            // changes the byte rate below, so the two header fields still agree with each other.
            const uint32_t align = blockAlign >= 0 ? static_cast<uint32_t>(blockAlign) : channels * bits / 8u;
            put32(rate * align);
            put16(align);
            put16(bits);
            if (extensible) {
                put16(22);   // extension size
                put16(bits); // valid bits
                // Mask 3 is front left plus front right, 4 is front centre.
                put32(channels == 2 ? 3 : 4); // speaker mask
                // The sub-format GUID carries the real format tag in its first two bytes, which is
                // where a reader must look when the main tag is 0xFFFE.
                put16(format);
                for (int i = 0; i < 14; ++i) // rest of the sub-format GUID
                    b.push_back(0);
            }
        }
        if (withData) {
            put("data");
            put32(dataSizeOverride >= 0 ? static_cast<uint32_t>(dataSizeOverride)
                                        : static_cast<uint32_t>(samples.size()));
            for (uint8_t v : samples)
                b.push_back(v);
        }
        // The RIFF size counts what follows the first 8 bytes. The default file has 12 + 24 + 16 =
        // 52 bytes, so 44 is written into bytes 4 to 7.
        const auto riff = static_cast<uint32_t>(b.size() - 8);
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
        return b;
    }
};

// The byte buffer ends with this call, so a clip that is returned must hold its own samples. The
// name and the path differ by the extension, which lets the tests see that errors quote the path.
sl::Result<std::shared_ptr<sl::SoundClip>> parse(const Wav& w) {
    const std::vector<uint8_t> b = w.bytes();
    return sl::SoundClip::fromWav(b, "sounds/bad", "sounds/bad.wav");
}

TEST(SoundClip, ReadsMonoAndStereoPcmPastOtherChunks) {
    Wav mono;
    // Low byte first, ff 7f is 0x7fff and 00 80 is 0x8000: the two ends of the signed 16-bit
    // range, where a wrong byte order or a lost sign would show.
    mono.samples = {0x01, 0x00, 0xff, 0x7f, 0x00, 0x80}; // 1, 32767, -32768
    auto m = parse(mono);
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ((*m)->channels(), 1);
    EXPECT_EQ((*m)->samples(), (std::vector<int16_t>{1, 32767, -32768}));

    Wav stereo;
    stereo.channels = 2;
    stereo.rate = 22050;
    stereo.extensible = true;
    stereo.extraChunk = "odd"; // three bytes and a pad
    // Eight bytes at 4 per frame are two frames, left and right interleaved; samples() keeps that
    // order, so it has four values.
    stereo.samples = {0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x40, 0x00};
    auto s = parse(stereo);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ((*s)->channels(), 2);
    EXPECT_EQ((*s)->sampleRate(), 22050);
    EXPECT_EQ((*s)->frameCount(), 2);
    // Length is frames over rate. Counting single samples would give 4 / 22050, twice as long.
    EXPECT_DOUBLE_EQ((*s)->length(), 2.0 / 22050.0);
    EXPECT_EQ((*s)->samples(), (std::vector<int16_t>{16, 32, 48, 64}));
}

// Everything that is not 16-bit PCM mono or stereo, and every damaged file, is an error that names the file
// and says what is wrong; nothing is half-loaded.
TEST(SoundClip, OtherFormatsAndDamagedFilesAreClearErrors) {
    struct Case {
        const char* what;
        Wav wav;
        const char* says;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh valid file and applies one change, so nothing carries over
    // from the case before.
    auto add = [&](const char* what, auto change, const char* says) {
        Wav w;
        change(w);
        cases.push_back({what, w, says});
    };
    add("8-bit", [](Wav& w) { w.bits = 8; }, "8-bit samples are not supported; clips must be 16-bit PCM");
    // Nine bytes are three whole 3-byte frames, so the sample depth is the only thing to object
    // to.
    add("24-bit", [](Wav& w) { w.bits = 24; w.samples.resize(9); }, "24-bit samples are not supported");
    add("float", [](Wav& w) { w.format = 3; w.bits = 32; }, "32-bit float samples are not supported");
    add("float, extensible", [](Wav& w) { w.format = 3; w.bits = 32; w.extensible = true; },
        "32-bit float samples are not supported");
    // The depth stays at 16 bits, so the refusal has to come from the format tag.
    add("ADPCM", [](Wav& w) { w.format = 2; }, "ADPCM samples are not supported");
    add("surround", [](Wav& w) { w.channels = 6; w.samples.resize(12); }, "6 channels; clips must be mono or stereo");
    add("cut short", [](Wav& w) { w.dataSizeOverride = 1000; }, "damaged: the 'data' chunk runs past the end");
    add("no format", [](Wav& w) { w.withFormat = false; }, "damaged: no 'fmt ' chunk");
    add("no samples chunk", [](Wav& w) { w.withData = false; }, "damaged: no 'data' chunk");
    // Six bytes are one and a half frames of 4 bytes.
    add("half a frame", [](Wav& w) { w.channels = 2; w.samples.resize(6); }, "the samples end in the middle of a frame");
    // Mono 16-bit needs 2 bytes per frame; the header claims 4.
    add("wrong frame size", [](Wav& w) { w.blockAlign = 4; }, "damaged: 4 bytes per frame");
    add("no rate", [](Wav& w) { w.rate = 0; }, "damaged: a sample rate of 0 Hz");
    // The data chunk is present with size 0, which is a different error from having no data chunk.
    add("empty", [](Wav& w) { w.samples.clear(); }, "holds no samples");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = parse(c.wav);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find("sounds/bad.wav: "), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
    }

    // Nothing at all, less than the 12-byte header, and text long enough for a header but with the
    // wrong letters. All three must give the same message without reading past the end.
    for (const std::string& junk : {std::string(), std::string("RIFF"), std::string("just some text, no audio")}) {
        const std::vector<uint8_t> bytes(junk.begin(), junk.end());
        auto r = sl::SoundClip::fromWav(bytes, "sounds/bad", "sounds/bad.wav");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), "sounds/bad.wav: not a WAV file (no RIFF/WAVE header)");
    }
}

// The asset directory and the clip cache are shared by the whole process, so each test sets both
// up and puts both back.
class ClipCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir_ = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / ("clips-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "sounds");
        sl::setAssetDirectory(dir_.string());
        // A clip cached under the same name by an earlier test would otherwise be returned instead
        // of the file written here.
        sl::AudioSystem::get().clearClipCache();
    }
    void TearDown() override {
        sl::AudioSystem::get().clearClipCache();
        sl::setAssetDirectory({});
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before a test asks for the clip.
        std::ofstream(dir_ / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir_;
};

TEST_F(ClipCache, LoadsEachNameOnceAndRemembersErrors) {
    write("sounds/tick.wav", Wav{}.bytes());
    Wav eightBit;
    eightBit.bits = 8;
    write("sounds/old.wav", eightBit.bytes());
    auto& audio = sl::AudioSystem::get();

    auto a = audio.clip("sounds/tick");
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_EQ((*a)->name(), "sounds/tick");
    auto b = audio.clip("sounds/tick");
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(a->get(), b->get()) << "the same clip, not a second copy";

    // Capturing starts before the first failing request, so the count at the end covers both the
    // first and the repeated ones.
    sl::LogCapture log;
    auto missing = audio.clip("sounds/nothing_here");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("sound clip 'sounds/nothing_here'"), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find((dir_ / "sounds/nothing_here.wav").string() + ": cannot open the file"),
              std::string::npos)
        << missing.error();

    auto bad = audio.clip("sounds/old");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("old.wav: 8-bit samples are not supported"), std::string::npos) << bad.error();

    // Asked again (a source every frame): the same answer, said once in the log.
    EXPECT_EQ(audio.clip("sounds/old").error(), bad.error());
    EXPECT_EQ(audio.clip("sounds/nothing_here").error(), missing.error());
    int said = 0;
    for (const auto& line : log.lines())
        said += line.category == "audio" && line.level == sl::LogLevel::Error;
    // Four failing requests for two names leave two error lines.
    EXPECT_EQ(said, 2);

    EXPECT_FALSE(audio.clip("").ok());
}

// The clips the game ships: every one loads as 16-bit mono at 44.1 kHz and is short.
TEST(GameClips, EveryShippedClipLoads) {
    sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
    auto& audio = sl::AudioSystem::get();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(STUNTLANE_ASSET_DIR) / "sounds")) {
        if (entry.path().extension() != ".wav")
            continue;
        const std::string name = "sounds/" + entry.path().stem().string();
        SCOPED_TRACE(name);
        auto clip = audio.clip(name);
        ASSERT_TRUE(clip.ok()) << clip.error();
        EXPECT_EQ((*clip)->channels(), 1);
        EXPECT_EQ((*clip)->sampleRate(), 44100);
        EXPECT_GT((*clip)->length(), 0.02);
        EXPECT_LE((*clip)->length(), 20.0);
        ++count;
    }
    // Without a minimum, a folder with no WAV files would pass, as the loop would check nothing.
    EXPECT_GE(count, 10);
    for (const char* needed : {"sounds/engine_idle", "sounds/engine_high", "sounds/engine_start", "sounds/gear_click",
                               "sounds/tyre_skid", "sounds/checkpoint_chime", "sounds/win_jingle",
                               "sounds/lose_sting", "sounds/button_click", "sounds/menu_music"})
        EXPECT_TRUE(audio.clip(needed).ok()) << needed;
    audio.clearClipCache();
    sl::setAssetDirectory({});
}

} // namespace
