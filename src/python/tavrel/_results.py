"""Results and exceptions of the commands: the fields of tavrel-cli's JSON."""

import json


class TavrelError(Exception):
    """Any failure of a command; `result` is its Result (None when there is none)."""

    def __init__(self, message, result=None):
        super().__init__(message)
        self.result = result


class PortError(TavrelError):
    """The port could not be opened (tavrel-cli's exit 1)."""


class Refused(TavrelError):
    """Refused before anything was sent (exit 2): the arguments, a name, a rule."""


class ModuleError(TavrelError):
    """The module answered something other than 6, or nothing, or the command
    was aborted (exit 3). `result.answer` says which: "nak", "other",
    "silent" or "short"."""


class ExpectationFailed(ModuleError):
    """An expect-* command read a valid answer that was not the one expected."""


class LineClosed(TavrelError):
    """The line was closed at the far end (exit 4): the Module can send no more."""


_FIELDS = ("command", "args", "answer", "status", "values", "messages", "ms", "started",
           "verdict", "sent", "exit", "error", "expected", "seen", "passed", "received")


class Result:
    """What a command did: `answer` ("ack", "nak", "other", "silent", "short" or
    None when nothing was asked), `status` (the byte the module answered, None
    when none came), `values` (what it read, as in the CLI's JSON), `messages`
    (the message boxes the window would show), `ms` (its wall time), `verdict`,
    `exit` (tavrel-cli's exit status) and `value` (the plain value, if any)."""

    def __init__(self, data, errors=""):
        self.data = data
        self.errors = errors
        for name in _FIELDS:
            setattr(self, name, data.get(name))
        if self.messages is None:
            self.messages = []
        self.value = None

    def __repr__(self):
        return "Result(%s %s: answer=%s status=%s values=%s exit=%s)" % (
            self.command, " ".join(self.args or []), self.answer, self.status, self.values,
            self.exit)

    def describe(self):
        """One line for a person: the command, the verdict or the refusal, the messages."""
        said = self.error or self.errors.strip() or self.verdict or "no verdict"
        text = "%s %s: %s" % (self.command, " ".join(self.args or []), said)
        if self.messages:
            text += " (" + "; ".join(self.messages) + ")"
        return text

    def raise_for_exit(self):
        exit = self.exit or 0
        if exit == 0:
            return
        if exit >= 128:
            raise KeyboardInterrupt(self.describe())
        if self.passed is False:
            raise ExpectationFailed("expected %s, seen %s: %s" % (
                json.dumps(self.expected), json.dumps(self.seen), self.describe()), self)
        kind = {1: PortError, 2: Refused, 3: ModuleError, 4: LineClosed}.get(exit, TavrelError)
        raise kind(self.describe(), self)

    def with_value(self, kind, value):
        """The plain value as `kind` (int, tuple, dict, list, bytes, str) that
        also carries this result's fields."""
        self.value = value
        if value is None:
            return self
        valued = _VALUED[kind](value)
        valued.result = self
        for name in _FIELDS + ("value", "data", "errors"):
            setattr(valued, name, getattr(self, name))
        return valued


def _valued(kind):
    return type("Valued" + kind.__name__.capitalize(), (kind,), {
        "__doc__": "A command's %s value with the fields of its Result." % kind.__name__})


_VALUED = {kind: _valued(kind) for kind in (int, tuple, dict, list, bytes, str)}


def result_of(text, exit, errors):
    """The Result of a command from its JSON object, exit status and standard error."""
    text = text.decode("utf-8", "replace") if isinstance(text, bytes) else text
    errors = errors.decode("utf-8", "replace") if isinstance(errors, bytes) else errors
    try:
        data = json.loads(text) if text else {}
    except ValueError:
        data = {}
    data.setdefault("exit", exit)
    data["exit"] = exit
    if "error" not in data and exit in (1, 2) and errors.strip():
        lines = [l.split("tavrel-cli: ", 1)[-1] for l in errors.splitlines() if l.strip()]
        data["error"] = "; ".join(lines)
    return Result(data, errors)
