#pragma once

#include <QString>

#include <sys/types.h>

// Checks on the files of the scripts directory before the agent (root)
// reads or runs them. The directory is shared with other users, so a file
// is used only when it
// - is named by a plain file name directly inside the scripts directory
//   (no "/", not "." or "..", not empty),
// - is a regular file reached without a symbolic link,
// - belongs to root or to the agent's own user and is not writable by group
//   or others,
// and the directory itself belongs to root or the agent and is not writable
// by group or others.
class ScriptFileGuard
{
public:
    // The path of a plain name inside the scripts directory, or "" when the
    // name is not a plain file name.
    static QString pathInScriptDir(const QString &name);

    // Opens a file of the scripts directory read-only after all the checks,
    // given its full path. Returns the descriptor (close-on-exec), or -1 with
    // the reason in *why (a short text that names no secret).
    static int openChecked(const QString &path, QString *why);

    // Reads a dialogue file: its bytes taken one per character (ISO 8859-1)
    // up to a first NUL. False, with *text unchanged, when a check fails or
    // the file cannot be read.
    static bool readDialogueFile(const QString &path, QString *text);

    static bool isPlainFileName(const QString &name);
    static bool isTrustedOwnerAndMode(uid_t owner, mode_t mode);
};
