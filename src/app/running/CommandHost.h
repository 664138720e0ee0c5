#pragma once

#include "commands/Command.h"
#include "protocol/Colour.h"

#include <QString>
#include <functional>

class QWidget;

namespace tavrel {

class LineRunner;
class RememberedCoords;

// What the command buttons' handlers and the side windows (Card, Capture,
// Monitor) need of the window they serve: the line, the operator, the texts
// it remembers between commands and its colours. The main window is the one
// host; handlers and side windows know it only through this.
//
// Threads: the window's thread only, like the widgets behind it.
class CommandHost {
public:
    // Dialogs, message boxes and side windows open over this widget.
    virtual QWidget* dialogParent() = 0;

    // Every use of the port goes through the runner.
    virtual LineRunner& runner() = 0;
    // What the operator sees: the status window, boxes, the progress bar.
    virtual Operator& op() = 0;
    // The coordinate texts the drawing dialogs open with.
    virtual RememberedCoords& coords() = 0;
    // The last picture Display Image loaded: its dialog opens there again.
    virtual QString& lastPicture() = 0;

    virtual ColorRef foregroundColor() const = 0;
    virtual void setForegroundColor(ColorRef color) = 0;
    virtual ColorRef backgroundColor() const = 0;

    // Runs one command procedure to its end on the current port through the
    // runner, named by the button that asked for it (a refusal names it).
    virtual Outcome runCommand(const std::function<Outcome(CommandContext&)>& procedure) = 0;
    // The same for a procedure and the parameters gathered for it.
    template <typename Params, typename Result>
    Outcome runCommand(Result (*procedure)(const Params&, CommandContext&), const Params& params)
    {
        return runCommand([&](CommandContext& ctx) { return Outcome(procedure(params, ctx)); });
    }

protected:
    ~CommandHost() = default;
};

} // namespace tavrel
