#pragma once

#include "Framebuffer.h"

#include <QImage>
#include <QString>

namespace tavrel::emulator {

// The module's screen as a picture: each 5-6-5 pixel widened to 8 bits a
// colour exactly as the module reports it when a pixel is read back.
QImage screenImage(const module::Framebuffer& screen);

// Writes the screen as PNG, whole or not at all: a reader never finds half a
// file at `path`. False when it cannot be written.
bool writeScreenPng(const module::Framebuffer& screen, const QString& path);

} // namespace tavrel::emulator
