#pragma once
// Safe writing of the files the game writes (other than the stored settings database), and where
// they go.
#include <string>
#include <string_view>

namespace Engine {

// Replaces the file at `path` with `contents` so that, whatever happens (crash, kill, full disk), the
// file holds either its old contents or the new ones in full: a temporary file in the same folder is
// written and fsynced, renamed over the target, and the folder is fsynced. An existing file's
// permission bits are kept. The folder must exist (it is not created).
// Returns false on failure, with the reason in *error when given; the old file is then untouched and
// no temporary file is left. Does not log: the caller knows what the file is for.
// A symbolic link at `path` is replaced by the file, not written through.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

// The folder for the game's data: "$XDG_DATA_HOME/sarvo" when XDG_DATA_HOME is an absolute path,
// else "$HOME/.local/share/sarvo" when HOME is set, else "./sarvo-data". Not created here.
std::string DefaultDataDirectory();

}  // namespace Engine
