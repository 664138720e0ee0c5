#pragma once

// tavrel-cli's --json output read back: one object a line, each line valid
// UTF-8 and valid JSON, and values written compactly for comparing.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tavrel::test {

inline bool validUtf8(const std::string& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArray::fromStdString(text));
    return !decoder.hasError();
}

inline std::vector<QJsonObject> jsonObjects(const std::string& text)
{
    std::vector<QJsonObject> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(validUtf8(line)) << line;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_TRUE(doc.isObject()) << line;
        out.push_back(doc.object());
    }
    return out;
}

// An object as it is, anything else in brackets ("[6]"); null as "null".
inline std::string compactJson(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
    if (value.isNull() || value.isUndefined())
        return "null";
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace tavrel::test
