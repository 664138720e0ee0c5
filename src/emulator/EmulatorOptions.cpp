/*
 * Turns the command line into an EmulatorOptions, or into a message saying what is wrong. parse
 * walks the arguments once, looks each name up in kOptions and lets that entry's function check
 * and store the value. conflicts then tests the rules between options, which can be judged only
 * when all have been read. The small parsers report failure by returning false and leave the
 * message to parse, which knows the option's name.
 */
#include "EmulatorOptions.h"

#include "monitor/Duration.h"

#include <cerrno>
#include <cstdlib>

namespace tavrel::emulator {

namespace {

// A whole decimal number within [low, high]; anything else is refused.
bool wholeNumber(const std::string& text, long low, long high, long& value)
{
    // strtol would accept leading spaces, a sign or trailing text, so only digits get that far:
    // "-5", " 5" and "5x" are refused here, and so is an empty text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtol reports overflow through errno alone and never clears it. The range check cannot
    // stand in for it: where long has 32 bits, a number too large comes back as 2147483647, which
    // the limit of --parent admits.
    errno = 0;
    value = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && value >= low && value <= high;
}

bool parseFault(const std::string& text, Fault& fault)
{
    // "slow=250" splits into "slow" and "250". Whether there was an '=' is kept apart from the
    // argument, so "nak=" is refused although its argument is empty, and a bare "slow" is refused
    // for lacking one. An unknown name, or a number out of range, falls through to the last branch
    // and leaves the kind as it was.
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

// [HOST:]PORT, the host 127.0.0.1 when none is given.
bool parseHostPort(const std::string& text, std::string& host, int& port)
{
    const auto colon = text.rfind(':');
    const std::string named = colon == std::string::npos ? std::string() : text.substr(0, colon);
    const std::string digits = colon == std::string::npos ? text : text.substr(colon + 1);
    long number = 0;
    if (!wholeNumber(digits, 0, 65535, number)) // 0: any free port
        return false;
    host = named.empty() ? "127.0.0.1" : named;
    port = static_cast<int>(number);
    return true;
}

bool parseTcp(const std::string& text, EmulatorOptions& options)
{
    // A port of 0 or more is also how conflicts and the emulator see that --tcp was given, so 0
    // counts as given.
    return parseHostPort(text, options.tcpHost, options.tcpPort); // 0: printed at start
}

std::vector<std::string> splitColons(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto colon = text.find(':', from);
        // Without a further colon the length is a huge number, which substr cuts to the end of the
        // text. Empty parts are kept: "a::b" gives three and an empty text gives one, so callers
        // can rely on the count to check the form.
        parts.push_back(text.substr(from, colon - from));
        if (colon == std::string::npos)
            return parts;
        from = colon + 1;
    }
}

// A period of 1 ms to a day.
bool period(const std::string& text, std::int64_t& ms)
{
    const auto parsed = parseDurationMs(text);
    // An unreadable duration becomes 0 and is refused by the same test as a period of zero. ms is
    // overwritten either way, so it holds a period only after true.
    ms = parsed.value_or(0);
    return ms > 0;
}

// CH:sine|noise:AMPLITUDE:PERIOD, such as 1:sine:300:2s.
bool parseAdcWave(const std::string& text, EmulatorOptions& options)
{
    const std::vector<std::string> parts = splitColons(text);
    long channel = 0;
    long amplitude = 0;
    AdcWaveOption o;
    // The count is tested first, as the later tests index the parts. "1:sine:300:2s" gives channel
    // 1, amplitude 300 and a period of two seconds; "1:sine:300" has three parts and stops here.
    // The numbers go into locals because wholeNumber writes a long and the option's fields take an
    // int.
    if (parts.size() != 4 || !wholeNumber(parts[0], 0, 3, channel) ||
        !wholeNumber(parts[2], 0, 1023, amplitude) || !period(parts[3], o.wave.periodMs))
        return false;
    if (parts[1] == "sine")
        o.wave.shape = module::AdcWave::Shape::Sine;
    else if (parts[1] == "noise")
        o.wave.shape = module::AdcWave::Shape::Noise;
    else
        return false;
    o.channel = static_cast<int>(channel);
    o.wave.amplitude = static_cast<int>(amplitude);
    // Appended only when every part was good. A repeated option adds an entry instead of replacing
    // one, and the emulator applies them in the order given.
    options.adcWaves.push_back(o);
    return true;
}

// PIN:PERIOD, the pin as 16 to 23 or P16 to P23.
bool parsePinToggle(const std::string& text, EmulatorOptions& options)
{
    const std::vector<std::string> parts = splitColons(text);
    if (parts.size() != 2)
        return false;
    // The test for empty guards the look at the first character. "P17" and "p17" lose their letter
    // and read as 17; a lone "P" leaves an empty text, which wholeNumber refuses.
    const bool named = !parts[0].empty() && (parts[0][0] == 'P' || parts[0][0] == 'p');
    long pin = 0;
    PinToggleOption o;
    if (!wholeNumber(named ? parts[0].substr(1) : parts[0], 16, 23, pin) ||
        !period(parts[1], o.periodMs))
        return false;
    o.pin = static_cast<int>(pin);
    options.pinToggles.push_back(o);
    return true;
}

bool setText(std::string& field, const std::string& value)
{
    // An empty field means "not given" to conflicts and to the emulator, so an empty value is
    // refused; otherwise the option would pass and then be ignored without a word.
    field = value;
    return !value.empty();
}

// Every option: its name, and what it does with its value (none for a flag).
// A new option is one more line here and one in usage().
struct Option {
    const char* name;
    // A plain function pointer, so an entry's lambda can capture nothing and works only on what it
    // is passed. False makes parse refuse the value.
    bool (*take)(EmulatorOptions& o, const std::string& value);
    // Entries that take a value leave this out; a flag must say false, or it would swallow the
    // argument after it.
    bool takesValue = true;
};

// A flag returns the value it has just assigned, which is true, so it cannot fail. Giving an
// option twice overwrites the earlier value, except for the two repeatable ones, which append.
// --local and --local-tcp share one field, and localTcp tells the emulator which kind of line to
// open.
const Option kOptions[] = {
    {"--pty", [](EmulatorOptions& o, const std::string&) { return o.pty = true; }, false},
    {"--headless", [](EmulatorOptions& o, const std::string&) { return o.headless = true; }, false},
    {"--line-rate", [](EmulatorOptions& o, const std::string&) { return o.lineRate = true; },
     false},
    {"--new-card", [](EmulatorOptions& o, const std::string&) { return o.newCard = true; }, false},
    {"--help", [](EmulatorOptions& o, const std::string&) { return o.help = true; }, false},
    {"-h", [](EmulatorOptions& o, const std::string&) { return o.help = true; }, false},
    {"--version", [](EmulatorOptions& o, const std::string&) { return o.version = true; }, false},
    {"-V", [](EmulatorOptions& o, const std::string&) { return o.version = true; }, false},
    {"-v", [](EmulatorOptions& o, const std::string&) { return o.version = true; }, false},
    {"--link", [](EmulatorOptions& o, const std::string& v) { return setText(o.link, v); }},
    {"--tcp", [](EmulatorOptions& o, const std::string& v) { return parseTcp(v, o); }},
    {"--control-tcp",
     [](EmulatorOptions& o, const std::string& v) {
         return parseHostPort(v, o.controlTcpHost, o.controlTcpPort);
     }},
    {"--control-secret",
     [](EmulatorOptions& o, const std::string& v) { return setText(o.controlSecret, v); }},
    {"--local", [](EmulatorOptions& o, const std::string& v) { return setText(o.local, v); }},
    {"--local-tcp",
     [](EmulatorOptions& o, const std::string& v) { return o.localTcp = setText(o.local, v); }},
    {"--com", [](EmulatorOptions& o, const std::string& v) { return setText(o.com, v); }},
    {"--sd", [](EmulatorOptions& o, const std::string& v) { return setText(o.sdFolder, v); }},
    {"--screenshot",
     [](EmulatorOptions& o, const std::string& v) { return setText(o.screenshot, v); }},
    {"--trace", [](EmulatorOptions& o, const std::string& v) { return setText(o.trace, v); }},
    {"--baud",
     [](EmulatorOptions& o, const std::string& v) {
         // The assignment sets the rate and switches pacing on together: "--baud 9600" leaves baud
         // at 9600 and lineRate true. The range starts at 1 because a rate of 0 means no pacing
         // further on.
         return o.lineRate = wholeNumber(v, 1, 4000000, o.baud);
     }},
    {"--fault", [](EmulatorOptions& o, const std::string& v) { return parseFault(v, o.fault); }},
    {"--adc-wave", [](EmulatorOptions& o, const std::string& v) { return parseAdcWave(v, o); }},
    {"--pin-toggle", [](EmulatorOptions& o, const std::string& v) { return parsePinToggle(v, o); }},
    {"--print-screen-ms",
     [](EmulatorOptions& o, const std::string& v) {
         return wholeNumber(v, 0, 600000, o.printScreenMs);
     }},
    {"--parent", [](EmulatorOptions& o,
                    const std::string& v) { return wholeNumber(v, 1, 2147483647, o.parentPid); }},
    {"--idle-exit",
     [](EmulatorOptions& o, const std::string& v) {
         // The upper limit is a year of 365 days, 31,536,000 seconds; 0 is accepted and means
         // never.
         return wholeNumber(v, 0, 365L * 24 * 3600, o.idleExit);
     }},
    {"--beside",
     [](EmulatorOptions& o, const std::string& v) {
         o.beside = parseScreenRect(v);
         return o.beside.has_value();
     }},
};

const Option* findOption(const std::string& name)
{
    // Names must match whole, and a value is a separate argument: "--tcp 7000" is found,
    // "--tcp=7000" is not. The pointer leads into the constant table, so it stays valid and is not
    // the caller's to free.
    for (const Option& option : kOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

// The rules between options; empty when they hold.
std::string conflicts(const EmulatorOptions& o)
{
    // Each kind of line adds one when given. No line gives 0 and "--pty --com COM6" gives 2; both
    // are refused, as the emulator serves exactly one.
    const int lines = (o.pty ? 1 : 0) + (o.tcpPort >= 0 ? 1 : 0) + (o.local.empty() ? 0 : 1) +
                      (o.com.empty() ? 0 : 1);
    if (lines != 1)
        return "choose one line: --pty, --tcp HOST:PORT, --local PATH, --local-tcp FILE or "
               "--com PORT";
    if (!o.link.empty() && !o.pty)
        return "--link needs --pty";
    // Together with the next rule this makes the two control options come as a pair, and only
    // beside --tcp. The local lines need neither, as their desk's address is derived from their
    // own.
    if (o.controlTcpPort >= 0 && (o.tcpPort < 0 || o.controlSecret.empty()))
        return "--control-tcp needs --tcp and --control-secret FILE";
    if (!o.controlSecret.empty() && o.controlTcpPort < 0)
        return "--control-secret needs --control-tcp";
    // Giving neither is fine: the emulator then picks the card by the kind of line.
    if (o.newCard && !o.sdFolder.empty())
        return "choose one card: --sd DIR or --new-card";
    return {};
}

} // namespace

std::optional<EmulatorOptions> EmulatorOptions::parse(const std::vector<std::string>& args,
                                                      std::string& error)
{
    // The arguments must come without the program's name, since the first one is already looked up
    // as an option.
    EmulatorOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const Option* option = findOption(name);
        if (!option) {
            error = "unknown option '" + name + "'";
            return std::nullopt;
        }
        std::string value;
        if (option->takesValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even when it looks like an option: "--link
            // --headless" makes a link named "--headless". The increment keeps the loop from
            // reading it again as a name.
            value = args[++i];
        }
        if (!option->take(options, value)) {
            error = "invalid value for " + name + ": '" + value + "'";
            return std::nullopt;
        }
    }
    // Asking for help or the version needs no line, so this must come before conflicts, which
    // would refuse "--help" alone. Unknown options and bad values have been refused by then, even
    // beside --help.
    if (options.help || options.version)
        return options;
    // Also empties `error` on success, so a message left there by the caller does not survive.
    error = conflicts(options);
    if (!error.empty())
        return std::nullopt;
    return options;
}

const char* EmulatorOptions::usage()
{
    // The adjacent literals join into one constant string that lives as long as the program, so
    // the caller must not free it. The defaults and ranges in it are plain text: when a limit in
    // kOptions or a default elsewhere changes, the wording here has to change by hand.
    return "Usage: tavrel-emulator (--pty [--link PATH] | --tcp [HOST:]PORT | --local PATH |\n"
           "                        --local-tcp FILE | --com PORT) [options]\n"
           "\n"
           "The display module in software, on a pseudo-terminal, a TCP port, a local\n"
           "socket or a COM port. One client at a time: while one is attached, others are\n"
           "refused.\n"
           "\n"
           "  --pty               serve a pseudo-terminal; its path is the first line printed\n"
           "  --link PATH         also make a symbolic link at PATH to the terminal\n"
           "  --tcp [HOST:]PORT   serve a TCP port (host 127.0.0.1 by default)\n"
           "  --local PATH        serve a local socket at PATH (the console's \"emulator\"\n"
           "                      port; the folder should let only this user in)\n"
           "  --local-tcp FILE    the same link on a TCP port of 127.0.0.1, for systems\n"
           "                      without local sockets (the console's \"emulator\" port on\n"
           "                      Windows): its number and tokens are written to FILE\n"
           "  --control-tcp [HOST:]PORT\n"
           "                      with --tcp: the control desk (the inputs, screenshot,\n"
           "                      stop) on a TCP port of its own (host 127.0.0.1 by\n"
           "                      default), for one client that knows the secret\n"
           "  --control-secret FILE\n"
           "                      write the desk's port and two random tokens to FILE\n"
           "                      (readable by this user only); a client needs a copy\n"
           "  --com PORT          serve as the module on a COM port (Windows: COM1, COM6...),\n"
           "                      one end of a null-modem cable or of a virtual pair; the\n"
           "                      port runs at --baud (default 115200), 8N1\n"
           "  --sd DIR            the SD card's folder (default: with --local the user's\n"
           "                      card in $XDG_DATA_HOME/tavrel/card, on Windows\n"
           "                      %LOCALAPPDATA%\\Tavrel\\card, which lasts; otherwise\n"
           "                      a temporary folder, removed at exit)\n"
           "  --new-card          a new temporary card, removed at exit, also with --local\n"
           "  --headless          no window\n"
           "  --screenshot FILE   write the screen as PNG at exit and on SIGUSR1\n"
           "  --trace FILE        write what the module saw to FILE, in tavrel-cli's trace\n"
           "                      format (TX from the console, RX from the module)\n"
           "  --line-rate         pace bytes at the line's rate, 8N1: the rate the client\n"
           "                      opened the local link with, else --baud (default: as fast\n"
           "                      as the PC sends; the window can switch)\n"
           "  --baud RATE         the line's rate where the client does not say it; implies\n"
           "                      --line-rate\n"
           "  --fault MODE        misbehave on purpose: silent, nak, garbage, slow=MS,\n"
           "                      hangup-after=N\n"
           "  --adc-wave CH:sine|noise:AMPLITUDE:PERIOD\n"
           "                      ADC channel CH (0 to 3) moves around its fixed value, as\n"
           "                      a sine or a new random offset each PERIOD (such as\n"
           "                      1:sine:300:2s), clipped to 0 to 1023; repeatable\n"
           "  --pin-toggle PIN:PERIOD\n"
           "                      the input level of free pin PIN (16 to 23) flips every\n"
           "                      PERIOD (such as 17:500ms); repeatable\n"
           "  --print-screen-ms MS how long Print Screen takes to write its card file, which\n"
           "                      grows meanwhile (default: 35000, as the module; 0 at once)\n"
           "  --parent PID        end when process PID is no longer this one's parent\n"
           "                      (the console passes its own, so a crash leaves no emulator)\n"
           "  --idle-exit SECONDS end after SECONDS with no client (default: 600 when\n"
           "                      headless, else never; 0 for never)\n"
           "  --beside X,Y,W,H    open the window beside that rectangle of the screen (the\n"
           "                      console's window, in the screen's pixels), not over it\n"
           "  -V, --version       print the version and exit\n"
           "  --help              show this text\n";
}

} // namespace tavrel::emulator
