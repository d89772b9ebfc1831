#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kestrix {

// The controls of an editor, each with the field (or setting) of the
// catalogue that it edits.
template <typename Field, typename Control>
using FieldControls = std::vector<std::pair<const Field*, Control*>>;

// The control that edits the field; a field without one is the program's
// fault, not the user's.
template <typename Field, typename Control>
Control* controlOf(const FieldControls<Field, Control>& controls, const Field& field) {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [&](const auto& control) { return control.first == &field; });
    if (found == controls.end())
        throw std::logic_error("No control edits the " + std::string(field.name));
    return found->second;
}

} // namespace kestrix
