#pragma once

// Result codes of a console request's reply that tell the reason of a failure
// apart, so the console can name it. Every negative code is a failure: a
// console that knows none of these shows its generic failure message, as it
// does for -1.
namespace RefusalCodes {
constexpr int FAILED = -1;
// The agent cannot write into the folder the file was to be saved in.
constexpr int FOLDER_NOT_WRITABLE = -2;
// The agent's computer does not tell its OS name (no readable os-release).
constexpr int NO_OS_NAME = -3;
// The settings archive holds encrypted entries, which the agent cannot unpack.
constexpr int ARCHIVE_ENCRYPTED = -4;
// A data-log term the agent does not take.
constexpr int TERM_OUT_OF_RANGE = -5;
// The agent could not write the settings to its disk; the previous ones stay
// in force. Commands with a code of their own for this (SET_SCHEDULE's -5,
// -1 of SET_SHUTDOWN_PARAM, SET_SHUTDOWN_OPTION and ERASE_SCHEDULE) answer
// that one instead.
constexpr int NOT_SAVED = -7;
} // namespace RefusalCodes
