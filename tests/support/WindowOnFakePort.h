#pragma once

#include "FakePort.h"
#include "window/CTavrel_InterfaceDlg.h"

#include <memory>
#include <string>

namespace tavrel::test {

// The console's main window whose every port opened is the fake one, on a
// virtual clock. Tests script the module on `port`.
struct WindowOnFakePort {
    VirtualClock clock;
    FakePort port{clock};
    CTavrel_InterfaceDlg dlg{[this](const std::string&, const std::string&, OpenError&) {
        return std::unique_ptr<Port>(std::make_unique<ForwardingPort>(port));
    }};
};

} // namespace tavrel::test
