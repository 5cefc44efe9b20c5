// SPDX-License-Identifier: GPL-2.0-or-later
#include "body.h"

#include "classes.h"
#include "headers.h"
#include "py/call.h"
#include "py/imports.h"
#include "py/values.h"
#include "py/steps.h"

namespace launcher {
namespace {

// The imports ahead of the facility probes, then those after them.
constexpr py::name first_imports[] = {
    "Screens.Screen", "Screen", {},
    "Components.ActionMap", "ActionMap", {},
    "Components.Label", "Label", {},
    "enigma", "eSize", "ePoint", "eConsoleAppContainer", {},
    "skin", "parseColor", {},
    "Tools.Directories", "fileExists", {},
    "Plugins.Extensions.Vexilo.commons.commons", "isHD", "Ver", "conf", "log", "readFromFile", {},
    "Plugins.Extensions.Vexilo.Tarnix", "Vexilo", "VexiloConfig", {},
    "Plugins.Extensions.Vexilo.TarnixVodPlayer", "VexiloVod", {},
    "Plugins.Extensions.Vexilo.TarnixSeriesPlayer", "VexiloSeries", {},
    "Components.config", "config", {},
};

// These are bound after both probes. version_info must be among them because PY3 is computed from
// it right after the run.
constexpr py::name later_imports[] = {
    "twisted.web.client", "getPage", {},
    "twisted.internet.protocol", "Factory", {},
    "sys", "version_info", {},
    "re", {},
    "json", {},
    "os", {},
};

// from <module> import <name>, for a facility the receiver may lack: binds
// the name and `flag` = True, or only `flag` = False when the import raises
// ImportError. Any other error stays an error.
bool probe(py::handle ns, py::name module, py::name attribute, py::name flag) {
    // This is a single statement in the form run_imports reads: the module, the one name, then the
    // empty terminator.
    const py::name statement[] = {module, attribute, {}};
    // `missing` is true only when the import raised ImportError, and the attribute then stays
    // unbound in `ns`.
    TEST(missing, py::except([&] { return py::run_imports(ns, statement); }, PyExc_ImportError));
    TRY(ns.set_item(flag, py::boolean(!missing)));
    return !py::failed();
}

py::object is_python3(py::handle version_info) {
    // Only the major number is compared: (3, 11, ...) gives True and (2, 7, ...) gives False.
    TEST(is_three, py::equal(version_info.at(0), py::integer(3)));
    return py::boolean(is_three);
}

bool define_class(py::handle ns, py::handle method_type, const py::class_def& def, py::name base,
                  py::name second_base = {}) {
    LET(first, ns[base]);
    // With no second base, `second` just repeats `first` so it holds a value, and only `first`
    // goes into the tuple.
    LET(second, second_base.empty() ? first : ns[second_base]);
    LET(bases, second_base.empty() ? py::tuple(first) : py::tuple(first, second));
    // The methods look module names up in `ns`, the same dict the class is then bound in.
    LET(made, py::make_class(method_type, ns, def, bases));
    TRY(ns.set_item(def.id, made));
    return !py::failed();
}

}  // namespace

bool run_body(py::handle ns) {
    // The name objects have to exist before any import or class step below uses a name.
    if (!py::make_names()) return false;
    // One method type serves every class defined below.
    LET(method_type, py::make_method_type());
    TRY(py::run_imports(ns, first_imports));
    TRY(probe(ns, "Plugins.Extensions.Sonaro.plugin", "SonaroScreen", "SONARO"));
    TRY(probe(ns, "enigma", "eAlsaOutput", "HAVE_EALSA"));
    TRY(py::run_imports(ns, later_imports));
    TRY(ns.set_item("PY3", is_python3(ns["version_info"])));
    // This comes after the later imports have bound Factory, and it turns off Twisted's logging of
    // factory starts and stops.
    TRY(ns["Factory"].set_attr("noisy", py::boolean(false)));
    TRY(ns.set_item("HEADERS", make_headers()));
    TRY(define_class(ns, method_type, vexilo_launcher, "Screen"));
    TRY(define_class(ns, method_type, account_info, "Screen"));
    TEST(sonaro, py::truth(ns["SONARO"]));
    // The third class derives from SonaroScreen, so it is defined only when that probe found it,
    // and otherwise its name is never bound in `ns`.
    if (sonaro) TRY(define_class(ns, method_type, vexilo_sonaro, "Vexilo", "SonaroScreen"));
    return !py::failed();
}

}  // namespace launcher
