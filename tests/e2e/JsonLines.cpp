/*
 * Parses the text line by line; a line that isn't a JSON object still adds an empty object in its
 * place.
 */
#include "JsonLines.h"

#include <QJsonDocument>
#include <sstream>

namespace tavrel::test {

std::vector<QJsonObject> jsonLines(const std::string& text)
{
    std::vector<QJsonObject> objects;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        objects.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    return objects;
}

} // namespace tavrel::test
