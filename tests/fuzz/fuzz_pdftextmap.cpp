// The PDF writer's text map on the input's bytes: read as a ToUnicode map,
// and applied to a file of them as to a PDF the engine wrote.

#include "PdfTextMap.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <unistd.h>

namespace {
QString path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char pattern[] = "/tmp/vyxfuzzpdf-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    path = QString::fromLatin1(pattern) + QStringLiteral("/fuzz.pdf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    std::map<uint, uint> codes;
    if (PdfTextMap::readCMap(bytes, &codes) && codes.size() > 65536)
        std::abort();

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    PdfTextMap().apply(path);
    return 0;
}
