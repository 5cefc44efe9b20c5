#include "body.h"

#include "classes.h"
#include "headers.h"
#include "py/call.h"
#include "py/imports.h"
#include "py/values.h"
#include "py/steps.h"

namespace launcher {
namespace {

// from <module> import <name>, for a facility the receiver may lack: binds
// the name and `flag` = True, or only `flag` = False when the import raises
// ImportError. Any other error stays an error.
bool probe(py::handle ns, py::name module, py::name attribute, py::name flag) {
    const bool found = py::import_from(ns, module, {attribute});
    TEST(missing, py::except(found ? py::none() : py::handle(), PyExc_ImportError));
    return ns.set_item(flag, py::boolean(!missing));
}

py::object is_python3(py::handle version_info) {
    LET(major, version_info.at(0));
    LET(three, py::integer(3));
    TEST(is_three, py::equal(major, three));
    return py::boolean(is_three);
}

bool define_class(py::handle ns, py::handle method_type, const py::class_def& def,
                  std::initializer_list<py::name> base_names) {
    LET(bases, py::object::steal(PyTuple_New(static_cast<Py_ssize_t>(base_names.size()))));
    Py_ssize_t i = 0;
    for (py::name n : base_names) {
        LET(base, ns[n]);
        PyTuple_SET_ITEM(bases.ptr(), i++, base.release());  // the tuple takes it over
    }
    LET(made, py::make_class(method_type, ns, def, bases));
    return ns.set_item(def.id, made);
}

}  // namespace

bool run_body(py::handle ns) {
    TRY(py::make_names());
    LET(method_type, py::make_method_type());
    TRY(py::import_from(ns, "Screens.Screen", {"Screen"}));
    TRY(py::import_from(ns, "Components.ActionMap", {"ActionMap"}));
    TRY(py::import_from(ns, "Components.Label", {"Label"}));
    TRY(py::import_from(ns, "enigma", {"eSize", "ePoint", "eConsoleAppContainer"}));
    TRY(py::import_from(ns, "skin", {"parseColor"}));
    TRY(py::import_from(ns, "Tools.Directories", {"fileExists"}));
    TRY(py::import_from(ns, "Plugins.Extensions.Vexilo.commons.commons", {"isHD", "Ver", "conf", "log", "readFromFile"}));
    TRY(py::import_from(ns, "Plugins.Extensions.Vexilo.Tarnix", {"Vexilo", "VexiloConfig"}));
    TRY(py::import_from(ns, "Plugins.Extensions.Vexilo.TarnixVodPlayer", {"VexiloVod"}));
    TRY(py::import_from(ns, "Plugins.Extensions.Vexilo.TarnixSeriesPlayer", {"VexiloSeries"}));
    TRY(py::import_from(ns, "Components.config", {"config"}));
    TRY(probe(ns, "Plugins.Extensions.Sonaro.plugin", "SonaroScreen", "SONARO"));
    TRY(probe(ns, "enigma", "eAlsaOutput", "HAVE_EALSA"));
    TRY(py::import_from(ns, "twisted.web.client", {"getPage"}));
    TRY(py::import_from(ns, "twisted.internet.protocol", {"Factory"}));
    TRY(py::import_from(ns, "sys", {"version_info"}));
    TRY(py::import_modules(ns, {"re", "json", "os"}));
    LET(version_info, ns["version_info"]);
    TRY(ns.set_item("PY3", is_python3(version_info)));
    TRY(ns["Factory"].set_attr("noisy", py::boolean(false)));
    TRY(ns.set_item("HEADERS", make_headers()));
    TRY(define_class(ns, method_type, vexilo_launcher, {"Screen"}));
    TRY(define_class(ns, method_type, account_info, {"Screen"}));
    LET(sonaro_flag, ns["SONARO"]);
    TEST(sonaro, py::truth(sonaro_flag));
    if (sonaro) TRY(define_class(ns, method_type, vexilo_sonaro, {"Vexilo", "SonaroScreen"}));
    return true;
}

}  // namespace launcher
