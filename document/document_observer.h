#pragma once

#include <vector>

namespace kestrix {

// What changed in a document: the indices of the entries, in no particular
// order, and whether the global settings and the site and unit labels did.
struct DocumentChange {
    std::vector<int> entries;
    bool settings = false;
    bool labels = false;

    bool empty() const { return entries.empty() && !settings && !labels; }
};

// A view of a document: told of every change after it is made, whoever made it.
class DocumentObserver {
public:
    virtual void documentChanged(const DocumentChange& change) = 0;
    // The document came to hold changes that were neither sent nor saved, or
    // stopped holding them (a save, a complete load or send, an open, an undo
    // back to that state); told after any change of the same moment. A view
    // that shows no unsaved state need not listen.
    virtual void unsavedStateChanged(bool /*unsaved*/) {}

protected:
    ~DocumentObserver() = default;
};

} // namespace kestrix
