#include "CliCommand.h"

#include "emulatorlink/EmulatorControl.h"
#include "emulatorlink/EmulatorPort.h"
#include "files/AtomicFile.h"

#include <functional>
#include <optional>

namespace tavrel {

namespace {

using Args = std::vector<std::string>;

constexpr int kStopWaitMs = 5000;

// A whole number from first to last, in plain digits.
std::optional<int> numberIn(const std::string& text, int first, int last)
{
    const std::optional<int> v = text.empty() || text[0] == '-' ? std::nullopt : rigNumber(text);
    return v && *v >= first && *v <= last ? v : std::nullopt;
}

// "P16" to "P23", or the bare number.
std::optional<int> pinIn(const std::string& text)
{
    const bool named = !text.empty() && (text[0] == 'P' || text[0] == 'p');
    return numberIn(named ? text.substr(1) : text, 16, 23);
}

// An emulator's desk over TCP: --control HOST:PORT with --control-secret FILE.
struct RemoteDesk {
    std::string hostPort;
    std::string secretFile;
};

// Takes --control and --control-secret out of `args` ("--" ends the options);
// false when they are refused (said already).
bool takeRemoteDesk(Args& args, CliEnv& env, RemoteDesk& remote)
{
    Args rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        std::string* value = word == "--control"          ? &remote.hostPort
                             : word == "--control-secret" ? &remote.secretFile
                                                          : nullptr;
        if (!value) {
            rest.push_back(word);
            continue;
        }
        if (i + 1 >= args.size()) {
            argumentError(env, word + " needs a value");
            return false;
        }
        *value = args[++i];
    }
    if (remote.hostPort.empty() != remote.secretFile.empty()) {
        argumentError(env, "--control HOST:PORT and --control-secret FILE go together");
        return false;
    }
    args = std::move(rest);
    return true;
}

std::unique_ptr<EmulatorControl> reachRemoteDesk(CliEnv& env, const RemoteDesk& remote)
{
    std::string why;
    std::unique_ptr<EmulatorControl> desk =
        EmulatorControl::reachTcp(remote.hostPort, remote.secretFile, env.ctx.clock, why);
    if (!desk) {
        env.op.error("tavrel-cli: " + why);
        env.unreachable = true;
    }
    return desk;
}

// The control desk of the run's emulator; null when there is none, with the
// reason said (exit 1) or the port refused (exit 2). With `start` the
// lasting emulator is started when none runs.
std::unique_ptr<EmulatorControl> reachDesk(CliEnv& env, Outcome& refusal, std::string& link,
                                           const RemoteDesk& remote, bool start,
                                           EmulatorControl::Reach& how)
{
    refusal = Outcome::Failed;
    if (!remote.hostPort.empty())
        return reachRemoteDesk(env, remote);
    if (!EmulatorPort::isEmulatorName(env.portText)) {
        refusal = argumentError(env, env.command +
                                         " works only on the ports emulator and "
                                         "emulator:new, not on " +
                                         env.portText);
        return nullptr;
    }
    std::string why;
    const auto reachAt = [&](bool starting) -> std::unique_ptr<EmulatorControl> {
        why.clear();
        link = env.emulatorLink ? env.emulatorLink(why, starting) : std::string();
        how = EmulatorControl::Reach::Failed;
        return link.empty() ? nullptr : EmulatorControl::reach(link, env.ctx.clock, how, why);
    };
    // A running emulator's desk is reached without its line, which a console
    // may hold; only when none runs is one started, by opening the port.
    std::unique_ptr<EmulatorControl> desk = reachAt(false);
    if (!desk && how == EmulatorControl::Reach::Absent && start)
        desk = reachAt(true);
    if (desk)
        return desk;
    if (how == EmulatorControl::Reach::Absent)
        return nullptr; // the caller says what that means for it
    if (!why.empty())
        env.op.error("tavrel-cli: " + why);
    env.unreachable = true;
    return nullptr;
}

// Runs `use` on the desk of the run's emulator (or the one --control names;
// the lasting emulator started when none runs, unless `start` is false), or
// says why there is none.
Outcome withDesk(CliEnv& env, const RemoteDesk& remote,
                 const std::function<Outcome(EmulatorControl&, const std::string& link)>& use,
                 bool start = true)
{
    Outcome refusal = Outcome::Failed;
    std::string link;
    EmulatorControl::Reach how = EmulatorControl::Reach::Failed;
    const std::unique_ptr<EmulatorControl> desk = reachDesk(env, refusal, link, remote, start, how);
    if (desk)
        return use(*desk, link);
    if (how != EmulatorControl::Reach::Absent)
        return refusal;
    if (!start) { // nothing to stop: what was asked holds already
        env.op.setStatus("Emulator control: stop\r\n> No module emulator was running");
        return Outcome::Done;
    }
    env.op.error("tavrel-cli: no lasting emulator is running");
    env.unreachable = true;
    return refusal;
}

// The status text of a request done: what was asked, then the verdict.
Outcome answered(CliEnv& env, const std::string& request, bool ok, const std::string& answer,
                 const std::string& error, const std::string& verdict)
{
    if (!ok) {
        env.op.setStatus("Emulator control: " + request + "\r\n> " + error);
        return Outcome::Failed;
    }
    if (answer.compare(0, 6, "error ") == 0) { // the emulator refused it; nothing changed
        env.op.setStatus("Emulator control: " + request + "\r\n> Refused by the emulator");
        env.op.error("tavrel-cli: " + answer.substr(6));
        return Outcome::Refused;
    }
    if (answer.compare(0, 2, "ok") != 0) {
        env.op.setStatus("Emulator control: " + request +
                         "\r\n> The module emulator's answer is not a control answer.");
        return Outcome::Failed;
    }
    env.op.setStatus("Emulator control: " + request + "\r\n> " + verdict);
    return Outcome::Done;
}

CommandResult runSet(Args args, CliEnv& env)
{
    RemoteDesk remote;
    if (!takeRemoteDesk(args, env, remote))
        return Outcome::Refused;
    std::string request;
    if (args.size() == 3 && args[0] == "adc") {
        const std::optional<int> ch = numberIn(args[1], 0, 3);
        const std::optional<int> v = numberIn(args[2], 0, 1023);
        if (!ch || !v)
            return argumentError(env, "emulator-set adc takes CHANNEL 0 to 3 and VALUE 0 to "
                                      "1023, not " +
                                          args[1] + " " + args[2]);
        request = "set adc " + std::to_string(*ch) + " " + std::to_string(*v);
    } else if (args.size() == 3 && args[0] == "pin") {
        const std::optional<int> pin = pinIn(args[1]);
        if (!pin || (args[2] != "low" && args[2] != "high"))
            return argumentError(env, "emulator-set pin takes PIN P16 to P23 and low or high, "
                                      "not " +
                                          args[1] + " " + args[2]);
        request = "set pin " + std::to_string(*pin) + " " + args[2];
    } else {
        return argumentError(env, "emulator-set takes adc CHANNEL VALUE, or pin PIN low|high");
    }
    return withDesk(env, remote, [&](EmulatorControl& desk, const std::string&) {
        std::string answer;
        std::string error;
        const bool ok = desk.ask(request, answer, error);
        return answered(env, request, ok, answer, error, "Emulator input set");
    });
}

// Takes the screen and writes it to `file` in this process, whole or not at all.
Outcome screenshotTo(const std::string& file, EmulatorControl& desk, CliEnv& env)
{
    std::string answer;
    std::string png;
    std::string error;
    bool ok = desk.askData("screenshot", answer, png, error);
    if (ok && !png.empty() && png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        ok = false;
        error = "The module emulator's screenshot is not a PNG picture.";
    }
    if (ok && !png.empty()) {
        const SaveResult saved =
            saveFileAtomically(file, std::vector<std::uint8_t>(png.begin(), png.end()));
        if (!saved.ok()) {
            env.op.error("tavrel-cli: " + file + ": " +
                         (saved.cause.empty() ? "it cannot be written" : saved.cause));
            ok = false;
            error = "The screenshot could not be written to " + file + ".";
        }
    }
    return answered(env, "screenshot", ok, answer, error,
                    "Screenshot written to " + file + " (" + std::to_string(png.size()) +
                        " bytes)");
}

CommandResult runScreenshot(Args args, CliEnv& env)
{
    RemoteDesk remote;
    if (!takeRemoteDesk(args, env, remote))
        return Outcome::Refused;
    if (args.size() != 1)
        return argumentError(env, "emulator-screenshot takes OUT.png");
    const std::string& out = args[0];
    const std::string tail = out.size() >= 4 ? out.substr(out.size() - 4) : std::string();
    if (tail.size() != 4 || (tail != ".png" && tail != ".PNG" && tail != ".Png"))
        return wordError(env, "writes a PNG picture: OUT must end in .png", out);
    return withDesk(env, remote, [&](EmulatorControl& desk, const std::string&) {
        return screenshotTo(args[0], desk, env);
    });
}

CommandResult runStop(Args args, CliEnv& env)
{
    RemoteDesk remote;
    if (!takeRemoteDesk(args, env, remote))
        return Outcome::Refused;
    if (!args.empty())
        return argumentError(env, "emulator-stop takes no arguments");
    return withDesk(
        env, remote,
        [&](EmulatorControl& desk, const std::string& link) {
            std::string answer;
            std::string error;
            bool ok = desk.ask("stop", answer, error);
            if (ok && answer == "ok" && !desk.waitEnded(link, kStopWaitMs)) {
                ok = false;
                error = "The module emulator did not end within " +
                        std::to_string(kStopWaitMs / 1000) + " seconds.";
            }
            return answered(env, "stop", ok, answer, error, "Emulator stopped");
        },
        false);
}

} // namespace

void addEmulatorCommands(std::vector<CliCommand>& commands)
{
    // Each also takes --control HOST:PORT --control-secret FILE: the desk of
    // an emulator elsewhere (its --control-tcp), not the run's own.
    const std::string remote = " [--control HOST:PORT --control-secret FILE]";
    commands.push_back(
        {"emulator-set", "adc CHANNEL VALUE | pin PIN low|high" + remote, false, runSet, true});
    commands.push_back({"emulator-screenshot", "OUT.png" + remote, false, runScreenshot, true});
    commands.push_back({"emulator-stop", remote.substr(1), false, runStop, true});
}

} // namespace tavrel
