#include "replay/junit_report.h"

#include "trace_line/message_text.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace zembra::replay {

namespace {

std::string caseName(int round, const RecordedCall& call) {
    std::string name = round > 0 ? "round " + std::to_string(round) + ", " : std::string();
    name += std::to_string(call.line) + ": " + call.name();
    for (const std::int32_t argument : call.arguments)
        name += " " + std::to_string(argument);
    return name;
}

// Seconds, as JUnit gives a time.
std::string secondsText(std::int64_t microseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(microseconds / 1000000),
                  static_cast<long long>(microseconds % 1000000));
    return text;
}

// A testcase's class: the trace's file name without its folder, with no "." in it, since a CI
// server takes what comes before a "." as a package.
std::string className(const std::string& suiteName) {
    std::string name = suiteName.substr(suiteName.find_last_of("/\\") + 1);
    for (char& c : name)
        if (c == '.')
            c = '_';
    return name;
}

} // namespace

std::string xmlEscaped(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            // XML 1.0 has no control characters but tab, line feed and carriage return.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                escaped += '?';
            else
                escaped += c;
        }
    }
    return escaped;
}

std::unique_ptr<JunitReport> JunitReport::create(const std::string& path, std::string suiteName,
                                                 std::string& problem) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        problem = "cannot write the JUnit report " + trace_line::shownPath(path) + ": " +
                  std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<JunitReport>(new JunitReport(file, path, std::move(suiteName)));
}

JunitReport::JunitReport(std::FILE* file, std::string path, std::string suiteName)
    : file_(file), path_(std::move(path)), suiteName_(std::move(suiteName)) {}

JunitReport::~JunitReport() {
    if (file_)
        std::fclose(file_);
}

void JunitReport::add(int round, const RecordedCall& call, std::int64_t microseconds,
                      const std::vector<std::string>& differences) {
    cases_.push_back({caseName(round, call), microseconds, differences, std::string()});
}

void JunitReport::addError(int round, const RecordedCall& call, const std::string& message) {
    cases_.push_back({caseName(round, call), -1, {}, message});
}

void JunitReport::addFailure(std::string name, std::string message) {
    cases_.push_back({std::move(name), 0, {std::move(message)}, std::string()});
}

bool JunitReport::write(std::string& problem) {
    if (!file_)
        return true;
    std::size_t failures = 0, errors = 0;
    std::int64_t microseconds = 0;
    for (const Case& c : cases_) {
        failures += c.failures.empty() ? 0 : 1;
        errors += c.error.empty() ? 0 : 1;
        microseconds += c.microseconds > 0 ? c.microseconds : 0;
    }
    const std::string suite = xmlEscaped(suiteName_);
    const std::string testClass = xmlEscaped(className(suiteName_));
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites>\n<testsuite name=\"" + suite + "\" tests=\"" +
           std::to_string(cases_.size()) + "\" failures=\"" + std::to_string(failures) +
           "\" errors=\"" + std::to_string(errors) + "\" time=\"" + secondsText(microseconds) +
           "\">\n";
    for (const Case& c : cases_) {
        xml += "  <testcase classname=\"" + testClass + "\" name=\"" + xmlEscaped(c.name) +
               "\" time=\"" + secondsText(c.microseconds > 0 ? c.microseconds : 0) + "\"";
        if (c.failures.empty() && c.error.empty()) {
            xml += "/>\n";
            continue;
        }
        xml += ">\n";
        if (!c.failures.empty()) {
            std::string message;
            for (const std::string& failure : c.failures)
                message += (message.empty() ? "" : "; ") + failure;
            message = xmlEscaped(message);
            xml += "    <failure message=\"" + message + "\">" + message + "</failure>\n";
        }
        if (!c.error.empty()) {
            const std::string message = xmlEscaped(c.error);
            xml += "    <error message=\"" + message + "\">" + message + "</error>\n";
        }
        xml += "  </testcase>\n";
    }
    xml += "</testsuite>\n</testsuites>\n";
    const bool written = std::fwrite(xml.data(), 1, xml.size(), file_) == xml.size();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) {
        problem = "cannot write the JUnit report " + trace_line::shownPath(path_) + ": " +
                  std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace zembra::replay
