"""tavrel-cli --serve: JSON requests on standard input, one answer a line."""

import json
import os
import subprocess

import pytest

CLI = os.environ.get("TAVREL_CLI", "tavrel-cli")


def serve(lines, *options, timeout=60):
    """Runs a session over `lines`; its exit status and its answers, parsed."""
    run = subprocess.run([CLI, *options, "--serve"], input="".join(l + "\n" for l in lines),
                         capture_output=True, text=True, timeout=timeout)
    return run.returncode, [json.loads(line) for line in run.stdout.splitlines()], run.stderr


def request(id, command, *args):
    return json.dumps({"id": id, "command": command, "args": [str(a) for a in args]})


# (request, the answer's members that must hold)
TABLE = [
    (request(1, "emulator-set", "adc", 2, 700), {"exit": 0}),
    (request(2, "adc", 2), {"exit": 0, "status": 6, "answer": "ack",
                           "values": {"channel": 2, "value": 700}}),
    (request("s", "set-foreground", 0, 255, 0), {"exit": 0, "status": 6}),
    (request(4, "set-pixel", 3, 4), {"exit": 0}),
    (request(5, "read-pixel", 3, 4), {"exit": 0, "values": {"r": 0, "g": 255, "b": 0}}),
    (json.dumps({"id": 6, "command": "draw-line", "args": [0, 0, 10, 10]}),
     {"exit": 0, "args": ["0", "0", "10", "10"]}),
    (request(7, "draw-line", 0, 0, 999, 0), {"exit": 2, "sent": 0}),
    (request(8, "no-such-command"), {"exit": 2, "command": "no-such-command"}),
    ("this is not json", {"id": None, "exit": 2}),
    ('{"id": 10, "command": "adc", "args": ["1"]} {"id": 11}', {"id": 10, "exit": 2}),
    ('{"id": 12, "comand": "adc"}', {"id": 12, "exit": 2}),
    ('{"id": 13}', {"id": 13, "exit": 2}),
    ("", None),  # a blank line asks nothing
    (request(14, "get-pins"), {"exit": 0, "values": {"pins": {str(p): 0 for p in range(16, 24)}}}),
]


def test_a_session_answers_each_request_with_its_id():
    lines = [line for line, _ in TABLE]
    status, answers, _ = serve(lines, "--port", "emulator:new")
    expected = [want for _, want in TABLE if want is not None]
    assert status == 0
    assert len(answers) == len(expected)
    for (line, _), answer, want in zip([t for t in TABLE if t[1] is not None], answers, expected):
        request_id = want["id"] if "id" in want else json.loads(line)["id"]
        assert answer["id"] == request_id, line
        for key, value in want.items():
            if key != "id":
                assert answer.get(key) == value, (line, answer)
    assert "error" in answers[8] and "error" in answers[10]


def test_quit_ends_the_session_and_what_follows_is_not_run():
    status, answers, _ = serve([request(1, "clear-screen"), '{"command": "quit"}',
                                request(2, "clear-screen")], "--port", "emulator:new")
    assert status == 0
    assert [a["id"] for a in answers] == [1]


def test_a_line_too_long_gets_one_answer_and_the_session_goes_on():
    long_line = request(1, "print-text", 0, 0, "x" * (1024 * 1024 + 10))
    status, answers, _ = serve([long_line, request(2, "clear-screen")], "--port", "emulator:new")
    assert status == 0
    assert [(a["id"], a["exit"]) for a in answers] == [(None, 2), (2, 0)]
    assert "longer than" in answers[0]["error"]


def test_the_end_of_input_ends_the_session():
    status, answers, _ = serve([], "--port", "emulator:new")
    assert (status, answers) == (0, [])


def test_a_port_that_cannot_be_opened_ends_the_session_at_once():
    status, answers, _ = serve([request(1, "clear-screen")], "--port", "/nonexistent/ttyUSB9")
    assert status == 1
    assert len(answers) == 1 and answers[0]["exit"] == 1


def test_a_hang_up_answers_every_later_request_with_exit_4(tcp_emulator):
    emulator = tcp_emulator("--fault", "hangup-after=4")
    lines = [request(i, "clear-screen") for i in range(6)]
    status, answers, _ = serve(lines, "--port", emulator.port)
    assert status == 0
    exits = [a["exit"] for a in answers]
    assert len(exits) == 6 and 4 in exits
    first_closed = exits.index(4)
    assert exits[first_closed:] == [4] * (6 - first_closed)
    assert all(e == 0 for e in exits[:first_closed])


@pytest.mark.parametrize("words", [["--serve", "clear-screen"], ["--script", "-", "--serve"],
                                   ["--serve", "--junit", "report.xml"]])
def test_serve_takes_no_command_no_script_and_no_junit(words, tmp_path):
    run = subprocess.run([CLI, "--port", "emulator:new", *words], input="", capture_output=True,
                         text=True, timeout=30, cwd=tmp_path)
    assert run.returncode == 1
    assert "--serve" in run.stderr
    assert json.loads(run.stdout)["exit"] == 1
    assert not (tmp_path / "report.xml").exists()
