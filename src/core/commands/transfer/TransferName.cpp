/*
 * Checks a file name against the 8-and-3 character rule and then for characters that cannot be
 * sent. The text-returning check runs the operator-facing one against a recorder, so both give the
 * same verdict and wording.
 */
#include "commands/transfer/TransferName.h"

#include "commands/SendableText.h"
#include "protocol/Text.h"

namespace tavrel {

bool isTransferName(const std::string& fileName)
{
    constexpr std::size_t kNameMax = 8;
    constexpr std::size_t kExtensionMax = 3;
    // The last dot counts: "a.b.txt" splits into "a.b" and "txt" and passes, while ".profile" has
    // an empty name part and a 7-character extension and fails.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return characterCount(fileName) <= kNameMax;
    return characterCount(fileName.substr(0, dot)) <= kNameMax &&
           characterCount(fileName.substr(dot + 1)) <= kExtensionMax;
}

bool refuseTransferName(const std::string& fileName, Operator& op)
{
    if (!isTransferName(fileName)) {
        op.message("Long file names are not supported!");
        return true;
    }
    // Reached only when the length fits, so a name breaking both rules gets just the length
    // message.
    return refuseUnsendableCharacter(fileName, op);
}

namespace {

// Keeps the message a check shows, and nothing else.
class RefusalText : public Operator {
public:
    void setStatus(const std::string&) override {}
    std::string status() const override { return {}; }
    void message(const std::string& text, const std::string&) override { refusal = text; }
    void showText(const std::string&, const std::string&) override {}
    void showProgress(bool) override {}
    void setProgress(int) override {}
    std::string refusal;
};

} // namespace

std::string transferNameRefusal(const std::string& fileName)
{
    RefusalText op;
    return refuseTransferName(fileName, op) ? op.refusal : std::string();
}

} // namespace tavrel
