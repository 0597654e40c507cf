#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <functional>

// Reads QVariants and their containers from bytes that came from another
// process, where Qt's own loaders must not be reached: they reserve lists by
// the announced count, recurse without a limit, accept any registered type
// and build date-times in zones that cannot be written back.
//
// Every count is checked against the bytes the stream's device still holds
// before anything is reserved, variants nest at most kMaxDepth deep (counted
// per thread, so readers started by a user type's own stream operator
// continue the count), only the built-in types peers send are accepted, and a
// user type only when the reader was given it. A failure marks
// the stream ReadCorruptData (or ReadPastEnd when it ran short) and leaves the
// output empty.
class BoundedVariantReader
{
public:
    static constexpr int kMaxDepth = 32;
    // Smallest encodings: a QVariant is its 32-bit type and its null flag, a
    // QString or QByteArray its 32-bit length.
    static constexpr qint64 kMinVariantBytes = 5;
    static constexpr qint64 kMinStringBytes = 4;

    // Reads the value of a user type whose name has been read; isNull is the
    // variant's stored null flag. Marks the stream when the value is corrupt.
    using UserTypeReader = std::function<QVariant(QDataStream &stream, bool isNull)>;
    // The accepted user types by the name they are written under (without
    // its NUL).
    using UserTypes = QHash<QByteArray, UserTypeReader>;

    explicit BoundedVariantReader(QDataStream &stream, UserTypes userTypes = UserTypes());

    bool readVariant(QVariant &value);
    bool readVariantList(QVariantList &list);
    bool readStringList(QStringList &list);
    bool readByteArrayList(QByteArrayList &list);
    bool readVariantMap(QVariantMap &map);
    bool readVariantHash(QVariantHash &hash);

    // False (and the stream marked) when count items of at least minBytes
    // each cannot be in what the device has left.
    bool countFits(quint32 count, qint64 minBytes);
    bool ok() const { return stream.status() == QDataStream::Ok; }

    // Whole-buffer forms for a stream of the given version: false unless the
    // bytes hold exactly one value of the kind.
    static bool readVariant(const QByteArray &bytes, QVariant *value,
                            int version = QDataStream::Qt_5_4);
    static bool readVariantList(const QByteArray &bytes, QVariantList *list,
                                int version = QDataStream::Qt_5_4);

private:
    bool readBuiltin(int typeId, bool isNull, QVariant &value);
    bool readDateTime(QDateTime &value);
    bool lengthFits(); // the QString/QByteArray length at the read position
    template <typename T> bool readBlock(T &value); // a QString or a QByteArray
    bool readKey(QString &key);                     // a map's key
    // A map's key and plain value read from a buffer's bytes in one step;
    // false, with nothing read, when they are not of that kind.
    bool readPlainEntry(QString &key, QVariant &value);
    void corrupt();

    QDataStream &stream;
    const UserTypes userTypes;
};
