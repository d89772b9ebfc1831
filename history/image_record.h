#pragma once

#include "device_image.h"
#include "history_record.h"

#include <string>
#include <vector>

namespace kestrix {

// The SHA-256 of a device image over its canonical form: the table file that
// Kestrix writes for it (UTF-8, CRLF line ends, one row for each index in
// use, the settings after them), without site or unit labels. The same
// memory always gives the same hash, and a table file without labels hashes
// as the image it holds. Empty for an image that no table file can hold (a
// setting that is no number).
std::string imageSha256(const DeviceImage& image);

// The hash of the image that a send of image leaves in the unit
// (expectedAfterSend): the hash that the history records for a complete send
// of it. Empty when a send would refuse it (a setting that is no integer).
std::string sentImageSha256(const DeviceImage& image);

// Every field that differs from previous to current, as verify finds them,
// with both values as a table file's cell holds them.
std::vector<HistoryChange> imageChanges(const DeviceImage& previous, const DeviceImage& current);

} // namespace kestrix
