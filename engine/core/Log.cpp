/*
 * Filters, shortens and escapes log lines and hands them to one replaceable sink, stderr by
 * default. Log::write() drops lines below the minimum level, then cuts, then escapes, and calls
 * the sink. Sink and level live in one process-wide LogState, which LogCapture takes over while it
 * exists and puts back when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>


namespace sl {
namespace {

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void writeToStderr(const LogLine& line) {
    std::fprintf(stderr, "[%s] %s: %s\n", line.category.c_str(), levelName(line.level), line.text.c_str());
}

struct LogState {
    LogSink sink = writeToStderr;
    LogLevel minLevel = LogLevel::Info;
};

LogState& state() {
    static LogState s;
    return s;
}

// Escapes control characters (C0, DEL) so that a line stays one line and writes no terminal codes.
std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are kept as they are; a signed char would
        // make them negative and escape them.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
            continue;
        }
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
        }
    }
    return out;
}

// The length of the longest prefix of `text` no longer than `maxBytes` that does not cut a UTF-8 sequence.
size_t cutAt(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text.size();
    size_t n = maxBytes;
    // text[n] is the first byte dropped; while it continues a sequence, the cut moves back to the
    // lead byte. In "aé" (61 c3 a9) with maxBytes 2 the cut falls to 1 and keeps "a".
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xc0) == 0x80)
        --n;
    return n;
}

} // namespace

std::string logValue(std::string_view value, size_t maxBytes) {
    if (value.size() <= maxBytes)
        return std::string(value);
    return std::string(value.substr(0, cutAt(value, maxBytes))) + "... (" + std::to_string(value.size()) +
           " bytes)";
}

void Log::write(LogLevel level, std::string_view category, std::string_view text) {
    LogState& s = state();
    if (static_cast<int>(level) < static_cast<int>(s.minLevel))
        return;
    // Cutting comes first, so no escape is split; the result can be longer than kMaxLineBytes,
    // since a control byte may become four characters.
    std::string line = escapeControls(text.substr(0, cutAt(text, kMaxLineBytes)));
    if (text.size() > kMaxLineBytes)
        line += " ... (line cut, " + std::to_string(text.size()) + " bytes)";
    s.sink(LogLine{level, escapeControls(category), std::move(line)});
}

LogSink Log::setSink(LogSink sink) {
    LogSink old = std::move(state().sink);
    // An empty sink means stderr, so that write() can call s.sink without a test.
    state().sink = sink ? std::move(sink) : LogSink(writeToStderr);
    return old;
}

void Log::setMinLevel(LogLevel level) { state().minLevel = level; }
LogLevel Log::minLevel() { return state().minLevel; }

LogCapture::LogCapture() : previousLevel_(Log::minLevel()) {
    Log::setMinLevel(LogLevel::Debug);
    previous_ = Log::setSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::setSink(std::move(previous_));
    Log::setMinLevel(previousLevel_);
}

bool LogCapture::contains(std::string_view text, std::string_view category) const {
    // Stored lines are already escaped, so a search for a real newline finds nothing; an empty
    // category matches any.
    for (const LogLine& line : lines_)
        if ((category.empty() || line.category == category) && line.text.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace sl
