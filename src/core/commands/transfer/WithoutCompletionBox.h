#pragma once

#include "protocol/ForwardingOperator.h"

namespace tavrel {

// For transfers run as part of something larger (a capture, several files in
// one go): everything reaches the operator but the closing "File receive
// complete." and "File transmit complete." boxes, which would stop the run
// for an OK after every file. Aborts and refusals still show.
class WithoutCompletionBox : public ForwardingOperator {
public:
    using ForwardingOperator::ForwardingOperator;
    void message(const std::string& text, const std::string& caption) override
    {
        if (text != "File receive complete." && text != "File transmit complete.")
            m_op.message(text, caption);
    }
};

} // namespace tavrel
