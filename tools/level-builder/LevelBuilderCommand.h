#pragma once
// The level-builder program's work, apart from its main so that tests can run it:
//   level-builder IN.level OUT.scene.json           builds the scene of IN and writes it to OUT
//   level-builder --check IN.level OUT.scene.json   succeeds when OUT holds the scene IN builds
//                                                   (compared as JSON values, not as text)
//   --assets DIR (before the files)                 the assets folder the templates are looked up
//                                                   in; by default the nearest folder above IN
//                                                   that holds build.json
// Errors in IN are printed one a line as "<file>:<line>: <message>". OUT is written through the
// engine's safe-file writer, so it holds the old scene or the new one in full; its folder must exist.
#include <iosfwd>
#include <string>
#include <vector>

namespace LevelBuilder {

// Runs with the arguments after the program's name. Returns the exit code: 0 done; 1 errors in the
// description, a file that cannot be read or written, or (with --check) an out-of-date scene;
// 2 bad arguments (the usage goes to `err`).
int RunLevelBuilder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace LevelBuilder
