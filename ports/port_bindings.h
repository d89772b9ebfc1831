#pragma once

#include "bindings_text.h"
#include "file_problem.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kestrix {

// A binding that could not be read or written; the message names the file
// and why.
class BindingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bindings live in the ports folder (portsFolder()), in its settings file
// "bindings" (bindings_text.h). Each change reads the file, changes it and
// replaces it whole under the file's lock (settings_lock.h), so that changes
// made at once by several programs all land. A line that names no binding, or
// that binds a number an earlier line of its file binds, counts for nothing,
// is reported (unreadBindingLines) and is kept at the next change; unbinding
// the number removes the latter too. What earlier versions stored is read too: identities in the
// file "adapters" beside it (the next change moves them, and its other lines, into "bindings"), and
// entries comN, links to a path, which an installer may also make by hand. An entry comN comes
// first where there is one, as it does when the port opens; binding or unbinding N removes it.
//
// Every function here throws BindingError when a settings file is there but
// cannot be read (a folder, no permission): a number is never taken for
// unbound because its binding could not be read.

// What number is bound to; nothing when it is unbound.
std::optional<PortBinding> portBinding(int number);
// Every bound number.
std::map<int, PortBinding> portBindings();
// The lines of the settings files that name no binding, each as its file and
// "line N (\"...\") is not read, and kept as it is: why", in the order of the
// files and their lines.
std::vector<FileProblem> unreadBindingLines();

// Binds number, replacing what it was bound to. A path is stored as given;
// one with a line break or a NUL in it cannot be and throws BindingError.
// Throws BindingError when the ports folder cannot be written; the number then
// keeps its old binding.
void bindPort(int number, const PortBinding& binding);
// Removes number's binding; false when it had none. Throws BindingError.
bool unbindPort(int number);

} // namespace kestrix
