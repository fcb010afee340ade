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

} // namespace

void Log::write(LogLevel level, std::string_view category, std::string_view text) {
    LogState& s = state();
    if (static_cast<int>(level) < static_cast<int>(s.minLevel))
        return;
    s.sink(LogLine{level, std::string(category), std::string(text)});
}

LogSink Log::setSink(LogSink sink) {
    LogSink old = std::move(state().sink);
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
    for (const LogLine& line : lines_)
        if ((category.empty() || line.category == category) && line.text.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace sl
