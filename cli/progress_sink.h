#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace kestrix::cli {

// Where a transfer's progress shows: its status texts and how far through the
// table's 310 indices it is. Made for one transfer and dropped at its end,
// before the command tells how it ended.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    virtual void status(std::string_view text) = 0;
    // The indices below done of the table's 310 are through.
    virtual void advance(int done) = 0;
    // Every index is through: the transfer is complete.
    virtual void complete() = 0;
};

// Makes the progress of one transfer.
using ProgressMaker = std::function<std::unique_ptr<ProgressSink>()>;

} // namespace kestrix::cli
