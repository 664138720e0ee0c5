/*
 * Keeps the results of a run in the order added and turns them into one XML document when xml is
 * called. kindOf sorts each result by its exit number, both for the element caseXml writes and for
 * the totals in the suite header, so the two agree. Names, messages and bodies pass through
 * xmlText before they reach the markup.
 */
#include "JunitReport.h"

#include <cstdio>

namespace tavrel {

namespace {

const char* const kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Whole seconds and the rest are printed as integers, so the decimal point does not depend on the
// locale: 1234 gives 1.234 and 5 gives 0.005.
std::string seconds(long long ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", ms / 1000, ms % 1000);
    return text;
}

enum class Kind { Passed, Failure, Error };

// Only 3 and 4 count as failures; any other non-zero number is an error, so a new exit number
// lands there unless it is added here.
Kind kindOf(int exit)
{
    if (exit == 0)
        return Kind::Passed;
    return exit == 3 || exit == 4 ? Kind::Failure : Kind::Error;
}

// What the failure or error says in its body: expected, seen, messages.
std::string details(const ResultLine& r)
{
    std::string body;
    if (r.check)
        body += "expected: " + r.check->expected + "\nseen: " + r.check->seen + "\n";
    if (r.answer.kind != AnswerKind::None)
        body += std::string("answer: ") + answerName(r.answer.kind) + "\n";
    for (const std::string& m : r.messages)
        body += m + "\n";
    return body;
}

std::string caseXml(const ResultLine& r, const std::string& name)
{
    std::string xml = "  <testcase classname=\"tavrel-cli\" name=\"" + xmlText(name) +
                      "\" time=\"" + seconds(r.ms) + "\"";
    const Kind kind = kindOf(r.exit);
    if (kind == Kind::Passed)
        return xml + "/>\n";
    // The first text available wins: the error, then the verdict, then the bare exit number.
    const std::string what = r.error             ? *r.error
                             : r.verdict.empty() ? "exit " + std::to_string(r.exit)
                                                 : r.verdict;
    const std::string message =
        r.check && !r.check->passed
            ? what + "; expected " + r.check->expected + ", seen " + r.check->seen
            : what;
    const char* tag = kind == Kind::Failure ? "failure" : "error";
    xml += ">\n    <" + std::string(tag) + " message=\"" + xmlText(message) + "\" type=\"exit " +
           std::to_string(r.exit) + "\">" + xmlText(details(r)) + "</" + tag + ">\n";
    return xml + "  </testcase>\n";
}

} // namespace

std::string xmlText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8SequenceLength(text, i);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '\n' || c == '\t')
            out += static_cast<char>(c);
        else if (c == '\r')
            out += "&#13;";
        else if (c < 0x20 || n == 0)
            out += kReplacement;
        else
            out.append(text, i, n);
        // A length of 0 still moves the loop on by one byte; without that it would never end. Two
        // such bytes in a row give two replacement characters.
        i += n == 0 ? 1 : n;
    }
    return out;
}

void JunitReport::add(const ResultLine& line, const std::string& text)
{
    m_cases.push_back({line, text});
}

std::string JunitReport::xml(const std::string& suiteName) const
{
    int failures = 0;
    int errors = 0;
    long long ms = 0;
    std::string cases;
    for (const Case& c : m_cases) {
        const Kind kind = kindOf(c.result.exit);
        failures += kind == Kind::Failure ? 1 : 0;
        errors += kind == Kind::Error ? 1 : 0;
        ms += c.result.ms;
        // A result without a positive line number is named by its text alone.
        const std::string name =
            c.result.line > 0 ? "line " + std::to_string(c.result.line) + ": " + c.text : c.text;
        cases += caseXml(c.result, name);
    }
    // Taken from the first result added. The header keeps its first 19 characters, the length of
    // YYYY-MM-DDThh:mm:ss, and leaves the attribute out when it is empty.
    const std::string started = m_cases.empty() ? std::string() : m_cases.front().result.started;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n"
           "<testsuite name=\"" +
           xmlText(suiteName) + "\" tests=\"" + std::to_string(m_cases.size()) + "\" failures=\"" +
           std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
           "\" skipped=\"0\" time=\"" + seconds(ms) + "\"" +
           (started.empty() ? "" : " timestamp=\"" + started.substr(0, 19) + "\"") + ">\n" + cases +
           "</testsuite>\n</testsuites>\n";
}

} // namespace tavrel
