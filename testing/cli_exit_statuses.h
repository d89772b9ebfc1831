#pragma once

// Exit statuses of kestrix-cli as its --help documents them, written out here
// rather than taken from the program, so that tests hold it to its promise.
constexpr int kSuccess = 0;
constexpr int kUnexpected = 1;
constexpr int kUsage = 2;
constexpr int kPortFailure = 3;
constexpr int kDeviceFailure = 4;
constexpr int kDataFailure = 5;
constexpr int kFileFailure = 6;
