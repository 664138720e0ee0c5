// _tavrel: the session of commands on one port that the Python package
// `tavrel` is built on (src/python/tavrel/__init__.py gives it its methods,
// results and exceptions).
#include "ModuleSession.h"
#include "Version.h"
#include "emulatorlink/ExecutableFolder.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace py = pybind11;

namespace {

// Ctrl-C in the interpreter: Python's own handler has noted the signal; it is
// seen here, under the interpreter's lock, before every row or block of a
// long command. Only the main thread runs signal handlers, so a command run
// from another thread is stopped only by its own end.
bool interpreterStopAsked()
{
    const py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() == 0)
        return false;
    PyErr_Clear(); // raised again once the command has ended (see raiseIfStopped)
    return true;
}

py::tuple replyTuple(const tavrel::SessionReply& reply)
{
    if (reply.stopped) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        throw py::error_already_set();
    }
    return py::make_tuple(reply.exit, py::bytes(reply.json), py::bytes(reply.errors));
}

} // namespace

PYBIND11_MODULE(_tavrel, m)
{
    m.doc() = "The module's commands on one port, as tavrel-cli runs them";
    m.attr("__version__") = tavrel::version::text();
    m.def("set_helper_folder", &tavrel::setHelperFolder,
          "Where tavrel-emulator is taken from for the emulator ports");

    py::class_<tavrel::ModuleSession>(m, "Session")
        .def(py::init([](const std::vector<std::string>& options) {
                 const py::gil_scoped_release nogil;
                 return std::make_unique<tavrel::ModuleSession>(options, interpreterStopAsked);
             }),
             py::arg("options"))
        .def("opened", [](const tavrel::ModuleSession& s) { return replyTuple(s.opened()); })
        .def(
            "run",
            [](tavrel::ModuleSession& s, const std::vector<std::string>& words) {
                tavrel::SessionReply reply;
                {
                    const py::gil_scoped_release nogil; // the line is waited on without it
                    reply = s.run(words);
                }
                return replyTuple(reply);
            },
            py::arg("words"))
        .def("stop", &tavrel::ModuleSession::stop,
             "Asks the running command to stop at its next row or block (from any thread)")
        .def("close",
             [](tavrel::ModuleSession& s) {
                 const py::gil_scoped_release nogil;
                 s.close();
             })
        .def_property_readonly("is_open", &tavrel::ModuleSession::isOpen);
}
