#include "engine/data/JsonDocument.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace sl {
namespace {

// Builds the document from the parser's events, so that the limits are checked before anything too deep or
// too long exists: the parser stops at the first event over a limit.
class LimitedBuilder final : public nlohmann::json_sax<Json> {
public:
    LimitedBuilder(Json& root, const JsonLimits& limits, std::vector<std::string>& duplicates)
        : root_(root), limits_(limits), duplicates_(duplicates) {}

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool v) override { return put(Json(v)); }
    bool number_integer(number_integer_t v) override { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
    bool string(string_t& v) override {
        if (!fits(v, "a string"))
            return false;
        return put(Json(std::move(v)));
    }
    bool binary(binary_t&) override { return fail("binary values are not JSON text"); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        if (!fits(k, "a key"))
            return false;
        Json& object = *stack_.back();
        if (object.contains(k))
            duplicates_.push_back("key \"" + logValue(k) + "\"");
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        // 1e400 and the like arrive here too (the library reports a number that overflows a double as an
        // error of its own kind): every failure becomes the one message.
        if (error_.empty())
            error_ = "not valid JSON at byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(std::string message) {
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }
    bool fits(const std::string& s, const char* what) {
        if (s.size() <= limits_.maxStringBytes)
            return true;
        return fail(std::string(what) + " of " + std::to_string(s.size()) + " bytes is longer than the " +
                    std::to_string(limits_.maxStringBytes) + " allowed");
    }
    // Places a value in the container being built (or as the root) and returns where it went.
    Json* place(Json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& container = *stack_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        Json& slot = container[key_];
        slot = std::move(value);
        return &slot;
    }
    bool put(Json&& value) {
        place(std::move(value));
        return true;
    }
    bool open(Json&& container) {
        if (int(stack_.size()) >= limits_.maxDepth)
            return fail("objects and lists nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        stack_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    const JsonLimits& limits_;
    std::vector<std::string>& duplicates_;
    std::vector<Json*> stack_;
    std::string key_;
    std::string error_;
};

} // namespace

Result<JsonDocument> parseJsonDocument(std::string_view text, const std::string& fileName,
                                       const JsonLimits& limits) {
    if (text.size() > limits.maxFileBytes)
        return makeError(fileName + ": the file has " + std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(limits.maxFileBytes) + " an asset file may have");
    JsonDocument doc;
    LimitedBuilder builder(doc.root, limits, doc.duplicateKeys);
    bool ok = false;
    // JSON exceptions stop here: the rest of the engine sees a Result. The parser reports through the
    // builder; the catch is for anything the library throws besides (it should not).
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        return makeError(fileName + ": not valid JSON: " + e.what());
    } catch (const std::bad_alloc&) {
        return makeError(fileName + ": too large to read");
    }
    if (!ok)
        return makeError(fileName + ": " + (builder.error().empty() ? std::string("not valid JSON") : builder.error()));
    return doc;
}

Result<Json> readAssetJson(const std::string& assetPath, const JsonLimits& limits) {
    if (!isAssetPath(assetPath))
        return makeError("\"" + logValue(assetPath) + "\": not a path inside the assets directory");
    const std::string full = assetDirectory() + "/" + assetPath;
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return makeError(assetPath + ": cannot open the file (looked in " + full + ")");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > std::streamoff(limits.maxFileBytes))
        return makeError(assetPath + ": the file has " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(limits.maxFileBytes) + " an asset file may have");
    in.seekg(0, std::ios::beg);
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = parseJsonDocument(text.str(), assetPath, limits);
    if (!doc)
        return makeError(doc.error());
    for (const std::string& duplicate : doc->duplicateKeys)
        SL_LOG_WARN("data", assetPath << ": " << duplicate << " appears twice in one object; the later value is used");
    return std::move(doc->root);
}

} // namespace sl
