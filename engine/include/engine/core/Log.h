#pragma once
// One logger for the whole program. Every line has a category ("scene", "store", "game", ...) and a level;
// tests swap the sink to read what was said.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string category;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

class Log {
public:
    // Control characters in `text` are written escaped ("\\n", "\\x1b"), so that no value can split a line
    // or reach the terminal as a code; a line longer than kMaxLineBytes is cut.
    static void write(LogLevel level, std::string_view category, std::string_view text);
    static constexpr size_t kMaxLineBytes = 4096;

    // Replaces the sink (stderr by default) and returns the old one; pass nullptr to restore stderr.
    static LogSink setSink(LogSink sink);
    // Lines below this level are dropped before they reach the sink.
    static void setMinLevel(LogLevel level);
    static LogLevel minLevel();
};

// A value from outside (a file, the command line, the store) as it may stand in a log line or an error
// message: cut after `maxBytes` (at a character boundary) with the full length said. Control characters are
// escaped by the logger itself, in every line.
std::string logValue(std::string_view value, size_t maxBytes = 80);

// Stream-style helper: SL_LOG_INFO("scene", "loaded " << name);
#define SL_LOG_AT(level, category, expr)                                                                         \
    do {                                                                                                         \
        if (static_cast<int>(level) >= static_cast<int>(::sl::Log::minLevel())) {                               \
            std::ostringstream sl_log_stream_;                                                                   \
            sl_log_stream_ << expr;                                                                              \
            ::sl::Log::write(level, category, sl_log_stream_.str());                                             \
        }                                                                                                        \
    } while (0)
#define SL_LOG_DEBUG(category, expr) SL_LOG_AT(::sl::LogLevel::Debug, category, expr)
#define SL_LOG_INFO(category, expr) SL_LOG_AT(::sl::LogLevel::Info, category, expr)
#define SL_LOG_WARN(category, expr) SL_LOG_AT(::sl::LogLevel::Warning, category, expr)
#define SL_LOG_ERROR(category, expr) SL_LOG_AT(::sl::LogLevel::Error, category, expr)

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some line of the category contains the text.
    bool contains(std::string_view text, std::string_view category = {}) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    LogSink previous_;
    LogLevel previousLevel_;
};

} // namespace sl
