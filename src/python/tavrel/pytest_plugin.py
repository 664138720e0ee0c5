"""The pytest plugin of tavrel (entry point pytest11): the `tavrel_module`
fixture and, for a failed test, the last exchanges on its line.

    pytest --tavrel-port /dev/ttyUSB0            a real module
    pytest --tavrel-port emulator                this user's lasting emulator
    pytest --tavrel-emulator-option "--fault nak"

Without --tavrel-port every test gets a fresh emulator:new of its own."""

import pytest

import tavrel

_TRACE_LINES = 20


def pytest_addoption(parser):
    group = parser.getgroup("tavrel", "the display module (tavrel)")
    group.addoption("--tavrel-port", default="emulator:new",
                    help="the module's port for tavrel_module (default: a fresh "
                         "emulator:new for each test)")
    group.addoption("--tavrel-baud", default="115200", help="the line's rate (default 115200)")
    group.addoption("--tavrel-emulator-option", action="append", default=[],
                    help="an option for the emulator the port starts (repeatable)")


@pytest.fixture
def tavrel_module(request, tmp_path):
    """A tavrel.Module on the port of --tavrel-port, closed after the test; its
    trace is kept beside the test's files and shown when the test fails."""
    config = request.config
    with tavrel.open(config.getoption("--tavrel-port"), config.getoption("--tavrel-baud"),
                     trace=tmp_path / "tavrel-trace.txt",
                     emulator_options=config.getoption("--tavrel-emulator-option")) as module:
        request.node._tavrel_module = module
        yield module


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    module = getattr(item, "_tavrel_module", None)
    if module is None or not report.failed:
        return
    lines = ["port %s, trace %s" % (module.port, module.trace)]
    if module.last is not None:
        lines.append("last command: " + module.last.describe())
    tail = module.trace_tail(_TRACE_LINES)
    lines.append("last exchanges on the line:\n" + (tail or "(none)"))
    report.sections.append(("tavrel", "\n".join(lines)))
