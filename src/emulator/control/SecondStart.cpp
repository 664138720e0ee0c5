/*
 * Asks an emulator already serving the same local link to show its window, and turns its reply
 * into this start's exit code. An empty result means that this start goes on by itself.
 */
#include "control/SecondStart.h"

#include "emulatorlink/EmulatorControl.h"
#include "process/ProgramOutput.h"
#include "serial/Clock.h"

namespace tavrel::emulator {

std::string headlessEmulatorText(const std::string& link)
{
    return "A module emulator serves '" + link +
           "' already, without a window: tavrel-cli started it for its runs, and it ends by "
           "itself after 10 minutes unused. To end it now: tavrel-cli --port emulator "
           "emulator-stop\n";
}

std::optional<int> handToRunningEmulator(const EmulatorOptions& options, const std::string& title)
{
    // A headless start wants no window, and without a local link there is no emulator to ask.
    if (options.headless || options.local.empty())
        return std::nullopt;
    SteadyClock clock;
    EmulatorControl::Reach how = EmulatorControl::Reach::Failed;
    std::string error;
    const auto desk = EmulatorControl::reach(options.local, clock, how, error);
    std::string answer;
    // Must come before "show" is sent: the other program may raise its window as soon as it reads
    // the request.
    letAnotherComeForward();
    // An emulator that does not know the request answers "error ...": its own
    // refusal of this start says the rest.
    if (!desk || !desk->ask("show", answer, error))
        return std::nullopt;
    if (answer == "ok window")
        return 0;
    if (answer == "ok headless") {
        programoutput::say(title, headlessEmulatorText(options.local), true);
        return 1;
    }
    return std::nullopt;
}

} // namespace tavrel::emulator
