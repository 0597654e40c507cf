#pragma once

// Opens path for reading only when it is a regular file (links followed). A
// FIFO, a device or a socket put at a settings file's path by mistake must
// neither block the reader in open() or read() nor be read as settings: the
// open does not wait, and anything but a regular file is refused with
// EINVAL. Returns the descriptor (close-on-exec, blocking reads), or -1 with
// errno set.
int openRegularFile(const char *path);
