#include "player_command.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"
#include "../module/py/text.h"

namespace launcher {
py::object player_command(py::handle url, py::handle sink, py::handle volume) {
    py::text_builder cmd;
    TRY(cmd.fill("aurivox "));
    TRY(cmd.quoted(url));
    TRY(cmd.fill(" "));
    TRY(cmd.quoted(sink));
    TRY(cmd.fill(" "));
    TRY(cmd.quoted(volume));
    return cmd.finish();
}

int startable(py::handle cmd, py::object& reason) { return py::program_argument(cmd, reason); }

}  // namespace launcher
