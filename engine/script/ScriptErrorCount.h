#pragma once

namespace eng {

// Every script error that reaches native code is counted here: a protected
// call made by the engine's script layer or by the call bridge that failed
// (a script that failed to load, a function that raised an error or does
// not exist). Errors a script catches with pcall itself are its own. A host
// tells a clean run from a broken one by the count (mobrel-run --strict).
// Main thread only.
void countScriptError();
long scriptErrorCount();

} // namespace eng
