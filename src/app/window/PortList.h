#pragma once

#include <QStringList>

namespace tavrel {

// The items the port dialog offers, in order: on Windows COM1 to COM17 (from
// COM10 on with the device-namespace prefix), elsewhere the serial ports the
// system lists, then the module emulator.
QStringList platformPortItems();

} // namespace tavrel
