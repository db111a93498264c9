// A coordinate sheet file of any content: read or refused with a message, memory bounded.
#include "FuzzSupport.h"
#include "core/geometry/CoordSheet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kq::fuzz::ensureApp();
    const QString path = kq::fuzz::inputFile(data, size, QStringLiteral("input.csv"));
    QList<kq::CoordRow> points;
    kq::SheetError error;
    if (!kq::ReadCoordSheet(path, &points, &error) && error.text.isEmpty())
        std::abort();
    return 0;
}
