// The requests of tavrel-cli --serve: what is taken, and why the rest is not.

#include "ServeRequest.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// A row's error text does two jobs: it is the expected message, and when empty it says the request
// must be taken. Only then are command and args compared, so refused rows leave both empty.
struct RequestCase {
    const char* line;
    const char* id; // the id given back, as JSON text
    const char* command;
    std::vector<std::string> args;
    const char* error; // empty when the request is taken
};

// The fixture holds no state; each row of the table runs as a test of its own, so one failing row
// doesn't hide the others.
class ServeRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ServeRequests, AreTakenWholeOrRefusedWithTheirReason)
{
    const RequestCase& c = GetParam();
    std::string error;
    std::string id;
    const std::optional<ServeRequest> request = parseServeRequest(c.line, error, id);
    // The id is checked for refused requests too, since a caller needs it to match the refusal to
    // its request: the row whose command is 5 still gives back 13.
    EXPECT_EQ(id, c.id) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
    ASSERT_EQ(request.has_value(), std::string(c.error).empty()) << c.line;
    if (request) {
        EXPECT_EQ(request->command, c.command) << c.line;
        EXPECT_EQ(request->args, c.args) << c.line;
    }
}

// Expected for an empty line, for plain words and for an object that lacks its closing brace.
const char* const kNotObject = "the request is not a JSON object";
// A bare string, a nested array and a boolean get this reason, while the numbers in the draw-line
// row are taken.
const char* const kArgs = "\"args\" must be an array of strings";

INSTANTIATE_TEST_SUITE_P(
    Table, ServeRequests,
    ::testing::Values(
        RequestCase{R"({"id": 7, "command": "adc", "args": ["1"]})", "7", "adc", {"1"}, ""},
        RequestCase{R"( { "command" : "clear-screen" } )", "null", "clear-screen", {}, ""},
        RequestCase{R"({"id":"a\"b","command":"draw-line","args":[0,-1,2.5,1e3]})",
                    R"("a\"b")",
                    "draw-line",
                    {"0", "-1", "2.5", "1e3"},
                    ""},
        RequestCase{R"({"id":null,"command":"print-text","args":["0","0","\u00e9\ud83d\ude00\n"]})",
                    "null",
                    "print-text",
                    {"0", "0", "\xc3\xa9\xf0\x9f\x98\x80\n"},
                    ""},
        RequestCase{R"({"id":true,"command":"quit","args":[]})", "true", "quit", {}, ""},
        RequestCase{"", "null", "", {}, kNotObject},
        RequestCase{"adc 1", "null", "", {}, kNotObject},
        RequestCase{R"({"id": 3, "command": "adc")", "3", "", {}, kNotObject},
        RequestCase{R"({"id": 4} {"id": 5})", "4", "", {}, "more than one JSON object on the line"},
        RequestCase{R"({"id": 6})", "6", "", {}, "the request has no \"command\""},
        RequestCase{R"({"id": 8, "command": ""})", "8", "", {}, "the request has no \"command\""},
        RequestCase{R"({"id": 9, "comand": "adc"})",
                    "9",
                    "",
                    {},
                    "unknown member \"comand\" (a request has id, command and args)"},
        RequestCase{R"({"id": 10, "command": "adc", "args": "1"})", "10", "", {}, kArgs},
        RequestCase{R"({"id": 11, "command": "adc", "args": [["1"]]})", "11", "", {}, kArgs},
        RequestCase{R"({"id": 12, "command": "adc", "args": [true]})", "12", "", {}, kArgs},
        RequestCase{R"({"id": {"n": 1}, "command": "adc"})",
                    "null",
                    "",
                    {},
                    "\"id\" must be a string, a number or null"},
        RequestCase{R"({"id": 13, "command": 5})", "13", "", {}, "\"command\" must be a string"},
        RequestCase{"{\"id\": 14, \"command\": \"a\tb\"}",
                    "14",
                    "",
                    {},
                    "\"command\" must be a string"}, // a raw tab in a string
        RequestCase{R"({"id": 15, "command": "\ud800"})",
                    "15",
                    "",
                    {},
                    "\"command\" must be a string"})); // a lone surrogate

} // namespace
} // namespace tavrel
