#include "EmulatorOptions.h"

#include <cerrno>
#include <cstdlib>

namespace tavrel::emulator {

namespace {

// A whole decimal number within [low, high]; anything else is refused.
bool wholeNumber(const std::string& text, long low, long high, long& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    value = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && value >= low && value <= high;
}

bool parseFault(const std::string& text, Fault& fault)
{
    const auto eq = text.find('=');
    const std::string name = text.substr(0, eq);
    const std::string arg = eq == std::string::npos ? std::string() : text.substr(eq + 1);
    const bool hasArg = eq != std::string::npos;
    if (!hasArg && name == "silent")
        fault.kind = Fault::Kind::Silent;
    else if (!hasArg && name == "nak")
        fault.kind = Fault::Kind::Nak;
    else if (!hasArg && name == "garbage")
        fault.kind = Fault::Kind::Garbage;
    else if (hasArg && name == "slow" && wholeNumber(arg, 0, 600000, fault.value))
        fault.kind = Fault::Kind::Slow;
    else if (hasArg && name == "hangup-after" && wholeNumber(arg, 0, 1L << 30, fault.value))
        fault.kind = Fault::Kind::HangupAfter;
    else
        return false;
    return true;
}

bool parseTcp(const std::string& text, EmulatorOptions& options)
{
    const auto colon = text.rfind(':');
    std::string host = colon == std::string::npos ? std::string() : text.substr(0, colon);
    const std::string port = colon == std::string::npos ? text : text.substr(colon + 1);
    long number = 0;
    if (!wholeNumber(port, 0, 65535, number)) // 0: any free port, printed at start
        return false;
    options.tcpHost = host.empty() ? "127.0.0.1" : host;
    options.tcpPort = static_cast<int>(number);
    return true;
}

// One option that takes a value; false with `error` set when it is wrong.
bool takeValue(const std::string& option, const std::string& value, EmulatorOptions& options,
               std::string& error)
{
    bool ok = true;
    if (option == "--link")
        options.link = value;
    else if (option == "--tcp")
        ok = parseTcp(value, options);
    else if (option == "--sd")
        options.sdFolder = value;
    else if (option == "--screenshot")
        options.screenshot = value;
    else if (option == "--trace")
        options.trace = value;
    else if (option == "--baud")
        ok = wholeNumber(value, 1, 4000000, options.baud);
    else if (option == "--fault")
        ok = parseFault(value, options.fault);
    else if (option == "--parent")
        ok = wholeNumber(value, 1, 2147483647, options.parentPid);
    if (!ok)
        error = "invalid value for " + option + ": '" + value + "'";
    return ok;
}

bool takesValue(const std::string& option)
{
    return option == "--link" || option == "--tcp" || option == "--sd" ||
           option == "--screenshot" || option == "--baud" || option == "--fault" ||
           option == "--parent" || option == "--trace";
}

} // namespace

std::optional<EmulatorOptions> EmulatorOptions::parse(const std::vector<std::string>& args,
                                                      std::string& error)
{
    EmulatorOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--pty") {
            options.pty = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (takesValue(arg)) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            if (!takeValue(arg, args[++i], options, error))
                return std::nullopt;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (options.help)
        return options;
    if (options.pty == (options.tcpPort >= 0)) {
        error = "choose one line: --pty or --tcp HOST:PORT";
        return std::nullopt;
    }
    if (!options.link.empty() && !options.pty) {
        error = "--link needs --pty";
        return std::nullopt;
    }
    return options;
}

const char* EmulatorOptions::usage()
{
    return "Usage: tavrel-emulator (--pty [--link PATH] | --tcp [HOST:]PORT) [options]\n"
           "\n"
           "The display module in software, on a pseudo-terminal or a TCP port.\n"
           "\n"
           "  --pty               serve a pseudo-terminal; its path is the first line printed\n"
           "  --link PATH         also make a symbolic link at PATH to the terminal\n"
           "  --tcp [HOST:]PORT   serve one TCP client at a time (host 127.0.0.1 by default)\n"
           "  --sd DIR            the SD card's folder (default: a temporary folder,\n"
           "                      removed at exit)\n"
           "  --headless          no window\n"
           "  --screenshot FILE   write the screen as PNG at exit and on SIGUSR1\n"
           "  --trace FILE        write what the module saw to FILE, in tavrel-cli's trace\n"
           "                      format (TX from the console, RX from the module)\n"
           "  --baud RATE         pace bytes in and out at RATE baud, 8N1 (default: no pacing)\n"
           "  --fault MODE        misbehave on purpose: silent, nak, garbage, slow=MS,\n"
           "                      hangup-after=N\n"
           "  --parent PID        end when process PID is no longer this one's parent\n"
           "                      (the console passes its own, so a crash leaves no emulator)\n"
           "  --help              show this text\n";
}

} // namespace tavrel::emulator
