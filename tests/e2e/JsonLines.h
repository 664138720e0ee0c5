#pragma once

#include <QJsonObject>
#include <string>
#include <vector>

namespace tavrel::test {

// tavrel-cli's --json output: one object a line.
std::vector<QJsonObject> jsonLines(const std::string& text);

} // namespace tavrel::test
