// SPDX-License-Identifier: GPL-2.0-or-later
// Every name and constant text the module hands to the interpreter, in one
// NUL-separated string. A body writes the text itself ("move"); the compiler
// turns it into the entry's place in the string, so call sites carry a small
// number, and a text missing from the table does not compile. At module
// execution each entry becomes one interned str, made once for the process.
#pragma once

#include <Python.h>

namespace py {

// Keyword names come first: each also gets its one-name tuple.
#define PY_KEYWORD_NAMES(X) X("settings") X("ignore_errors") X("headers") X("message") X("callback")

// The builtins the module takes objects from when it is made (an imported
// address each would cost more than its name): the exception classes it
// raises and catches, then constants and types, each as its place and the
// builtins' name. Their names follow the keywords in the table, in this
// order, so each object's place is its name's place less the first's.
#define PY_EXCEPTIONS(X)                                                                                   \
    X(AttributeError, "AttributeError") X(BaseException, "BaseException") X(Exception, "Exception")       \
    X(NameError, "NameError") X(SystemError, "SystemError") X(TypeError, "TypeError")                     \
    X(UnicodeEncodeError, "UnicodeEncodeError") X(ValueError, "ValueError")
#define PY_CONSTANTS(X)                                                                                    \
    X(None, "None") X(True, "True") X(False, "False") X(int_type, "int") X(list_type, "list")            \
    X(str_type, "str") X(dict_type, "dict")

// The prefixes of the widget keys (numbered()), next in the table.
#define PY_NUMBERED_PREFIXES(X) X("entry_") X("label_") X("icon_")

#define PY_NAMES(X)                                                                                          \
    /* module body */                                                                                        \
    X("Screens.Screen") X("Screen") X("Components.ActionMap") X("ActionMap") X("Components.Label") X("Label") \
    X("enigma") X("eSize") X("ePoint") X("eConsoleAppContainer") X("skin") X("parseColor")                   \
    X("Tools.Directories") X("fileExists") X("Plugins.Extensions.Vexilo.commons.commons") X("isHD") X("Ver") \
    X("conf") X("log") X("readFromFile") X("Plugins.Extensions.Vexilo.Tarnix") X("Vexilo") X("VexiloConfig") \
    X("Plugins.Extensions.Vexilo.TarnixVodPlayer") X("VexiloVod")                                            \
    X("Plugins.Extensions.Vexilo.TarnixSeriesPlayer") X("VexiloSeries") X("Components.config") X("config")   \
    X("Plugins.Extensions.Sonaro.plugin") X("SonaroScreen") X("SONARO") X("eAlsaOutput") X("HAVE_EALSA")     \
    X("twisted.web.client") X("getPage") X("twisted.internet.protocol") X("Factory") X("sys")               \
    X("version_info") X("re") X("json") X("os") X("PY3") X("noisy") X("HEADERS") X("VexiloLauncher")         \
    X("AccountInfo") X("VexiloSonaro") X("__import__") X("__module__") X("__qualname__") X("__prepare__")    \
    X("Launcher") X("User-Agent")                                                                            \
    X("Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) MAG200 stbapp ver: 2 "    \
      "rev: 250 Safari/533.3")                                                                               \
    X("Accept") X("*/*") X("X-User-Agent") X("Model: MAG250; Link: WiFi") X("Connection") X("keep-Alive")    \
    /* methods and parameters */                                                                             \
    X("__init__") X("self") X("session") X("buildSkin") X("activeBox") X("checkTmp") X("__delTmp") X("ok")   \
    X("keyRight") X("keyLeft") X("keyDown") X("keyUp") X("move") X("step") X("direction") X("exit")          \
    X("callApi") X("url") X("Please wait....") X("errorCall") X("error") X("getToken") X("parseToken")       \
    X("data") X("emptyCall") X("checkIFvalide") X("playURL") X("ffmpeg_cmd") X("startSonaro")                \
    /* the main menu */                                                                                      \
    X("pos") X("current") X("cancel") X("right") X("left") X("up") X("down") X("actions")          \
    X("TarnixAction") X("onFirstExecBegin") X("onClose") X("onLayoutFinish") X("_VexiloLauncher__delTmp")    \
    X("append") X("backwards") X("forward") X("Settings") X("open") X("close") X("Live TV") X("VODS")     \
    X("Video Ondemand") X("TV Shows") X("Account Info") X("Portals") X("Tarnix-Sonaro") X("&#xe30c;")        \
    X("&#xe63a;") X("&#xe066;") X("&#xe853;") X("&#xe896;") X("&#xe03e;") X("&#xe8b8;") X("instance")                                          \
    X("resize") X("setBackgroundColor") X("setForegroundColor") X("invalidate") X("#20DCE1E3")               \
    X("#20000000") X("/tmp/.Vexilo") X("makedirs") X("shutil") X("rmtree") X("format")                       \
    /* the account screen */                                                                                 \
    X("mac") X("host") X("match") X("(?:[0-9a-fA-F]:?){12}") X("Invalid MAC Address") X("startswith")       \
    X("http") X("http://") X("Host is invalid") X("pop") X("Authorization") X("Cookie") X("mac=")            \
    X("; stb_lang=en;") X("encode") X("utf-8") X("Getting Token....") X("sub_info_icon") X("mac_icon")       \
    X("hide") X("show") X("setText") X("addCallback") X("addErrback") X("loads") X("js") X("token")          \
    X("Bearer ") X("Account info in progress...") X("getErrorMessage") X("Connection was closed cleanly.") \
    X("Connection Failed.") X("DNS lookup failed") X("Unhandled exception") X("decode") X("Login Failed.")   \
    X("sub_info") X("assets/skin/") X("/HD/TarnixInfo.xml") X("/FHD/TarnixInfoFHD.xml") X("portals")      \
    X("portal") X("value") X("rsplit") X("/c") X("phone") X("Expire on : ") X("MAC : ")                 \
    /* the channel-audio screen */                                                                           \
    X("green") X("resetAudio") X("alsa") X("getInstance") X("container") X("Audiocontainer")                \
    X("lastservice") X("nav") X("getCurrentlyPlayingServiceReference") X("cmd") X("replace") X("ffmpeg ")   \
    X("") X("inGeneres") X("inProgress") X("inChannels") X("status")                                        \
    X("Failed to get url, reload Geners....") X("Failed to get url : ") X("reloadToken") X("rePlay")        \
    X("plugins") X("Sonaro") X("sync") X("volLevel") X("runCmdAndSaveProcessIdToFile")                     \
    X("/tmp/.sonaro.pid") X("w") X("embedded null character") X("aurivox '") X("' '") X("'") X("'\"'\"'")    \
    X("Argument list too long") X("sysconf") X("SC_PAGE_SIZE")                                              \
    /* what binds a method where the interpreter cannot (fallbacks.cpp) */                                  \
    X("types") X("MethodType")

#define PY_NAME_TEXT(text) text "\0"
#define PY_NAME_ONE(text) +1
#define PY_BUILTIN_TEXT(place, text) text "\0"
#define PY_BUILTIN_ONE(place, text) +1
inline constexpr char names_text[] = PY_KEYWORD_NAMES(PY_NAME_TEXT) PY_EXCEPTIONS(PY_BUILTIN_TEXT)
    PY_CONSTANTS(PY_BUILTIN_TEXT) PY_NUMBERED_PREFIXES(PY_NAME_TEXT) PY_NAMES(PY_NAME_TEXT);
inline constexpr unsigned keyword_count = 0 PY_KEYWORD_NAMES(PY_NAME_ONE);
inline constexpr unsigned first_builtin = keyword_count;
inline constexpr unsigned builtin_count = 0 PY_EXCEPTIONS(PY_BUILTIN_ONE) PY_CONSTANTS(PY_BUILTIN_ONE);
inline constexpr unsigned first_numbered = first_builtin + builtin_count;
inline constexpr unsigned numbered_count = 0 PY_NUMBERED_PREFIXES(PY_NAME_ONE);
inline constexpr unsigned name_count = first_numbered + numbered_count PY_NAMES(PY_NAME_ONE);
#undef PY_NAME_TEXT
#undef PY_NAME_ONE
#undef PY_BUILTIN_TEXT
#undef PY_BUILTIN_ONE

// Each text stands in the table once (a second would never be found).
consteval bool each_name_once() {
    unsigned start[name_count] = {};
    for (unsigned i = 0, at = 0; i < name_count; ++i, ++at)
        for (start[i] = at; names_text[at];) ++at;
    for (unsigned i = 0; i < name_count; ++i)
        for (unsigned j = i + 1; j < name_count; ++j) {
            unsigned k = 0;
            while (names_text[start[i] + k] && names_text[start[i] + k] == names_text[start[j] + k]) ++k;
            if (names_text[start[i] + k] == names_text[start[j] + k]) return false;
        }
    return true;
}
static_assert(each_name_once(), "a text stands in the name table once");

// Not constexpr: reaching it at compile time makes the text's use an error.
void text_is_not_in_the_name_table();

// A place in the table, found at compile time from the text.
struct name {
    unsigned short index, offset;

