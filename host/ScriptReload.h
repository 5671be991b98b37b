#pragma once

#include <string>
#include <vector>

#include "host/ScriptWatcher.h"

class HostScriptTable;

// Reloads a running game's scripts when some of them changed on disk
// (mobrel-run --watch), so a script writer sees a change without starting
// again: every module that came from the script root is dropped from
// package.loaded, the game config is required again (and with it what it
// requires), and "launch" is called on a fresh scene, as at the start. A
// changed script that does not compile changes nothing: it is logged as a
// script error and the previous scene keeps running. Work a script put
// outside the scene graph (a global timer, a listener of its own) stays.
class ScriptReload {
public:
    // Watches the scripts under scriptRoot; "" or why it cannot. The host's
    // on_frame function belongs to the scripts and goes with a reload.
    std::string start(const std::string& scriptRoot, HostScriptTable& host);

    // Once a frame: reloads when scripts were written since the last call.
    void reloadIfChanged();

private:
    // `changed`: the scripts that changed, relative to the script root.
    // True when the scripts were loaded again and "launch" was called.
    bool reload(const std::vector<std::string>& changed);
    bool compiles(const std::string& script) const;
    bool requireGameConfigAgain() const;
    void launchOnFreshScene();

    std::string m_scriptRoot;
    HostScriptTable* m_host = nullptr;
    ScriptWatcher m_watcher;
    // A launch that ran no scene left the director without one, which
    // stopped its frames; the next scene must start them again.
    bool m_leftNoScene = false;
};
