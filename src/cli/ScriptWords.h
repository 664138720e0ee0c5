#pragma once

#include <optional>
#include <string>
#include <vector>

// One line of a script split into words as a shell would for plain words:
// blanks separate them, double quotes group a word ("" is an empty word).
// Empty for a blank line or a comment (first non-blank character '#');
// nullopt when a quote is left open.
std::optional<std::vector<std::string>> scriptWords(const std::string& line);