    // No name (an unused slot of a table).
    constexpr name() : index(0xFFFF), offset(0) {}
    constexpr bool empty() const { return index == 0xFFFF; }

    consteval name(const char* text) : name(find(text)) {}

    const char* text() const { return names_text + offset; }

private:
    struct place {
        unsigned short index, offset;
    };

    constexpr name(place p) : index(p.index), offset(p.offset) {}

    // Found by a function, not in the constructor's body: the ARM compiler
    // does not evaluate a constructor that returns early at compile time.
    static consteval place find(const char* text) {
        unsigned at = 0;
        for (unsigned i = 0; i < name_count; ++i) {
            unsigned k = 0;
            while (text[k] && names_text[at + k] == text[k]) ++k;
            if (!text[k] && !names_text[at + k]) return {static_cast<unsigned short>(i), static_cast<unsigned short>(at)};
            while (names_text[at]) ++at;
            ++at;
        }
        text_is_not_in_the_name_table();
        return {};
    }
};

// A keyword name: one of the first entries, which have their tuples.
struct keyword : name {
    consteval keyword(const char* text) : name(text) {
        if (index >= keyword_count) text_is_not_in_the_name_table();
    }
};

// The interned str of each entry, and the one-name tuple of each keyword.
extern PyObject* name_objects[name_count];
extern PyObject* keyword_tuples[keyword_count];

inline PyObject* object_of(name n) { return name_objects[n.index]; }

// The length of a NUL-terminated text, counted here: one imported C
// function fewer.
inline Py_ssize_t text_length(const char* text) {
    Py_ssize_t n = 0;
    while (text[n]) ++n;
    return n;
}

// The builtins' objects (PY_EXCEPTIONS, PY_CONSTANTS), at their places.
#define PY_PLACE(place, text) place,
#define PY_EXCEPTION_PLACE(place, text) exception_##place,
enum class exc : unsigned char { PY_EXCEPTIONS(PY_PLACE) };
enum builtin : unsigned { PY_EXCEPTIONS(PY_EXCEPTION_PLACE) PY_CONSTANTS(PY_PLACE) };
#undef PY_PLACE
#undef PY_EXCEPTION_PLACE
extern PyObject* builtin_objects[builtin_count];
inline PyObject* exception(exc e) { return builtin_objects[static_cast<unsigned>(e)]; }
inline PyObject* none_object() { return builtin_objects[None]; }
inline PyObject* true_object() { return builtin_objects[True]; }
inline PyObject* false_object() { return builtin_objects[False]; }
inline bool is_exact(PyObject* o, builtin type) {
    return reinterpret_cast<PyObject*>(Py_TYPE(o)) == builtin_objects[type];
}

// Makes the table's objects and takes the builtins' objects; once per
// process, before any body runs.
[[nodiscard]] bool make_names();

}  // namespace py
