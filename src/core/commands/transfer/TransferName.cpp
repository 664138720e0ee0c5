#include "commands/transfer/TransferName.h"

#include "commands/SendableText.h"
#include "protocol/Text.h"

namespace tavrel {

bool isTransferName(const std::string& fileName)
{
    constexpr std::size_t kNameMax = 8;
    constexpr std::size_t kExtensionMax = 3;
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
    return refuseUnsendableCharacter(fileName, op);
}

} // namespace tavrel
