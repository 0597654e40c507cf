#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVariantList>

// The block that carries one request or one reply over a single-request local
// socket: a big-endian signed 64-bit count of the bytes that follow, then the
// command as one QVariant and, only when there are arguments, a QVariantList
// (count and elements), all in QDataStream version 16 form.

// Bodies larger than this are refused by both ends before they are buffered.
constexpr qint64 kLocalSocketBlockMaxBody = 16 * 1024 * 1024;
constexpr int kLocalSocketBlockHeaderSize = 8;

QByteArray makeLocalSocketBlock(const QVariant &command, const QVariantList &arguments);

// The announced body length from the first 8 bytes of data, or -1 when fewer
// than 8 bytes are given.
qint64 localSocketBlockLength(const QByteArray &head);

// Decodes a body (the bytes after the length). A missing command or list
// leaves that output empty; false when the body is corrupt.
bool readLocalSocketBlockBody(const QByteArray &body, QVariant *command, QVariantList *arguments);
